/*
 * Holds one texture, found by name at init, and gives it to LiveSprite children as they are added.
 * The children can then check whether a frame lies on that texture. Nothing here draws or rejects
 * a child whose picture uses another texture.
 */
#include "framework/anim/LiveSpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include "framework/anim/LiveSprite.h"
#include "framework/anim/detail/BatchTexture.h"
#include "framework/scene/NodeTemplates.h"

namespace tessera {

LiveSpriteBatchNode* LiveSpriteBatchNode::create(const std::string& name) {
    return tessera::create<LiveSpriteBatchNode>(name);
}

LiveSpriteBatchNode::LiveSpriteBatchNode() = default;
LiveSpriteBatchNode::~LiveSpriteBatchNode() = default;

bool LiveSpriteBatchNode::init(const std::string& name) {
    // Frames win over files here, the reverse of LiveSprite::setSpriteFrame. For a frame name the
    // whole atlas texture is kept, not just the frame's rectangle.
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name)) {
        m_texture = frame->getTexture();
    } else {
        m_texture = engine::TextureCache::shared().addImage(name);
    }
    ENGINE_CHECK_RETURN(m_texture != nullptr, false,
                        "LiveSpriteBatchNode: '%s' is neither a sprite frame nor an image file; load its sheet first",
                        name.c_str());
    return engine::Node::init();
}

bool LiveSpriteBatchNode::checkSpriteFrameInBatch(const std::string& name) const {
    return detail::isSpriteFrameOnTexture(name, m_texture.get());
}

// Overwrites any batch texture the child had before. A node from create has a non-null texture,
// since init fails without one.
void LiveSpriteBatchNode::adopt(engine::Node* child) const {
    if (auto* sprite = dynamic_cast<LiveSprite*>(child)) {
        sprite->setBatchTexture(m_texture.get());
    }
}

void LiveSpriteBatchNode::addChild(engine::Node* child, int localZOrder, int tag) {
    adopt(child);
    engine::Node::addChild(child, localZOrder, tag);
}

void LiveSpriteBatchNode::addChild(engine::Node* child, int localZOrder, const std::string& name) {
    adopt(child);
    engine::Node::addChild(child, localZOrder, name);
}

} // namespace tessera
