#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {
class Texture;
}

namespace tessera {

/// A plain node for LiveSprites: it hands each LiveSprite child its texture as the batch texture (other
/// children are added unchanged). Main thread only.
class LiveSpriteBatchNode : public engine::Node {
public:
    /// Null when `name` is neither a sprite frame nor an image file.
    static LiveSpriteBatchNode* create(const std::string& name);

    using engine::Node::init;
    /// The texture of the sprite frame of that name, else of the image file of that name.
    bool init(const std::string& name);

    /// True when the sprite-frame cache has a frame of that name on this node's texture.
    [[nodiscard]] bool checkSpriteFrameInBatch(const std::string& name) const;
    [[nodiscard]] engine::Texture* getTexture() const { return m_texture.get(); }

    using engine::Node::addChild;
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;

    LiveSpriteBatchNode();
    ~LiveSpriteBatchNode() override;

private:
    void adopt(engine::Node* child) const;

    engine::RefPtr<engine::Texture> m_texture;
};

} // namespace tessera
