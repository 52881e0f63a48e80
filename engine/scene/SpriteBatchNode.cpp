/*
 * Groups sprites of one texture under a parent and draws them inside a fixed-order section of the
 * renderer. Both create functions run an init function through initOrDelete, and the file variant
 * loads its texture from the cache before joining the texture variant. Children pass through
 * accepts before Node stores them, and visit opens and closes the section around the ordinary Node
 * traversal.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/detail/Create.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& filename, size_t capacity) {
    return detail::initOrDelete(new SpriteBatchNode(),
                                [&](SpriteBatchNode* n) { return n->initWithFile(filename, capacity); });
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture, size_t capacity) {
    return detail::initOrDelete(new SpriteBatchNode(),
                                [&](SpriteBatchNode* n) { return n->initWithTexture(texture, capacity); });
}

bool SpriteBatchNode::initWithTexture(Texture* texture, size_t capacity) {
    ENGINE_CHECK_RETURN(texture != nullptr, false, "SpriteBatchNode: null texture");
    if (!Node::init()) {
        return false;
    }
    m_texture = texture;
    m_capacity = capacity;
    return true;
}

bool SpriteBatchNode::initWithFile(const std::string& filename, size_t capacity) {
    Texture* texture = TextureCache::shared().addImage(filename);
    ENGINE_CHECK_RETURN(texture != nullptr, false, "SpriteBatchNode: the image '%s' does not load", filename.c_str());
    return initWithTexture(texture, capacity);
}

bool SpriteBatchNode::accepts(Node* child) const {
    // A null child fails the cast too, so it is refused with the same message.
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (sprite == nullptr) {
        logAt(LogLevel::Error, "SpriteBatchNode: only sprites can be children; add other nodes beside the batch");
        return false;
    }
    // Textures are compared by pointer: a second Texture object with the same image counts as
    // another texture.
    if (sprite->getTexture() != m_texture.get()) {
        logAt(LogLevel::Error, "SpriteBatchNode: the sprite uses another texture; make it from the batch's atlas");
        return false;
    }
    return true;
}

// Both overloads need the check, as each forwards straight to its own Node version.
void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    if (accepts(child)) {
        Node::addChild(child, localZOrder, tag);
    }
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    if (accepts(child)) {
        Node::addChild(child, localZOrder, name);
    }
}

void SpriteBatchNode::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    // There is no renderer to open a section on, or the batch is hidden, so Node handles the call
    // alone. The return keeps the children from being visited twice.
    if (renderer == nullptr || !isVisible()) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    // Begin and end must stay paired around the traversal; a return added between them would leave
    // the section open.
    renderer->beginFixedOrder(getGlobalZOrder());
    Node::visit(renderer, parentToWorld);
    renderer->endFixedOrder();
}

} // namespace engine
