#pragma once

#include "engine/ui/Layout.h"

#include <functional>

namespace engine::ui::detail {

/// A scroll view's inner container: tells its view when a child leaves, even through
/// `child->removeFromParent()`, so that list views keep their item lists right.
class InnerContainer : public Layout {
public:
    using RemovedHook = std::function<void(Node*)>;

    static InnerContainer* create(RemovedHook onRemoved);

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

private:
    RemovedHook m_onRemoved;
};

} // namespace engine::ui::detail
