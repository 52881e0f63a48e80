#pragma once

namespace tessera {

/// Tests only: destroys the launch's checker, as if the app had just started. A reply still on its way
/// then reaches nothing.
void resetUpdateCheckerForTesting();
/// Tests only: whether a checker exists.
[[nodiscard]] bool hasUpdateCheckerForTesting();

} // namespace tessera
