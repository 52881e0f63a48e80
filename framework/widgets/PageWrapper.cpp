/*
 * Swaps the single child of a page holder: setContent attaches a widget, recycle hands it back,
 * and `content` mirrors which child is attached.
 */
#include "framework/widgets/PageWrapper.h"

namespace tessera {

bool PageWrapper::init(const engine::Size& size) {
    if (!Widget::init()) {
        return false;
    }
    setContentSize(size);
    return true;
}

void PageWrapper::setContent(engine::ui::Widget* w) {
    // Without this exit, passing the current widget would remove it with cleanup before adding it
    // back.
    if (w == content) {
        return;
    }
    if (content != nullptr) {
        removeChild(content, true);
        content = nullptr;
    }
    if (w == nullptr) {
        return;
    }
    // A node can have only one parent.
    w->removeFromParentAndCleanup(false);
    w->setPosition(0, 0);
    addChild(w);
    content = w;
}

engine::ui::Widget* PageWrapper::recycle() {
    if (content == nullptr) {
        return nullptr;
    }
    engine::ui::Widget* detached = content;
    content = nullptr;
    // Keep it alive past the removal; the caller decides whether to hold it.
    detached->retain();
    detached->autorelease();
    removeChild(detached, false);
    return detached;
}

} // namespace tessera
