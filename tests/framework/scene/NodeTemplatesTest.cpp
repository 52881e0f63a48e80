/*
 * Exercises the helpers that create, show, find, remove and adjust nodes, on small trees built in
 * each test. Probe records the arguments its init receives and can be told to fail, which makes
 * forwarding and failure visible from outside. Its static count shows lifetimes: a new node is
 * held by the pool until harness.step() ends the frame, and after that only by its parent or a
 * RefPtr. TearDown steps once and expects the count to be zero, so a test that puts a probe on a
 * running scene has to take it off again.
 */
#include "framework/scene/NodeTemplates.h"

#include "engine/base/RefPtr.h"
#include "engine/event/Event.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Node;

/// Counts how many live; init fails on request and records its arguments and the keys it hears.
class Probe : public Node {
public:
    Probe() { ++s_alive; }
    ~Probe() override { --s_alive; }

    using Node::init;
    // The value is stored before the outcome is decided, so it is recorded even for a failing
    // init. With succeed set to false, Node::init is not called at all.
    bool init(int initValue, bool succeed = true) {
        value = initValue;
        return succeed && Node::init();
    }
    // Presses and releases go into one list, so a test checks their order as well as their codes:
    // the back key gives "down 6", then "up 6".
    void onKeyPressed(engine::KeyCode code, engine::Event*) {
        keys.push_back("down " + std::to_string(static_cast<int>(code)));
    }
    void onKeyReleased(engine::KeyCode code, engine::Event*) {
        keys.push_back("up " + std::to_string(static_cast<int>(code)));
    }

    int value = -1;
    std::vector<std::string> keys;
    static inline int s_alive = 0;
};

// A node type unrelated to Probe, for a search that meets the right name on the wrong type.
class Other : public Node {
public:
    Other() = default;
};

// The parent owns the new node and the caller gets a plain pointer. Returning the node lets calls
// nest: named(named(b, "mid"), "x") builds a chain below b.
Node* named(Node* parent, const std::string& name, int z = 0) {
    Node* node = Node::create();
    node->setName(name);
    parent->addChild(node, z);
    return node;
}

class NodeTemplatesTest : public ::testing::Test {
protected:
    void TearDown() override {
        harness.step();
        EXPECT_EQ(Probe::s_alive, 0) << "a probe outlived its frame";
    }

    engine::testing::Harness harness;
};

TEST_F(NodeTemplatesTest, MakeAddsToTheParentAndForwardsArguments) {
    engine::RefPtr<Node> parent(Node::create());
    // Only 42 is passed on, so succeed keeps its default of true.
    Probe* probe = tessera::make<Probe>(parent.get(), 42);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->value, 42);
    EXPECT_EQ(probe->getParent(), parent.get());
    EXPECT_EQ(probe->getLocalZOrder(), 0);
    EXPECT_EQ(probe->getReferenceCount(), 2u) << "the parent's and the pool's";

    // A null parent is allowed: the node is made all the same, but only the pool holds it, so it
    // has to be retained or added before the frame ends.
    Probe* loose = tessera::make<Probe>(nullptr, 1);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->getParent(), nullptr);
    EXPECT_EQ(Probe::s_alive, 2);
    harness.step();
    EXPECT_EQ(Probe::s_alive, 1) << "a node nobody retains goes at the end of the frame";
    parent->removeAllChildren();
}

TEST_F(NodeTemplatesTest, FailedInitDestroysTheNodeAndAddsNothing) {
    engine::RefPtr<Node> parent(Node::create());
    EXPECT_EQ(tessera::make<Probe>(parent.get(), 1, false), nullptr);
    EXPECT_EQ(tessera::create<Probe>(1, false), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    // No step has run yet, so a zero here means that failed nodes are destroyed at once and do not
    // wait for the end of the frame.
    EXPECT_EQ(Probe::s_alive, 0);

    // show also returns null when no scene is running. With a scene in place, the null below can
    // only come from the failed init.
    harness.runScene(engine::Scene::create());
    EXPECT_EQ(tessera::show<Probe>(1, false), nullptr);
    EXPECT_EQ(Probe::s_alive, 0);
    EXPECT_EQ(engine::Director::shared()->getRunningScene()->getChildrenCount(), 0u);
}

TEST_F(NodeTemplatesTest, CreateLeavesPlacingToTheCaller) {
    Probe* probe = tessera::create<Probe>(5);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->getParent(), nullptr);
    EXPECT_EQ(probe->value, 5);
}

TEST_F(NodeTemplatesTest, ShowNeedsARunningScene) {
    EXPECT_EQ(tessera::show<Probe>(1), nullptr);
    EXPECT_EQ(Probe::s_alive, 0) << "nothing is made without a scene";
}

TEST_F(NodeTemplatesTest, ShowPutsTheDialogOnTheRunningSceneAtZ500) {
    engine::Scene* scene = harness.runScene(engine::Scene::create());
    Probe* dialog = tessera::show<Probe>(3);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), scene);
    // The number is written out so that a change of the dialogs' z order is noticed here.
    EXPECT_EQ(dialog->getLocalZOrder(), 500);
    EXPECT_TRUE(dialog->isRunning());
    scene->removeAllChildren();
}

