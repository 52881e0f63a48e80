#pragma once

#include <algorithm>
#include <vector>

namespace engine {
class Scene;
}

namespace bridge::detail {

/// Some direct child of the scene is a dialog (a tessera::DialogBase).
[[nodiscard]] bool hasDialogChild(const engine::Scene* scene);

/// Calls `call` on each listener of a copy of `live`, skipping one that left `live` meanwhile; one added
/// meanwhile waits for the next notification. So a listener may remove itself or add another.
template <typename Listener, typename Call> void notifyEach(const std::vector<Listener*>& live, Call call) {
    const std::vector<Listener*> snapshot = live;
    for (Listener* listener : snapshot) {
        if (std::find(live.begin(), live.end(), listener) != live.end()) {
            call(listener);
        }
    }
}

/// Removes the first entry equal to `listener`, keeping the order of the rest.
template <typename Listener> void removeFirst(std::vector<Listener*>& live, Listener* listener) {
    auto it = std::find(live.begin(), live.end(), listener);
    if (it != live.end()) {
        live.erase(it);
    }
}

} // namespace bridge::detail
