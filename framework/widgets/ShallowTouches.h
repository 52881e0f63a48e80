#pragma once

#include "engine/event/Event.h"
#include "engine/scene/Node.h"

#include <functional>

namespace engine {
class Touch;
}

namespace tessera {

/// An invisible node that, while it is in the running scene, claims every touch before the nodes it
/// covers and, while blockBackKeys is set, keeps the back and backspace keys from everything else.
/// The owner sets the two members directly. Main thread only.
class ShallowTouches : public engine::Node {
public:
    ShallowTouches() = default;

    /// Called when a claimed touch ends.
    std::function<void()> touchEndCallback;
    bool blockBackKeys = true;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onKeyPressed(engine::KeyCode code, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);

    void onEnter() override;
    void onExit() override;

private:
    void stopBackKeys(engine::KeyCode code, engine::Event* event) const;
};

namespace detail {
/// The back/escape key (6) or backspace (7).
[[nodiscard]] bool isBackKey(engine::KeyCode code);
} // namespace detail

} // namespace tessera
