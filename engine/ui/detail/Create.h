#pragma once

namespace engine::ui::detail {

/// The create/init pattern: an autoreleased T, or null when init fails.
template <typename T, typename... Args>
T* createNode(Args&&... args) {
    auto* node = new T();
    if (!node->init(static_cast<Args&&>(args)...)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

} // namespace engine::ui::detail
