#pragma once

#include "engine/event/EventListener.h"

#include <functional>
#include <vector>

namespace engine {

class Touch;

/// One-by-one touch listener. `onTouchBegan` returning true claims the touch: the listener then gets
/// its moves, end or cancel. A claimed touch of a swallowing listener reaches no later listener.
/// The dispatcher does no hit test: the callbacks decide.
class TouchListener : public EventListener {
public:
    static TouchListener* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { m_swallow = swallow; }
    [[nodiscard]] bool isSwallowTouches() const { return m_swallow; }

    [[nodiscard]] bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }
    [[nodiscard]] TouchListener* clone() const override;

private:
    friend class EventDispatcher;
    TouchListener() : EventListener(Type::TouchOneByOne) {}

    bool m_swallow = false;
    std::vector<Touch*> m_claimed;
};

} // namespace engine
