/*
 * Builds autoreleased frames over a texture; the shorter forms end in the five-argument
 * createWithTexture, which alone fills the fields.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect) {
    // An untrimmed picture is its own original, so the offset is zero and the original size is the
    // rectangle's.
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    ENGINE_CHECK_RETURN(texture != nullptr, nullptr, "SpriteFrame::createWithTexture: null texture");
    auto* frame = new SpriteFrame();
    frame->m_texture = texture;
    frame->m_rect = rect;
    frame->m_rotated = rotated;
    frame->m_offset = offset;
    frame->m_originalSize = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    Texture* texture = TextureCache::shared().addImage(filename);
    // Tested here so that a failed load does not also log the null-texture message.
    return texture != nullptr ? createWithTexture(texture, rect) : nullptr;
}

} // namespace engine
