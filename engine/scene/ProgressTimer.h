#pragma once

#include "engine/action/ProgressTo.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

/// Shows part of a sprite: radial (a sweep clockwise from 12 o'clock about the midpoint) or bar (growing
/// from the midpoint along the change rate). The sprite is retained, not a child; its colour, opacity and
/// flips are used, and the timer passes its displayed opacity on to it.
class ProgressTimer : public Node, public ProgressTarget {
public:
    enum class Type { Radial, Bar };

    /// Null when the sprite is null.
    static ProgressTimer* create(Sprite* sprite);
    virtual bool initWithSprite(Sprite* sprite);

    [[nodiscard]] Sprite* getSprite() const { return m_sprite.get(); }
    void setSprite(Sprite* sprite);
    void setType(Type type) { m_type = type; }
    [[nodiscard]] Type getType() const { return m_type; }
    /// Clamped to 0..100. The progress actions drive it.
    void setPercentage(float percentage) override;
    [[nodiscard]] float getPercentage() const override { return m_percentage; }
    /// In 0..1 of the sprite: the centre of the sweep, or where the bar grows from.
    void setMidpoint(const Vec2& midpoint);
    [[nodiscard]] const Vec2& getMidpoint() const { return m_midpoint; }
    /// Bar only: 1 on an axis lets the bar grow along it, 0 keeps that axis full.
    void setBarChangeRate(const Vec2& rate) { m_barChangeRate = rate; }
    [[nodiscard]] const Vec2& getBarChangeRate() const { return m_barChangeRate; }
    /// Radial only: counter-clockwise instead.
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    [[nodiscard]] bool isReverseDirection() const { return m_reverse; }

    void setColor(const Color3B& color) override;
    [[nodiscard]] const Color3B& getColor() const override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

protected:
    ProgressTimer() = default;

private:
    RefPtr<Sprite> m_sprite;
    Type m_type = Type::Radial;
    float m_percentage = 0;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
    bool m_reverse = false;
};

} // namespace engine
