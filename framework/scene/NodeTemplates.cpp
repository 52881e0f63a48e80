/*
 * Looks up nodes by name and applies settings to whole subtrees by plain recursion over the child
 * lists. The lookup in detail serves both the typed findChildById template and removeChildById. A
 * null node ends each walk quietly, so callers need not check first.
 */
#include "framework/scene/NodeTemplates.h"

namespace tessera {

namespace detail {

engine::Node* findChildById(const engine::Node* node, const std::string& id) {
    if (node == nullptr) {
        return nullptr;
    }
    const auto& children = node->getChildren();
    // Counting down with an unsigned index: three children are visited as 2, 1, 0, and an empty
    // list never enters the loop. A child is tested before its own subtree, and that subtree
    // before the earlier siblings.
    for (size_t i = children.size(); i-- > 0;) {
        engine::Node* child = children[i];
        if (child->getName() == id) {
            return child;
        }
        if (engine::Node* found = findChildById(child, id)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace detail

engine::Scene* getSceneOnScreen() {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    // A null running scene fails the cast too and is returned as null below.
    if (auto* transition = dynamic_cast<engine::TransitionScene*>(scene)) {
        return transition->getInScene();
    }
    return scene;
}

void enableCascadeOpacityRecursively(engine::Node* node) {
    if (node == nullptr) {
        return;
    }
    node->setCascadeOpacityEnabled(true);
    // A copy: an override may change the child list.
    const engine::RefVector<engine::Node> children = node->getChildren();
    for (engine::Node* child : children) {
        enableCascadeOpacityRecursively(child);
    }
}

void setGlobalZOrderRecursively(engine::Node* node, int z) {
    if (node == nullptr) {
        return;
    }
    node->setGlobalZOrder(static_cast<float>(z));
    const engine::RefVector<engine::Node> children = node->getChildren();
    for (engine::Node* child : children) {
        setGlobalZOrderRecursively(child, z);
    }
}

} // namespace tessera

void removeChildById(engine::Node* node, const std::string& id) {
    // Removes one node per call, so further nodes of the same name stay. The node passed in is not
    // itself a candidate.
    if (engine::Node* found = tessera::detail::findChildById(node, id)) {
        found->removeFromParentAndCleanup(true);
    }
}
