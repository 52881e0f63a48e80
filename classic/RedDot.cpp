/*
 * Keeps one named sprite per node: adding looks the dot up by name and reuses it, and removing
 * goes by the same name.
 */
#include "classic/RedDot.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

#include "framework/scene/NodeTemplates.h"

namespace {

constexpr const char* kDotName = "_redDot";
constexpr int kDotZOrder = 99;

} // namespace

void addRedDotToNode(engine::Node* node, const engine::Vec2& offset, const engine::Vec2& anchor) {
    if (node == nullptr) {
        return;
    }
    engine::Node* dot = tessera::findChildById<engine::Node>(node, kDotName);
    if (dot == nullptr) {
        dot = engine::Sprite::createWithFrameOrFile("common/red_dot.png");
        if (dot == nullptr) {
            return;
        }
        node->addChild(dot, kDotZOrder);
        dot->setName(kDotName);
    }
    dot->setVisible(true);
    const engine::Size& size = node->getContentSize();
    // Worked out from the node's present size, so call again after a resize. A 100 by 80 node with
    // anchor (1, 1) and offset (-10, -10) gets its dot at (90, 70).
    dot->setPosition(offset.x + anchor.x * size.width, offset.y + anchor.y * size.height);
}

void removeRedDotFromNode(engine::Node* node) {
    if (node != nullptr) {
        removeChildById(node, kDotName);
    }
}
