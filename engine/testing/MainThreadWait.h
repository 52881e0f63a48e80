#pragma once

#include <functional>

namespace engine::testing {

/// Drains the main-thread queue until `done()` holds or `timeoutSeconds` pass (engine steady clock); true when
/// it held. For results that arrive from worker threads (HTTP, downloads, task pool).
bool runMainThreadUntil(const std::function<bool()>& done, double timeoutSeconds = 10);

} // namespace engine::testing
