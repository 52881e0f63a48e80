#pragma once

#include <functional>

namespace engine::testing {

/// Drains the main-thread queue until `done()` holds or `timeoutSeconds` pass (engine steady clock); true when
/// it held. For results that arrive from worker threads (HTTP, downloads, task pool).
bool runMainThreadUntil(const std::function<bool()>& done, double timeoutSeconds = 10);

/// Drains the main-thread queue until it is empty and every request sent through the shared HttpClient has had
/// its callback; true when they all did. After it, a reply can no longer arrive late, so a test may check that nothing
/// more happened without waiting a fixed time.
bool runMainThreadUntilHttpIdle(double timeoutSeconds = 10);

} // namespace engine::testing
