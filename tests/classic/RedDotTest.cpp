/*
 * Checks the red marker dot that can be put on a node and taken off again. The dot is a child
 * named "_redDot", and a node holds at most one: adding again moves it and makes it visible. Each
 * case runs its steps on a fresh button of 100 by 60, then the loop counts the dots and checks
 * place, visibility and z-order.
 */
#include "classic/RedDot.h"

#include "ClassicNodeFixture.h"

#include "engine/scene/Node.h"

#include "framework/scene/NodeTemplates.h"

#include <functional>
#include <string>

namespace {

class RedDotTest : public classictest::ClassicNodeTest {};

// Counting the children by name exposes a second dot, which a lookup that returns one node would
// hide.
int dotCount(const engine::Node* node) {
    int n = 0;
    for (const engine::Node* child : node->getChildren()) {
        n += child->getName() == "_redDot" ? 1 : 0;
    }
    return n;
}

TEST_F(RedDotTest, OneDotPerNodePlacedByOffsetAndAnchor) {
    struct Case {
        const char* name;
        std::function<void(engine::Node*)> steps;
        int dots;
        engine::Vec2 at;
        bool visible;
    };
    // The place is the anchor's share of the node's size plus the offset: anchor (1, 1) with
    // offset (-18, -20) gives (100 - 18, 60 - 20) = (82, 40).
    const Case kCases[] = {
        {"once",
         [](engine::Node* n) {
             addRedDotToNode(n, {-18, -20}, {1, 1});
         },
         1,
         {82, 40},
         true},
        {"twice keeps one at the second place",
         [](engine::Node* n) {
             addRedDotToNode(n, {-18, -20}, {1, 1});
             addRedDotToNode(n, {5, 5}, {0.5f, 0});
         },
         1,
         {55, 5},
         true},
        {"a hidden dot is shown again",
         [](engine::Node* n) {
             addRedDotToNode(n, {0, 0}, {0, 0});
             tessera::findChildById<engine::Node>(n, "_redDot")->setVisible(false);
             addRedDotToNode(n, {-8, -12}, {1, 1});
         },
         1,
         {92, 48},
         true},
        {"removed",
         [](engine::Node* n) {
             addRedDotToNode(n, {0, 0}, {1, 1});
             removeRedDotFromNode(n);
         },
         0,
         {},
         false},
        {"removing where there is none", [](engine::Node* n) { removeRedDotFromNode(n); }, 0, {}, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::Node* button = engine::Node::create();
        button->setContentSize({100, 60});
        scene->addChild(button);
        c.steps(button);
        EXPECT_EQ(dotCount(button), c.dots);
        // Without a dot the lookup gives null, so the place and visibility in the two removal rows
        // are not looked at.
        if (engine::Node* dot = tessera::findChildById<engine::Node>(button, "_redDot")) {
            EXPECT_EQ(dot->getPosition(), c.at);
            EXPECT_EQ(dot->isVisible(), c.visible);
            EXPECT_EQ(dot->getLocalZOrder(), 99);
        }
    }
    // Both functions have to accept a null node.
    addRedDotToNode(nullptr, {0, 0}, {1, 1});
    removeRedDotFromNode(nullptr);
}

} // namespace