TEST_F(NodeTemplatesTest, ShowDuringATransitionUsesTheIncomingScene) {
    engine::Scene* outgoing = harness.runScene(engine::Scene::create());
    engine::Scene* incoming = engine::Scene::create();
    engine::Director::shared()->replaceScene(engine::TransitionScene::create(1.0f, incoming));
    // This step makes the transition the running scene; before it, the outgoing scene would still
    // be the one that show finds.
    harness.step();
    ASSERT_NE(dynamic_cast<engine::TransitionScene*>(engine::Director::shared()->getRunningScene()), nullptr);

    Probe* dialog = tessera::show<Probe>(3);
    ASSERT_NE(dialog, nullptr);
    // While the change plays, the running scene is the transition itself. A dialog put on it would
    // not belong to the page that stays.
    EXPECT_EQ(dialog->getParent(), incoming);
    EXPECT_EQ(dialog->getLocalZOrder(), 500);
    EXPECT_EQ(outgoing->getChildrenCount(), 0u);
    incoming->removeAllChildren();
}

TEST_F(NodeTemplatesTest, FindChildByIdSearchesLastChildFirstAndDepthFirst) {
    engine::RefPtr<Node> root(Node::create());
    // The root bears the wanted name too, so the search would return it if it looked at its
    // starting node.
    root->setName("title");
    Node* first = named(root.get(), "title");
    Node* second = named(root.get(), "title");
    EXPECT_EQ(tessera::findChildById<Node>(root.get(), "title"), second) << "same z: the one added last";

    engine::RefPtr<Node> tree(Node::create());
    // The last child is visited first, so the search goes to b, then mid, then the "x" below it,
    // and returns before it gets to a.
    Node* a = named(tree.get(), "x");
    Node* b = named(tree.get(), "b");
    Node* deep = named(named(b, "mid"), "x");
    EXPECT_EQ(tessera::findChildById<Node>(tree.get(), "x"), deep) << "a later sibling's subtree comes first";
    EXPECT_NE(deep, a);

    engine::RefPtr<Node> alone(Node::create());
    alone->setName("self");
    EXPECT_EQ(tessera::findChildById<Node>(alone.get(), "self"), nullptr) << "the node itself is never matched";
    // Names have to match exactly: neither a different case nor a trailing blank is forgiven.
    EXPECT_EQ(tessera::findChildById<Node>(tree.get(), "X"), nullptr);
    EXPECT_EQ(tessera::findChildById<Node>(tree.get(), "x "), nullptr);
    EXPECT_EQ(tessera::findChildById<Node>(nullptr, "x"), nullptr);
    (void)first;
}

TEST_F(NodeTemplatesTest, FindChildByIdStopsAtTheFirstNameMatchWhateverItsType) {
    engine::RefPtr<Node> root(Node::create());
    Probe* probe = tessera::make<Probe>(root.get(), 1);
    probe->setName("title");
    // new leaves one reference with the caller and addChild takes another; the release below gives
    // up the first, so the root alone owns the node.
    auto* other = new Other();
    other->setName("title");
    root->addChild(other);
    other->release();
    // The Other was added last and is met first. The type is checked only on that first match, so
    // the result is null although a Probe of the same name stands next to it.
    EXPECT_EQ(tessera::findChildById<Probe>(root.get(), "title"), nullptr);
    EXPECT_EQ(tessera::findChildById<Other>(root.get(), "title"), other);
    root->removeAllChildren();
}

TEST_F(NodeTemplatesTest, RemoveChildByIdRemovesTheFoundNodeWithCleanup) {
    engine::Scene* scene = harness.runScene(engine::Scene::create());
    Node* holder = named(scene, "holder");
    Node* target = named(holder, "target");
    int ticks = 0;
    // The scheduled callback serves as a marker: a removal with cleanup drops it, while a plain
    // detach would leave it scheduled.
    target->schedule([&](float) { ++ticks; }, "tick");
    // Without this reference the removal could destroy the target before its parent and schedule
    // are checked.
    engine::RefPtr<Node> keep(target);
    removeChildById(scene, "target");
    EXPECT_EQ(target->getParent(), nullptr);
    EXPECT_FALSE(target->isScheduled("tick"));
    // An unknown name changes nothing; the holder keeps its place.
    removeChildById(scene, "nothing");
    EXPECT_EQ(holder->getParent(), scene);
}

TEST_F(NodeTemplatesTest, RecursiveSettersReachTheWholeSubtree) {
    engine::RefPtr<Node> root(Node::create());
    Node* child = named(root.get(), "c");
    Node* grandchild = named(child, "g");
    tessera::enableCascadeOpacityRecursively(root.get());
    tessera::setGlobalZOrderRecursively(root.get(), 7);
    for (Node* node : {root.get(), child, grandchild}) {
        EXPECT_TRUE(node->isCascadeOpacityEnabled());
        EXPECT_EQ(node->getGlobalZOrder(), 7.0f);
    }
    // A null root is accepted and ignored by both setters.
    tessera::enableCascadeOpacityRecursively(nullptr);
    tessera::setGlobalZOrderRecursively(nullptr, 1);
}

TEST_F(NodeTemplatesTest, KeyboardEventsReachTheNodeWhileItLives) {
    engine::Scene* scene = harness.runScene(engine::Scene::create());
    Probe* probe = tessera::make<Probe>(scene, 1);
    ASSERT_NE(tessera::registerKeyboardEvents(probe), nullptr);
    harness.pressBack();
    EXPECT_EQ(probe->keys, (std::vector<std::string>{"down 6", "up 6"}));

    probe->removeFromParent();
    // The probe has to be really gone before the next key, so the frame is ended first to drop
    // what the pool may still hold.
    harness.step();
    harness.pressKey(7); // Must not reach the destroyed probe.
    EXPECT_EQ(Probe::s_alive, 0);
}

} // namespace
