/*
 * Tracks a touch's start, previous and current location, all equal at creation.
 */
#include "engine/event/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new Touch();
    touch->m_id = id;
    touch->m_location = touch->m_previous = touch->m_start = location;
    touch->autorelease();
    return touch;
}

void Touch::moveTo(const Vec2& location) {
    // Saved first, before the next line overwrites it.
    m_previous = m_location;
    m_location = location;
}

} // namespace engine
