/*
 * Builds the content during init(), takes its size and places it at the middle of its parent, or
 * fails when there is no content.
 */
#include "economy/ShopItemBase.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

bool ShopItemBase::init() {
    if (!engine::ui::Widget::init()) {
        return false;
    }
    makeContent();
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "ShopItemBase: the item built no content");
        return false;
    }
    setContentSize(content->getContentSize());
    const engine::Node* parent = content->getParent();
    engine::Size around = parent != nullptr ? parent->getContentSize() : engine::Size();
    // A parent without a size, or no parent, falls back to the visible screen size.
    if (around.width == 0 && around.height == 0) {
        around = engine::Director::shared()->getVisibleSize();
    }
    content->setPosition(around.width / 2, around.height / 2);
    return true;
}
