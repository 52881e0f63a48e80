#pragma once

#include "engine/action/Animate.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class SpriteFrame;
class Texture;

/// A picture: a texture, or a rectangle of one (a sprite frame). The content size is the untrimmed size
/// of the picture; a trimmed frame is drawn at its offset inside it. Sprites of one texture and blend
/// that are drawn one after another batch into one draw call.
class Sprite : public Node, public SpriteFrameTarget {
public:
    /// An empty sprite (no texture, draws nothing).
    static Sprite* create();
    /// An image file through the texture cache; null when it does not load.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture* texture);
    static Sprite* createWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// Null (logged) when the sprite-frame cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    /// The game's lookup rule for picture names: a sprite frame of that name, else an image file of that
    /// name; null when neither exists.
    static Sprite* createWithFrameOrFile(const std::string& name);

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithTexture(Texture* texture);
    virtual bool initWithTexture(Texture* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    /// Keeps the texture rectangle unless the sprite had no texture (then the whole texture shows).
    virtual void setTexture(Texture* texture);
    /// An image file through the texture cache; a file that does not load leaves the sprite unchanged.
    virtual void setTexture(const std::string& filename);
    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }
    /// The rectangle in texture pixels (top-left origin); sets the content size to its size.
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    [[nodiscard]] const Rect& getTextureRect() const { return m_rect; }
    [[nodiscard]] bool isTextureRectRotated() const { return m_rotated; }
    /// Texture, rectangle, rotation, offset and untrimmed size of the frame.
    virtual void setSpriteFrame(SpriteFrame* frame);
    /// A frame of the sprite-frame cache; an unknown name logs and leaves the sprite unchanged.
    virtual void setSpriteFrame(const std::string& name);
    /// A new frame describing what the sprite shows now (autoreleased), or null without a texture.
    [[nodiscard]] SpriteFrame* getSpriteFrame() const;
    /// Frame animations (Animate) show their frames through these; a frame that is not a SpriteFrame is ignored.
    void setDisplayFrame(Ref* frame) override;
    [[nodiscard]] Ref* getDisplayFrame() const override;
    [[nodiscard]] bool isFrameDisplayed(const SpriteFrame* frame) const;
    /// Offset of the trimmed picture from the centre of the untrimmed one, in points.
    void setOffsetPosition(const Vec2& offset) { m_offset = offset; }
    [[nodiscard]] const Vec2& getOffsetPosition() const { return m_offset; }

    virtual void setFlippedX(bool flipped) { m_flippedX = flipped; }
    virtual void setFlippedY(bool flipped) { m_flippedY = flipped; }
    [[nodiscard]] bool isFlippedX() const { return m_flippedX; }
    [[nodiscard]] bool isFlippedY() const { return m_flippedY; }
    void setBlendFunc(BlendFunc blend) { m_blend = blend; }
    [[nodiscard]] BlendFunc getBlendFunc() const { return m_blend; }

    /// The picture's corners in node space with their texture coordinates (bottom-left, bottom-right,
    /// top-left, top-right), flips applied; colours white. What draw sends, before the transform.
    struct Quad {
        Vertex corners[4];
    };
    [[nodiscard]] Quad getLocalQuad() const;

    void draw(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity) override;

protected:
    Sprite() = default;

private:
    RefPtr<Texture> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    bool m_flippedX = false;
    bool m_flippedY = false;
    BlendFunc m_blend;
    // The last local quad and what it was made from: most sprites draw the same one every frame. Keyed on
    // its inputs rather than on setters, as the content size is virtual and a texture may be re-made.
    struct QuadCache {
        Size content;
        Size textureSize;
        Rect rect;
        Vec2 offset;
        bool rotated = false;
        bool flippedX = false;
        bool flippedY = false;
        bool valid = false;
        Quad quad;
    };
    mutable QuadCache m_quadCache;
    [[nodiscard]] Quad makeLocalQuad(const Size& content, const Size& textureSize) const;
};

} // namespace engine
