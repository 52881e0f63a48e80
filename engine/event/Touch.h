#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

/// One finger (or the mouse). Locations in world coordinates, points, origin bottom left.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    [[nodiscard]] int getId() const { return m_id; }
    [[nodiscard]] Vec2 getLocation() const { return m_location; }
    [[nodiscard]] Vec2 getPreviousLocation() const { return m_previous; }
    [[nodiscard]] Vec2 getStartLocation() const { return m_start; }
    /// Location minus previous location.
    [[nodiscard]] Vec2 getDelta() const { return m_location - m_previous; }
    /// Moves the touch: the current location becomes the previous one.
    void moveTo(const Vec2& location);

private:
    Touch() = default;

    int m_id = 0;
    Vec2 m_location;
    Vec2 m_previous;
    Vec2 m_start;
};

} // namespace engine
