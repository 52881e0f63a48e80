#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include <string>

namespace engine {

class Texture;

/// A picture inside a texture: `rect` in texture pixels (origin top-left, the size as shown, so a
/// rotated frame occupies rect.height x rect.width in the texture, turned 90 degrees clockwise);
/// `offset` of the trimmed rectangle's centre from the untrimmed picture's centre (y up); the
/// untrimmed `originalSize`. Holds its texture. Main thread only.
class SpriteFrame : public Ref {
public:
    /// Null when the texture is null.
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    /// The texture of an image file (through the texture cache); null when it does not load.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);

    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }
    void setTexture(Texture* texture) { m_texture = texture; }
    [[nodiscard]] const Rect& getRect() const { return m_rect; }
    void setRect(const Rect& rect) { m_rect = rect; }
    [[nodiscard]] bool isRotated() const { return m_rotated; }
    void setRotated(bool rotated) { m_rotated = rotated; }
    [[nodiscard]] const Vec2& getOffset() const { return m_offset; }
    void setOffset(const Vec2& offset) { m_offset = offset; }
    [[nodiscard]] const Size& getOriginalSize() const { return m_originalSize; }
    void setOriginalSize(const Size& size) { m_originalSize = size; }

private:
    SpriteFrame() = default;

    RefPtr<Texture> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

} // namespace engine
