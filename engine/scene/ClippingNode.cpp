/*
 * Draws a node's subtree through a stencil that is held by reference outside the child list, so
 * lifecycle calls have to be forwarded to it by hand. setStencil brings a newly set stencil to the
 * state this node is in and exits the old one. visit makes two traversals between the renderer's
 * clip calls: the stencil first, then this node with its children.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/render/Renderer.h"
#include "engine/scene/DrawOrder.h"
#include "engine/scene/detail/Create.h"

namespace engine {

ClippingNode* ClippingNode::create() {
    return detail::initOrDelete(new ClippingNode(), [](ClippingNode* n) { return n->init(); });
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return detail::initOrDelete(new ClippingNode(), [&](ClippingNode* n) { return n->init(stencil); });
}

bool ClippingNode::init() { return init(nullptr); }

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) {
        return false;
    }
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == m_stencil.get()) {
        return;
    }
    // Holds the old stencil until the function returns, so changing the member cannot destroy it
    // halfway.
    RefPtr<Node> old = m_stencil;
    if (old != nullptr && old->isRunning()) {
        old->onExitTransitionDidStart();
        old->onExit();
    }
    m_stencil = stencil;
    // getOrderScope depends on whether a stencil is set, so the global order may change here.
    invalidateDrawOrder();
    if (stencil != nullptr && isRunning() && !stencil->isRunning()) {
        stencil->onEnter();
        // While a transition is still running, onEnterTransitionDidFinish delivers this call
        // later; making it here as well would notify the stencil twice.
        if (isTransitionFinished()) {
            stencil->onEnterTransitionDidFinish();
        }
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (m_stencil != nullptr && !m_stencil->isRunning()) {
        m_stencil->onEnter();
    }
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (m_stencil != nullptr) {
        m_stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onExitTransitionDidStart() {
    // Leaving mirrors entering: the stencil goes first, then this node.
    if (m_stencil != nullptr) {
        m_stencil->onExitTransitionDidStart();
    }
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (m_stencil != nullptr && m_stencil->isRunning()) {
        m_stencil->onExit();
    }
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (m_stencil != nullptr) {
        m_stencil->cleanup();
    }
    Node::cleanup();
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) {
        return;
    }
    if (m_stencil == nullptr || renderer == nullptr) {
        if (m_stencil != nullptr) {
            m_stencil->visit(nullptr, parentToWorld.concat(getNodeToParentTransform()));
        }
        Node::visit(renderer, parentToWorld);
        return;
    }
    // The group takes this node's order in the enclosing one.
    renderer->setGlobalOrder(getGlobalZOrder());
    // Too deep to clip: the stencil must not show, the content draws unclipped.
    bool clipped = renderer->beginClipStencil(m_alphaThreshold, m_inverted);
    // The stencil is not a child, so this node's own transform is added here, while Node::visit
    // below takes the parent's.
    m_stencil->visit(clipped ? renderer : nullptr, parentToWorld.concat(getNodeToParentTransform()));
    renderer->beginClipContent();
    Node::visit(renderer, parentToWorld);
    renderer->endClip();
}

Node::OrderScope ClippingNode::getOrderScope() const {
    return m_stencil != nullptr ? OrderScope::Group : OrderScope::Open;
}

} // namespace engine
