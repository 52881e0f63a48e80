/*
 * Turns a node tree into a flat, bottom-first list while leaving the tree untouched. A recursive
 * walk emits one item per node in visit order, and `flatten` then sorts the items stably by global
 * z, so visit order decides between equals. A group is walked and flattened by itself first, then
 * enters the outer sort as a single item. The version counter is separate: code that alters the
 * order bumps it, and holders of an earlier list compare it.
 */
#include "engine/scene/DrawOrder.h"

#include "engine/render/GlobalOrder.h"
#include "engine/scene/Node.h"
#include "engine/scene/TransitionScene.h"

#include <algorithm>

namespace engine {

namespace {

uint64_t g_drawOrderVersion = 0;

/// One node at its order, or a whole group (already ordered inside) at its group node's order.
struct Item {
    float order = 0;
    Node* node = nullptr;
    std::vector<Node*> group;
};

// A null `fixed` lets each node use its own global z; otherwise every node below gets the
// pointed-to order.
void walk(Node* node, std::vector<Item>& items, const float* fixed);

void flatten(std::vector<Item>& items, std::vector<Node*>& out) {
    // Nodes A, B, C, D at orders 0, 1, 0, -1 come out as D, A, C, B.
    stableSortByGlobalOrder(items.begin(), items.end(), [](const Item& item) { return item.order; });
    for (Item& item : items) {
        if (item.node != nullptr) {
            out.push_back(item.node);
        } else {
            out.insert(out.end(), item.group.begin(), item.group.end());
        }
    }
}

// Visit order without touching the tree: children by local z, then arrival; negative z before the node.
void walkOwn(Node* node, std::vector<Item>& items, const float* fixed) {
    // The stored list may still be unsorted before the next visit, so a copy is sorted here by the
    // rule of `Node::sortAllChildren`.
    std::vector<Node*> children(node->getChildren().begin(), node->getChildren().end());
    std::stable_sort(children.begin(), children.end(), [](const Node* a, const Node* b) {
        if (a->getLocalZOrder() != b->getLocalZOrder()) {
            return a->getLocalZOrder() < b->getLocalZOrder();
        }
        return a->getOrderOfArrival() < b->getOrderOfArrival();
    });
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        walk(children[i], items, fixed);
    }
    items.push_back({fixed != nullptr ? *fixed : node->getGlobalZOrder(), node, {}});
    for (; i < children.size(); ++i) {
        walk(children[i], items, fixed);
    }
}

void walk(Node* node, std::vector<Item>& items, const float* fixed) {
    // Inside a fixed subtree scopes are no longer asked, so a nested group is spread out at the
    // fixed order too.
    if (fixed == nullptr) {
        switch (node->getOrderScope()) {
        case Node::OrderScope::Open:
            break;
        case Node::OrderScope::Group: {
            std::vector<Item> inner;
            walkOwn(node, inner, nullptr);
            Item group{node->getGlobalZOrder(), nullptr, {}};
            flatten(inner, group.group);
            items.push_back(std::move(group));
            return;
        }
        case Node::OrderScope::Fixed: {
            const float order = node->getGlobalZOrder();
            walkOwn(node, items, &order);
            return;
        }
        }
    }
    walkOwn(node, items, fixed);
    // A transition draws its own children, then both scenes (TransitionScene::visit).
    if (auto* transition = dynamic_cast<TransitionScene*>(node)) {
        Scene* in = transition->getInScene();
        Scene* outScene = transition->getOutScene();
        // The lower scene goes first, so the one on top ends up later in the list.
        walk(transition->isInSceneOnTop() ? outScene : in, items, fixed);
        walk(transition->isInSceneOnTop() ? in : outScene, items, fixed);
    }
}

} // namespace

uint64_t drawOrderVersion() {
    return g_drawOrderVersion;
}

void invalidateDrawOrder() {
    ++g_drawOrderVersion;
}

void collectInDrawOrder(Node* root, std::vector<Node*>& out) {
    if (root == nullptr) {
        return;
    }
    std::vector<Item> items;
    walk(root, items, nullptr);
    flatten(items, out);
}

} // namespace engine
