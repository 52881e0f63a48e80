/*
 * Checks how nodes sort, draw, enter, leave, schedule, die, convert coordinates and pass opacity
 * and colour down a tree. The fixture pairs a harness, which runs a scene and steps frames, with a
 * log that recording nodes write to. A test builds a small tree, changes it or lets frames pass,
 * then compares child order, log lines, tick counts or coordinates with expected values. Created
 * nodes are autoreleased, so a raw pointer to a node without a parent is good only until the next
 * step; tests that need such a node for longer hold it in a RefPtr.
 */
#include "tests/engine/scene/Recorder.h"

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Printers.h"

#include <gtest/gtest.h>

using engine::Node;
using engine::Scene;
using engine::Vec2;
using enginetest::RecordingNode;

namespace {

// Reads the child list in its stored order and sorts nothing itself, so a caller sees whether the
// node has sorted its children yet.
std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> out;
    for (const Node* child : parent->getChildren()) {
        out.push_back(child->getName());
    }
    return out;
}

class NodeTest : public ::testing::Test {
protected:
    // Before the harness: the harness's teardown runs the exit hooks that write to it.
    std::vector<std::string> log;
    engine::testing::Harness harness;
};

// Sorting is lazy: adding a child or changing its z leaves the list alone, and the next visit
// sorts it. With z values a2 b-1 c0 d2 e-1 the first visit gives b e c a d, where b stays ahead of
// e and a ahead of d because equal values keep their order.
TEST_F(NodeTest, ChildOrderIsArrivalUntilVisitedThenStableByLocalZ) {
    Scene* scene = Scene::create();
    Node* parent = Node::create();
    scene->addChild(parent);
    const std::pair<const char*, int> kChildren[] = {{"a", 2}, {"b", -1}, {"c", 0}, {"d", 2}, {"e", -1}};
    for (auto [name, z] : kChildren) {
        parent->addChild(Node::create(), z, name);
    }
    EXPECT_EQ(names(parent), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    // Lookup by name must work on the list while it is still unsorted.
    EXPECT_EQ(parent->getChildByName("d")->getLocalZOrder(), 2);

    harness.runScene(scene);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "e", "c", "a", "d"}));

    // After the first visit a later child is appended until the next visit sorts it in.
    parent->addChild(Node::create(), 0, "f");
    // Moving a to -1 ties it with b and e. The stable sort starts from the present list b e c a d
    // f, so a lands behind e; sorting from first arrival would have put a in front of b.
    parent->getChildByName("a")->setLocalZOrder(-1);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "e", "c", "a", "d", "f"}));
    harness.step();
    EXPECT_EQ(names(parent), (std::vector<std::string>{"b", "e", "a", "c", "f", "d"}));
}

// The front child is added before the back one, so the expected order can come only from z: -1,
// then the parent itself, then 1. An invisible child draws nothing, whatever its z.
TEST_F(NodeTest, NegativeZChildrenDrawBeforeTheirParent) {
    Scene* scene = Scene::create();
    RecordingNode* parent = RecordingNode::create(&log, "p");
    scene->addChild(parent);
    parent->addChild(RecordingNode::create(&log, "front"), 1);
    parent->addChild(RecordingNode::create(&log, "back"), -1);
    parent->addChild(RecordingNode::create(&log, "hidden"), 2);
    parent->getChildByName("hidden")->setVisible(false);
    harness.runScene(scene);
    std::vector<std::string> draws;
    // The log also holds the enter hooks that running the scene caused, so only the draw lines are
    // kept for the comparison.
    for (const std::string& line : log) {
        if (line.ends_with(":draw")) {
            draws.push_back(line);
        }
    }
    EXPECT_EQ(draws, (std::vector<std::string>{"back:draw", "p:draw", "front:draw"}));
}

// Entering is two passes over the subtree: every node gets onEnter before the first one gets
// onEnterTransitionDidFinish. Each pass logs the parent first because the recorder writes its line
// before calling the base hook, which goes on to the children. Leaving has the same shape with
// exitStart and exit.
TEST_F(NodeTest, AddingToARunningTreeEntersParentBeforeChildren) {
    Scene* scene = harness.runScene(Scene::create());
    RecordingNode* parent = RecordingNode::create(&log, "p");
    parent->addChild(RecordingNode::create(&log, "c1"));
    parent->addChild(RecordingNode::create(&log, "c2"));
    // The parent is not running yet, so giving it children must fire no hooks.
    EXPECT_TRUE(log.empty());
    scene->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"p:enter", "c1:enter", "c2:enter", "p:enterDone", "c1:enterDone",
                                             "c2:enterDone"}));
    EXPECT_TRUE(parent->getChildByName("c2")->isRunning());

    log.clear();
    // Passing false keeps cleanup lines out of the exact comparison below. No frame has been
    // stepped since the nodes were created, so the autorelease pool still keeps the parent alive
    // after it has left the scene.
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, (std::vector<std::string>{"p:exitStart", "c1:exitStart", "c2:exitStart", "p:exit", "c1:exit",
                                             "c2:exit"}));
    EXPECT_FALSE(parent->getChildByName("c1")->isRunning());
}

