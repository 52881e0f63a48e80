#pragma once

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace engine {

/// A rectangle of one colour. The colour's alpha is the layer's opacity. Like every layer it places its
/// bottom-left corner at its position (the anchor only centres scale and rotation).
class ColorLayer : public Node {
public:
    /// Transparent black over the visible size.
    static ColorLayer* create();
    /// Over the visible size.
    static ColorLayer* create(const Color4B& color);
    static ColorLayer* create(const Color4B& color, float width, float height);

    bool init() override;
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);
    void setBlendFunc(BlendFunc blend) { m_blend = blend; }
    [[nodiscard]] BlendFunc getBlendFunc() const { return m_blend; }

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

protected:
    ColorLayer() = default;
    /// Colours of the corners (bottom-left, bottom-right, top-left, top-right) before opacity.
    virtual void cornerColors(Color4F out[4]) const;

private:
    BlendFunc m_blend;
};

/// A layer whose colour runs from `start` to `end` along a direction; the default direction (0, -1) puts
/// the start colour at the top.
class GradientLayer : public ColorLayer {
public:
    static GradientLayer* create(const Color4B& start, const Color4B& end);
    static GradientLayer* create(const Color4B& start, const Color4B& end, const Vec2& direction);

    virtual bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction);

    void setStartColor(const Color3B& color) { m_start = Color4B(color, m_start.a); }
    void setEndColor(const Color3B& color) { m_end = Color4B(color, m_end.a); }
    void setStartOpacity(uint8_t opacity) { m_start.a = opacity; }
    void setEndOpacity(uint8_t opacity) { m_end.a = opacity; }
    [[nodiscard]] Color3B getStartColor() const { return Color3B(m_start); }
    [[nodiscard]] Color3B getEndColor() const { return Color3B(m_end); }
    void setVector(const Vec2& direction) { m_direction = direction; }
    [[nodiscard]] const Vec2& getVector() const { return m_direction; }

protected:
    GradientLayer() = default;
    void cornerColors(Color4F out[4]) const override;

private:
    using ColorLayer::initWithColor;

    Color4B m_start;
    Color4B m_end;
    Vec2 m_direction{0, -1};
};

} // namespace engine
