/*
 * Reports departing children to a hook: both overrides let the base class take the children out
 * first and call the hook afterwards. They hold their own references meanwhile, so the hook still
 * gets a live node.
 */
#include "engine/ui/detail/InnerContainer.h"

#include "engine/base/RefPtr.h"

namespace engine::ui::detail {

InnerContainer* InnerContainer::create(RemovedHook onRemoved) {
    auto* container = new InnerContainer();
    if (!container->init()) {
        delete container;
        return nullptr;
    }
    container->m_onRemoved = std::move(onRemoved);
    container->autorelease();
    return container;
}

void InnerContainer::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->getParent() != this) {
        return;
    }
    RefPtr<Node> keep(child);
    Layout::removeChild(child, cleanup);
    if (m_onRemoved) {
        m_onRemoved(child);
    }
}

void InnerContainer::removeAllChildrenWithCleanup(bool cleanup) {
    // Copied before the base call, since the container lists no children afterwards.
    RefVector<Node> children(getChildren());
    Layout::removeAllChildrenWithCleanup(cleanup);
    if (m_onRemoved) {
        for (Node* child : children) {
            m_onRemoved(child);
        }
    }
}

} // namespace engine::ui::detail
