#include "engine/testing/MainThreadWait.h"

#include "engine/base/Clock.h"
#include "engine/base/MainThread.h"
#include "engine/net/HttpClient.h"

#include <chrono>
#include <thread>

namespace engine::testing {

bool runMainThreadUntil(const std::function<bool()>& done, double timeoutSeconds) {
    double deadline = steadyclock::now() + timeoutSeconds;
    for (;;) {
        mainthread::drain();
        if (done()) {
            return true;
        }
        if (steadyclock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

bool runMainThreadUntilHttpIdle(double timeoutSeconds) {
    // A callback may post the next request instead of sending it: the queue must be empty too.
    return runMainThreadUntil(
        [] { return HttpClient::shared().getPendingCount() == 0 && mainthread::pending() == 0; }, timeoutSeconds);
}

} // namespace engine::testing
