/*
 * Checks which listeners hear an event, in what order, and what stops it from going further. The
 * harness runs a scene and feeds it touches and key presses, while listeners append "name:phase"
 * lines to a log that is compared whole. Listeners tied to nodes are visited from the topmost
 * drawn node down, so the tests build small trees and read the order from the log. Further tests
 * change the tree or the listeners between or during events, and cover custom events and the
 * dispatcher's on/off switch.
 */
#include "engine/base/RefPtr.h"
#include "engine/event/CustomListener.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/KeyboardListener.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Printers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class EventDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override { scene = harness.runScene(Scene::create()); }

    EventDispatcher* dispatcher() { return Director::shared()->getEventDispatcher(); }

    /// A node-bound listener that logs "name:phase" and claims when `claim` is set.
    TouchListener* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        TouchListener* listener = TouchListener::create();
        listener->setSwallowTouches(swallow);
        // The name and the claim are captured by value because the callbacks outlive this call;
        // the log is reached through the fixture.
        listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        // With no node the listener comes back unregistered, and the caller has to add it, as the
        // fixed priority test does.
        if (node != nullptr) {
            dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        }
        return listener;
    }

    Node* child(Node* parent, int z = 0) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }

    std::vector<std::string> log;
    // Declared after log, so it is destroyed first, while the log that listeners write to still
    // exists.
    engine::testing::Harness harness;
    Scene* scene = nullptr;
};

