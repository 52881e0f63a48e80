#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Texture;

/// A parent for sprites of one texture: its children draw in one call, at the batch's own global order
/// (their own global orders are ignored). Adding a child that is not a sprite of that texture logs and
/// does nothing.
class SpriteBatchNode : public Node {
public:
    static constexpr size_t kDefaultCapacity = 29;

    /// Null when the image does not load.
    static SpriteBatchNode* create(const std::string& filename, size_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture* texture, size_t capacity = kDefaultCapacity);

    virtual bool initWithTexture(Texture* texture, size_t capacity);
    virtual bool initWithFile(const std::string& filename, size_t capacity);
    [[nodiscard]] Texture* getTexture() const { return m_texture.get(); }
    void setTexture(Texture* texture) { m_texture = texture; }
    /// Room reserved for children (a hint; the batch grows as needed).
    [[nodiscard]] size_t getCapacity() const { return m_capacity; }

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;
    [[nodiscard]] OrderScope getOrderScope() const override { return OrderScope::Fixed; }

protected:
    SpriteBatchNode() = default;

private:
    [[nodiscard]] bool accepts(Node* child) const;

    RefPtr<Texture> m_texture;
    size_t m_capacity = kDefaultCapacity;
};

} // namespace engine