// The callback runs inside removeFromParent itself: the count is already 1 with no frame stepped
// in between.
TEST_F(NodeTest, OnExitCallbackRunsWhenTheNodeLeaves) {
    Scene* scene = harness.runScene(Scene::create());
    Node* page = Node::create();
    int calls = 0;
    page->setOnExitCallback([&] { ++calls; });
    scene->addChild(page);
    EXPECT_EQ(calls, 0);
    page->removeFromParent();
    EXPECT_EQ(calls, 1);
}

// Leaving without cleanup only pauses a timer, while leaving with cleanup deletes it. The count
// goes 3 while attached, stays 3 while detached, reaches 5 after two more frames back in the
// scene, and stays 5 once cleanup has dropped the timer, even though the node is added again.
TEST_F(NodeTest, RemovalWithoutCleanupPausesSchedulesAndReaddingResumesThem) {
    Scene* scene = harness.runScene(Scene::create());
    // The RefPtr carries the node through the frames it spends without a parent; otherwise the
    // scene's reference would be the last one and removal would destroy it.
    engine::RefPtr<Node> node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    harness.step(0.1f, 3);
    EXPECT_EQ(ticks, 3);

    node->removeFromParentAndCleanup(false);
    harness.step(0.1f, 3);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(node->isScheduled("tick"));

    scene->addChild(node);
    harness.step(0.1f, 2);
    EXPECT_EQ(ticks, 5);

    node->removeFromParentAndCleanup(true);
    EXPECT_FALSE(node->isScheduled("tick"));
    scene->addChild(node);
    harness.step(0.1f, 2);
    EXPECT_EQ(ticks, 5);
}

// Calling removeFromParent with no argument cleans up, and that must go down the tree: the timer
// belongs to the child, but the parent is what gets removed.
TEST_F(NodeTest, CleanupReachesDescendants) {
    Scene* scene = harness.runScene(Scene::create());
    Node* parent = Node::create();
    engine::RefPtr<Node> child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    child->schedule([](float) {}, 1.0f, "t");
    parent->removeFromParent();
    EXPECT_FALSE(child->isScheduled("t"));
}

// A timer set on a node that is not running exists but does not advance. The first step gives 0
// ticks, and the step after the node has entered gives 1.
TEST_F(NodeTest, SchedulingBeforeEnteringWaitsForEnter) {
    Scene* scene = harness.runScene(Scene::create());
    engine::RefPtr<Node> node = Node::create();
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "tick");
    harness.step();
    EXPECT_EQ(ticks, 0);
    scene->addChild(node);
    harness.step();
    EXPECT_EQ(ticks, 1);
}

// A new node starts with one reference, and autorelease hands that one to the pool without raising
// the count. The step drains the pool, so a node nobody retained dies there. A node with a parent
// has the parent's reference as well and survives the drain; removal then drops the last one and
// destroys it at once, without another step.
TEST_F(NodeTest, UnretainedNodeIsReleasedAtTheEndOfTheFrame) {
    bool destroyed = false;
    struct Watched : Node {
        bool* flag = nullptr;
        // Writes through the pointer unconditionally, so the flag has to be set before the node
        // can die.
        ~Watched() override { *flag = true; }
    };
    auto* node = new Watched();
    node->flag = &destroyed;
    node->autorelease();
    EXPECT_EQ(node->getReferenceCount(), 1u);
    harness.step();
    EXPECT_TRUE(destroyed);

    destroyed = false;
    Scene* scene = harness.runScene(Scene::create());
    auto* kept = new Watched();
    kept->flag = &destroyed;
    kept->autorelease();
    scene->addChild(kept);
    harness.step();
    EXPECT_FALSE(destroyed);
    kept->removeFromParent();
    EXPECT_TRUE(destroyed);
}