TEST_F(EventDispatcherTest, TopmostListenerFirstAndSwallowStopsTheRest) {
    struct Case {
        const char* name;
        bool claimTop, swallowTop;
        std::vector<std::string> expected;
    };
    // A listener gets the end of a touch only if it claimed the start. Swallowing counts only with
    // a claim: in the last row top declines, so its swallow flag does nothing and bottom hears the
    // touch.
    const Case kCases[] = {
        {"claimed and swallowed", true, true, {"top:began", "top:ended"}},
        {"claimed, not swallowed", true, false, {"top:began", "bottom:began", "top:ended", "bottom:ended"}},
        {"declined passes on", false, true, {"top:began", "bottom:began", "bottom:ended"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Both nodes have z 0, so the one added later is drawn on top and asked first.
        Node* bottom = child(scene);
        Node* top = child(scene);
        listen(bottom, "bottom", true, true);
        listen(top, "top", c.claimTop, c.swallowTop);
        harness.tap({10, 10});
        EXPECT_EQ(log, c.expected);
        // Takes this case's listeners out of play before the next case adds its own pair.
        bottom->removeFromParent();
        top->removeFromParent();
    }
}

TEST_F(EventDispatcherTest, OrderFollowsDrawingOrderReversed) {
    Node* parent = child(scene);
    Node* behind = child(parent, -1);
    Node* front = child(parent, 1);
    Node* later = child(scene);
    Node* lifted = child(behind);
    // Its parent is drawn behind everything else, yet a global z of 10 puts this node above all
    // those left at 0.
    lifted->setGlobalZOrder(10);
    for (auto [node, name] : {std::pair{parent, "parent"}, {behind, "behind"}, {front, "front"}, {later, "later"},
                              {lifted, "lifted"}}) {
        // All of them decline, so one touch passes through the whole list and the log shows the
        // complete order.
        listen(node, name, false, false);
    }
    TouchListener* first = listen(nullptr, "fixed-1", false, false);
    // Negative fixed priorities come before the listeners tied to nodes, and positive ones after
    // them.
    dispatcher()->addEventListenerWithFixedPriority(first, -1);
    TouchListener* last = listen(nullptr, "fixed+1", false, false);
    dispatcher()->addEventListenerWithFixedPriority(last, 1);
    harness.touchDown({0, 0});
    // Drawing runs behind, parent, front, later, lifted, since a child with negative z is drawn
    // before its parent. Touches take that backwards, between the two fixed listeners.
    EXPECT_EQ(log, (std::vector<std::string>{"fixed-1:began", "lifted:began", "later:began", "front:began",
                                             "parent:began", "behind:began", "fixed+1:began"}));
}

// The order is kept between events; every change that can move a listener's node must be seen by the next touch.
TEST_F(EventDispatcherTest, OrderFollowsTreeChangesMadeBetweenTouches) {
    struct World {
        Scene* scene;
        Node* a;
        Node* b;
        Node* holder; // not in the scene yet; its child "c" listens
        ClippingNode* clip; // no stencil yet; holds "a"
    };
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table capture nothing and reach the
        // nodes through World.
        void (*change)(World&);
        std::vector<std::string> expected;
        bool aAboveB = false; // by global z, before the change
    };
    // At the start "a" sits under the clip, the scene's first child, and "b" is the scene's second
    // child, so "b" is heard first. Raising the clip or "a", or adding the clip again after "b",
    // puts "a" on top. Moving "b" to z -1 under the clip draws it before "a". The holder enters as
    // the last child, so "c" comes first.
    const Case kCases[] = {
        {"nothing changed", [](World&) {}, {"b:began", "a:began"}},
        {"local z raised", [](World& w) { w.clip->setLocalZOrder(1); }, {"a:began", "b:began"}},
        {"global z raised", [](World& w) { w.a->setGlobalZOrder(1); }, {"a:began", "b:began"}},
        {"re-added last",
         [](World& w) {
             w.clip->removeFromParentAndCleanup(false);
             w.scene->addChild(w.clip);
         },
         {"a:began", "b:began"}},
        {"moved behind a's parent",
         [](World& w) {
             w.b->removeFromParentAndCleanup(false);
             w.clip->addChild(w.b, -1);
         },
         {"a:began", "b:began"}},
        {"subtree entered", [](World& w) { w.scene->addChild(w.holder); },
         {"c:began", "b:began", "a:began"}},
        {"clipping group made", [](World& w) { w.clip->setStencil(Node::create()); }, {"b:began", "a:began"}, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        World w{};
        w.scene = scene;
        w.clip = ClippingNode::create();
        // The case that adds the clip again first takes it out of the tree; this reference keeps
        // it alive in between.
        engine::RefPtr<Node> keepClip(w.clip);
        scene->addChild(w.clip);
        w.a = child(w.clip);
        w.b = child(scene);
        engine::RefPtr<Node> keepB(w.b); // the moves below take it out of the tree for a moment
        w.holder = Node::create();
        // In most cases the holder never gets a parent, so this reference is what keeps it and its
        // child alive.
        engine::RefPtr<Node> keepHolder(w.holder);
        listen(w.a, "a", false, false);
        listen(w.b, "b", false, false);
        listen(child(w.holder), "c", false, false);
        // Used by the clipping case: with global z 2 against 1, "a" starts above "b". Once the
        // clip has a stencil its content is ordered as one group at the clip's own z of 0, so "b"
        // with 1 comes first.
        if (c.aAboveB) {
            w.a->setGlobalZOrder(2);
            w.b->setGlobalZOrder(1);
        }
        // Makes the dispatcher work out its order before the change. Without this first tap a
        // stale order could not show up.
        harness.tap({0, 0});
        log.clear();
        c.change(w);
        harness.touchDown({0, 0});
        EXPECT_EQ(log, c.expected);
        // Ends the touch so that the next case starts with none in flight.
        harness.touchUp({0, 0});
        log.clear();
        scene->removeAllChildren();
        w.holder->removeFromParent();
        // The listener belongs to the holder's child, so the removal has to include children. The
        // holder may never have been in the scene, where clearing the children would have reached
        // it.
        dispatcher()->removeEventListenersForTarget(w.holder, true);
    }
}

TEST_F(EventDispatcherTest, ClaimedTouchGetsMovesWithLocations) {
    Node* node = child(scene);
    std::vector<Vec2> deltas;
    Vec2 start;
    TouchListener* listener = TouchListener::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchMoved = [&](Touch* touch, Event*) {
        deltas.push_back(touch->getDelta());
        start = touch->getStartLocation();
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    // The path is 60 units long and split into 3 moves of 20. The second move turns the corner: 10
    // to the right, then 10 along the other axis, which gives the delta (10, 10).
    harness.drag({{0, 0}, {30, 0}, {30, 30}}, 3);
    EXPECT_EQ(deltas, (std::vector<Vec2>{{20, 0}, {10, 10}, {0, 20}}));
    EXPECT_EQ(start, Vec2(0, 0));
}

TEST_F(EventDispatcherTest, ListenersOfNodesNotRunningHearNothing) {
    Node* detached = Node::create();
    Node* holder = child(scene);
    listen(detached, "detached", true, true);
    listen(holder, "holder", true, true);
    harness.tap({0, 0});
    // The detached listener would have claimed and swallowed the touch, so the holder's lines show
    // that it was passed over.
    EXPECT_EQ(log, (std::vector<std::string>{"holder:began", "holder:ended"}));

    log.clear();
    // Removing a target's listeners leaves its children's alone.
    Node* inner = child(holder);
    listen(inner, "inner", false, false);
    dispatcher()->removeEventListenersForTarget(holder);
    harness.tap({0, 0});
    // Only "began" appears because inner declines, and the holder's own listener is gone.
    EXPECT_EQ(log, (std::vector<std::string>{"inner:began"}));
}

TEST_F(EventDispatcherTest, ChangesDuringDispatchApplyFromTheNextEvent) {
    Node* top = child(scene);
    // With z -1 this node's turn comes after the adder's. The log shows that a listener removed
    // during a dispatch is skipped at once, while one added during it waits for the next touch.
    Node* bottom = child(scene, -1);
    TouchListener* bottomListener = listen(bottom, "bottom", false, false);
    TouchListener* adder = TouchListener::create();
    adder->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("adder:began");
        // A node added on top during the dispatch; the bottom one removed.
        listen(child(scene, 5), "added", false, false);
        dispatcher()->removeEventListener(bottomListener);
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(adder, top);
    harness.touchDown({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"adder:began"}));
    harness.touchUp({0, 0});
    log.clear();
    // Left in place, the adder would put another node into the scene on the next touch.
    dispatcher()->removeEventListener(adder);
    harness.touchDown({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"added:began"}));
}

TEST_F(EventDispatcherTest, KeyboardStopPropagation) {
    std::vector<std::string> keys;
    auto keyListener = [&](Node* node, const std::string& name, bool stop) {
        KeyboardListener* listener = KeyboardListener::create();
        // The name and the stop flag are copied because the callback outlives the helper's
        // parameters; keys belongs to the test body and lasts through the key press.
        listener->onKeyReleased = [&keys, name, stop](KeyCode code, Event* event) {
            keys.push_back(name + ":" + std::to_string(static_cast<int>(code)));
            if (stop) {
                event->stopPropagation();
            }
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    };
    keyListener(child(scene), "bottom", false);
    keyListener(child(scene), "dialog", true);
    harness.pressBack();
    // The dialog was added last, so it hears the key first and stops it there. The back press
    // arrives as code 6, the value of KeyCode::Escape pinned below.
    EXPECT_EQ(keys, std::vector<std::string>{"dialog:6"});
    EXPECT_EQ(static_cast<int>(KeyCode::Escape), 6);
    EXPECT_EQ(static_cast<int>(KeyCode::Backspace), 7);
}

TEST_F(EventDispatcherTest, CustomEventDataLivesForTheDispatch) {
    std::vector<std::string> seen;
    CustomListener* listener = dispatcher()->addCustomEventListener("ImagePickerEvent", [&](EventCustom* event) {
        // The event carries a bare pointer to the sender's local string, so the text is copied
        // here, while the dispatch is still running.
        seen.push_back(*static_cast<std::string*>(event->getUserData()));
    });
    ASSERT_NE(listener, nullptr);
    dispatcher()->addCustomEventListener("ImageSaveEvent", [&](EventCustom*) { seen.push_back("save"); });
    {
        std::string path = "/tmp/picked.png";
        dispatcher()->dispatchCustomEvent("ImagePickerEvent", &path);
    }
    EXPECT_EQ(seen, std::vector<std::string>{"/tmp/picked.png"});
    dispatcher()->removeCustomEventListeners("ImagePickerEvent");
    std::string again = "again";
    dispatcher()->dispatchCustomEvent("ImagePickerEvent", &again);
    EXPECT_EQ(seen.size(), 1u);
    // An empty event name is refused with a null listener.
    EXPECT_EQ(dispatcher()->addCustomEventListener("", [](EventCustom*) {}), nullptr);
}

TEST_F(EventDispatcherTest, DisabledDispatcherDropsInputAndCancelsTouchesInFlight) {
    listen(child(scene), "node", true, true);
    harness.touchDown({0, 0});
    // Switching off cancels the touch already held, so the touch-up, the tap and the back press
    // that follow add nothing to the log.
    dispatcher()->setEnabled(false);
    harness.touchUp({0, 0});
    harness.tap({0, 0});
    harness.pressBack();
    EXPECT_EQ(log, (std::vector<std::string>{"node:began", "node:cancelled"}));
    dispatcher()->setEnabled(true);
    harness.tap({0, 0});
    // The two earlier lines plus a new "began" and "ended" show that input works again after
    // switching back on.
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(EventDispatcherTest, TapNodeHitsItsCentreInWorldSpace) {
    Node* holder = child(scene);
    holder->setPosition(100, 200);
    Node* button = child(holder);
    button->setContentSize({40, 20});
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(10, 10);
    Vec2 at;
    TouchListener* listener = TouchListener::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        at = touch->getLocation();
        return false;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
    harness.tapNode(button);
    // With the anchor in the middle, the button's position is its centre: 100 + 10 and 200 + 10.
    // An anchor at the corner would put the centre at (130, 220).
    EXPECT_EQ(at, Vec2(110, 210));
}

} // namespace
