#include "framework/layout/RowColumnLayout.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

#include "framework/layout/LayoutValues.h"

#include <algorithm>
#include <cmath>

namespace tessera {

namespace {

// Rows and columns lay out in whole points. Sizes come from documents and can be anything: keep the
// conversion defined (a non-finite size counts as 0, a huge one stops at a billion points).
int wholePoints(float points) {
    if (!std::isfinite(points)) {
        return 0;
    }
    return static_cast<int>(std::clamp(points, -1e9f, 1e9f));
}

/// The child elements that can make a node, in document order.
std::vector<const nlohmann::json*> nodeMakingChildren(const nlohmann::json& element) {
    std::vector<const nlohmann::json*> out;
    if (!element.is_object() || !element.contains("children") || !element["children"].is_array()) {
        return out;
    }
    for (const nlohmann::json& child : element["children"]) {
        if (!child.is_object()) {
            continue;
        }
        const std::string type = getString(child, "type");
        if (type != "Action" && type != "Animation") {
            out.push_back(&child);
        }
    }
    return out;
}

struct Child {
    engine::RefPtr<engine::Node> node;
    engine::Size size;
    engine::Vec2 offset;
};

/// The children, held for the pass (a position change may run code that changes the tree), with offsets.
std::vector<Child> collect(engine::Node* node, const std::vector<const nlohmann::json*>& madeBy) {
    std::vector<Child> children;
    const auto& nodes = node->getChildren();
    children.reserve(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        engine::Node* child = nodes.at(i);
        const nlohmann::json* made = i < madeBy.size() ? madeBy[i] : nullptr;
        children.push_back({engine::RefPtr<engine::Node>(child), child->getContentSize(),
                            made == nullptr ? engine::Vec2::zero() : getVec2(*made, "offset")});
    }
    return children;
}

bool hasSize(const nlohmann::json& element) {
    return element.is_object() && element.contains("size");
}

} // namespace

void layoutRow(engine::Node* node, const nlohmann::json& element, const std::vector<const nlohmann::json*>& madeBy) {
    if (node == nullptr) {
        return;
    }
    node->setAnchorPoint({0.5f, 0.5f});
    const std::vector<Child> children = collect(node, madeBy);
    if (children.empty()) {
        return;
    }
    if (hasSize(element)) {
        const engine::Size size = node->getContentSize();
        const float cell = size.width / static_cast<float>(children.size());
        for (size_t i = 0; i < children.size(); ++i) {
            const engine::Vec2 at(cell / 2 + cell * static_cast<float>(i), size.height / 2);
            children[i].node->setPosition(at + children[i].offset);
        }
        return;
    }
    const int gap = getInt(element, "marginBetween", 0);
    int height = 0;
    for (const Child& child : children) {
        height = std::max(height, wholePoints(child.size.height));
    }
    int cursor = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        const float width = children[i].size.width;
        const engine::Vec2 at(width / 2 + static_cast<float>(cursor), static_cast<float>(height / 2));
        children[i].node->setPosition(at + children[i].offset);
        const bool last = i + 1 == children.size();
        cursor = wholePoints(static_cast<float>(cursor) + width + (last ? 0.0f : static_cast<float>(gap)));
    }
    node->setContentSize({static_cast<float>(cursor), static_cast<float>(height)});
}

void layoutRow(engine::Node* node, const nlohmann::json& element) {
    layoutRow(node, element, nodeMakingChildren(element));
}

void layoutColumn(engine::Node* node, const nlohmann::json& element, const std::vector<const nlohmann::json*>& madeBy) {
    if (node == nullptr) {
        return;
    }
    node->setAnchorPoint({0.5f, 0.5f});
    const std::vector<Child> children = collect(node, madeBy);
    if (children.empty()) {
        return;
    }
    if (hasSize(element)) {
        const engine::Size size = node->getContentSize();
        const float cell = size.height / static_cast<float>(children.size());
        for (size_t i = 0; i < children.size(); ++i) {
            const engine::Vec2 at(size.width / 2, size.height - cell * static_cast<float>(i) - cell / 2);
            children[i].node->setPosition(at + children[i].offset);
        }
        return;
    }
    const float gap = static_cast<float>(getInt(element, "marginBetween", 0));
    int width = 0;
    int total = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        width = std::max(width, wholePoints(children[i].size.width));
        const bool last = i + 1 == children.size();
        total = wholePoints(static_cast<float>(total) + children[i].size.height + (last ? 0 : gap));
    }
    int cursor = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        const float height = children[i].size.height;
        const engine::Vec2 at(static_cast<float>(width / 2),
                              static_cast<float>(total) - height / 2 - static_cast<float>(cursor));
        children[i].node->setPosition(at + children[i].offset);
        const bool last = i + 1 == children.size();
        cursor = wholePoints(static_cast<float>(cursor) + height + (last ? 0 : gap));
    }
    node->setContentSize({static_cast<float>(width), static_cast<float>(total)});
}

void layoutColumn(engine::Node* node, const nlohmann::json& element) {
    layoutColumn(node, element, nodeMakingChildren(element));
}

} // namespace tessera