// The remover is added first with the same z as the victim, so its draw runs while the scene is
// still going through its children and has not reached the victim. The removal must not disturb
// that pass, yet must have taken effect once the frame is over.
TEST_F(NodeTest, RemovingDuringVisitTakesEffectAfterVisit) {
    struct Remover : Node {
        Node* victim = nullptr;
        void draw(engine::Renderer*, const engine::AffineTransform&, uint8_t) override {
            if (victim != nullptr) {
                victim->removeFromParent();
                // Cleared so that the removal happens once: the remover draws again in the last
                // step, when the victim may already be freed.
                victim = nullptr;
            }
        }
    };
    Scene* scene = Scene::create();
    auto* remover = new Remover();
    remover->autorelease();
    scene->addChild(remover);
    RecordingNode* victim = RecordingNode::create(&log, "victim");
    scene->addChild(victim);
    remover->victim = victim;
    harness.runScene(scene);
    // The victim was still visited (and drawn) in the frame that removed it, and nothing dangles.
    EXPECT_NE(std::find(log.begin(), log.end(), "victim:draw"), log.end());
    EXPECT_EQ(scene->getChildByName("victim"), nullptr);
    harness.step();
}

// The create pattern for a node whose init fails: plain delete is right because the node has not
// been autoreleased yet and nothing else refers to it. Deleting after autorelease would leave the
// pool with a dangling pointer.
TEST_F(NodeTest, FailedInitGivesNull) {
    struct Broken : Node {
        bool init() override { return false; }
        static Broken* create() {
            auto* node = new Broken();
            if (!node->init()) {
                delete node;
                return nullptr;
            }
            node->autorelease();
            return node;
        }
    };
    EXPECT_EQ(Broken::create(), nullptr);
}

// A child keeps its first parent: the second addChild logs a message and changes nothing, and a
// null child is refused too, so b ends up with no children. Moving a node therefore takes a
// removal first.
TEST_F(NodeTest, AddingAChildTwiceIsRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    engine::testing::LogCapture capture;
    b->addChild(child);
    b->addChild(nullptr);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_TRUE(capture.contains("already has a parent"));
}

// The third argument of addChild picks the kind of label: an integer is a tag, a string is a name.
// getScene answers from the root of the tree, so a scene returns itself, and nodes under a root
// that is no scene return null.
TEST_F(NodeTest, LookupByNameAndTagAndScene) {
    Scene* scene = Scene::create();
    Node* holder = Node::create();
    scene->addChild(holder);
    Node* tagged = Node::create();
    holder->addChild(tagged, 0, 7);
    holder->addChild(Node::create(), 0, "named");
    EXPECT_EQ(holder->getChildByTag(7), tagged);
    EXPECT_NE(holder->getChildByName("named"), nullptr);
    EXPECT_EQ(holder->getChildByName("missing"), nullptr);
    EXPECT_EQ(tagged->getScene(), scene);
    EXPECT_EQ(scene->getScene(), scene);
    Node* loose = Node::create();
    loose->addChild(Node::create(), 0, "x");
    EXPECT_EQ(loose->getScene(), nullptr);
    EXPECT_EQ(loose->getChildByName("x")->getScene(), nullptr);
}

TEST_F(NodeTest, ConvertsBetweenWorldAndNodeSpace) {
    // Expected world points are worked out by hand. Anchor centre: 100+10-20 = 90 and 50+10-10 =
    // 50. Scaled about anchor: the corner (40, 20) lies (20, 10) from the anchor, doubled to (40,
    // 20), which gives (140, 70). Rotated about anchor: (40, 10) lies (20, 0) from the anchor, and
    // 90 degrees clockwise turns that into (0, -20), which gives (100, 30).
    struct Case {
        const char* name;
        Vec2 position;
        Vec2 anchor;
        bool ignoreAnchor;
        float scaleX, scaleY;
        float rotation;
        Vec2 local;
        Vec2 world;
    };
    // Parent at (100, 50); child 40x20.
    const Case kCases[] = {
        {"plain", {10, 10}, {0, 0}, false, 1, 1, 0, {0, 0}, {110, 60}},
        {"anchor centre", {10, 10}, {0.5f, 0.5f}, false, 1, 1, 0, {0, 0}, {90, 50}},
        {"anchor ignored", {10, 10}, {0.5f, 0.5f}, true, 1, 1, 0, {0, 0}, {110, 60}},
        {"scaled about anchor", {0, 0}, {0.5f, 0.5f}, false, 2, 2, 0, {40, 20}, {140, 70}},
        {"mirrored", {0, 0}, {0, 0}, false, -1, 1, 0, {40, 0}, {60, 50}},
        {"rotated clockwise", {0, 0}, {0, 0}, false, 1, 1, 90, {10, 0}, {100, 40}},
        {"rotated about anchor", {0, 0}, {0.5f, 0.5f}, false, 1, 1, 90, {40, 10}, {100, 30}},
    };
    // Each case on a fresh node, then all of them in turn on one node, which must follow every change.
    Node* reused = Node::create();
    reused->setContentSize({40, 20});
    for (bool fresh : {true, false}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + (fresh ? ", fresh node" : ", one node changed in turn"));
            Node* parent = Node::create();
            parent->setPosition(100, 50);
            Node* child = fresh ? Node::create() : reused;
            child->setContentSize({40, 20});
            // Every property is set in each round, defaults included, since the reused node still
            // carries the values of the case before.
            child->setAnchorPoint(c.anchor);
            child->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
            child->setPosition(c.position);
            child->setScale(c.scaleX, c.scaleY);
            child->setRotation(c.rotation);
            // The reused node still hangs under the parent of the previous round, and addChild
            // refuses a node that has one.
            child->removeFromParent();
            parent->addChild(child);
            // Both directions are checked on the same pair of points, so the two conversions must
            // be inverses of each other.
            EXPECT_TRUE(child->convertToWorldSpace(c.local).fuzzyEquals(c.world, 1e-3f));
            EXPECT_TRUE(child->convertToNodeSpace(c.world).fuzzyEquals(c.local, 1e-3f));
        }
    }
}

