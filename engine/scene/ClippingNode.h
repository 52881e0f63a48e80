#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {

/// Draws its children only where its stencil (any node tree, drawn in this node's space) leaves a mark,
/// or only outside it when inverted. With an alpha threshold below 1 only stencil pixels whose alpha is
/// above it count. The stencil is retained, not a child, but enters and exits with this node, so its
/// actions run. Without a stencil the children draw unclipped. With one, this node and its subtree are
/// one group of the global order (see Node).
class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    virtual bool init(Node* stencil);

    [[nodiscard]] Node* getStencil() const { return m_stencil.get(); }
    virtual void setStencil(Node* stencil);
    /// 1 (the default) counts every drawn stencil pixel.
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
    [[nodiscard]] float getAlphaThreshold() const { return m_alphaThreshold; }
    void setInverted(bool inverted) { m_inverted = inverted; }
    [[nodiscard]] bool isInverted() const { return m_inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;
    /// A group while it has a stencil.
    [[nodiscard]] OrderScope getOrderScope() const override;

protected:
    ClippingNode() = default;

private:
    RefPtr<Node> m_stencil;
    float m_alphaThreshold = 1.0f;
    bool m_inverted = false;
};

} // namespace engine