TEST_F(NodeTest, TransformFollowsAContentSizeThatChangesWithoutASetter) {
    // Like a label whose text measures anew: the size is computed, no setter runs.
    class Measured : public Node {
    public:
        engine::Size size{40, 20};
        [[nodiscard]] const engine::Size& getContentSize() const override { return size; }
    };
    engine::RefPtr<Measured> node(new Measured());
    // Construction gave one reference and the RefPtr took a second; dropping the first leaves the
    // RefPtr as sole owner.
    node->release();
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 100);
    EXPECT_TRUE(node->convertToWorldSpace({0, 0}).fuzzyEquals({80, 90}, 1e-4f));
    // The anchor offset is half the size, so it goes from (20, 10) to (5, 5) and the origin moves
    // from (80, 90) to (95, 95). The node has to ask getContentSize again instead of relying on a
    // setter to mark the transform stale.
    node->size = {10, 10};
    EXPECT_TRUE(node->convertToWorldSpace({0, 0}).fuzzyEquals({95, 95}, 1e-4f));
}

// The box includes the node's scale: 40x20 at 0.5 is 20x10, and half of that off the position
// gives the corner (90, 95). The AR conversion measures from the anchor point, so zero maps to the
// position itself.
TEST_F(NodeTest, BoundingBoxIsInTheParentsSpace) {
    Node* node = Node::create();
    node->setContentSize({40, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(100, 100);
    node->setScale(0.5f);
    EXPECT_EQ(node->getBoundingBox(), engine::Rect(90, 95, 20, 10));
    EXPECT_TRUE(node->convertToWorldSpaceAR(Vec2::zero()).fuzzyEquals({100, 100}, 1e-4f));
}

// Displayed opacity is own times parent's displayed over 255, and own opacity is never
// overwritten: 128 under 128 shows as 64. The product is pushed down when a parent's opacity or
// cascade flag changes, not when a child is added, which is why the late child first shows 255.
TEST_F(NodeTest, CascadingOpacityReachesChildrenPresentWhenSet) {
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    Node* early = Node::create();
    parent->addChild(early);
    early->setOpacity(128);

    parent->setOpacity(0);
    EXPECT_EQ(early->getDisplayedOpacity(), 0);
    EXPECT_EQ(early->getOpacity(), 128);

    // A child added after the parent went transparent draws from its own opacity.
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 255);

    parent->setOpacity(128);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);
    EXPECT_EQ(early->getDisplayedOpacity(), 64);

    // Grandchildren follow only through cascading parents.
    Node* grandchild = Node::create();
    late->addChild(grandchild);
    parent->setOpacity(100);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);
    late->setCascadeOpacityEnabled(true);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 100);

    // Switching the cascade off gives the children back their own values, 128 and 255.
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(early->getDisplayedOpacity(), 128);
    EXPECT_EQ(late->getDisplayedOpacity(), 255);
}

// Channels multiply separately as child times parent over 255: (128, 255, 255) under (255, 0, 128)
// gives (128, 0, 128). Setting the child's colour later must still take in the parent's.
TEST_F(NodeTest, CascadingColourMultiplies) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 0, 128));
    child->setColor({128, 255, 255});
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(128, 0, 128));
}

} // namespace
