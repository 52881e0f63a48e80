/*
 * Puts a ShallowTouches blocker over a clickable button and a key listener, then sends taps and
 * key presses through the harness. What gets past the blocker shows up in the click and key
 * counters, and what it catches shows up through its end callback. The blocker is made last, after
 * the button and the listener it has to shield.
 */
#include "framework/widgets/ShallowTouches.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/KeyboardListener.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Widget.h"

#include "framework/scene/NodeTemplates.h"

#include <gtest/gtest.h>

namespace {

/// A scene with a button under the blocker and a back-key counter at the scene's own level.
class ShallowTouchesTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = harness.runScene(engine::Scene::create());
        button = engine::ui::Widget::create();
        button->setContentSize({100, 100});
        button->setPosition(200, 200);
        button->setTouchEnabled(true);
        button->addClickEventListener([this](engine::Ref*) { ++clicks; });
        scene->addChild(button);

        auto* keys = engine::KeyboardListener::create();
        // Counts per key code, so a case can look at its own key without seeing others.
        keys->onKeyReleased = [this](engine::KeyCode code, engine::Event*) { ++released[static_cast<int>(code)]; };
        scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);

        blocker = tessera::make<tessera::ShallowTouches>(scene);
        ASSERT_NE(blocker, nullptr);
    }

    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
    engine::ui::Widget* button = nullptr;
    tessera::ShallowTouches* blocker = nullptr;
    int clicks = 0;
    std::map<int, int> released;
};

TEST_F(ShallowTouchesTest, SwallowsTouchesUntilRemoved) {
    int ended = 0;
    // The callback refers to a local, which is fine here because the blocker is removed before the
    // test returns.
    blocker->touchEndCallback = [&] { ++ended; };
    harness.tap({200, 200});
    // This point is far from the button, so the second count shows that touches are caught across
    // the screen and not just over widgets.
    harness.tap({600, 1000});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ended, 2);

    blocker->removeFromParent();
    harness.tap({200, 200});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ended, 2);
}

TEST_F(ShallowTouchesTest, BlocksBackAndBackspaceWhileSet) {
    struct Case {
        const char* name;
        bool block;
        int key;
        int reached;
    };
    // Each row gives the flag, the key code and how many releases should reach the scene's
    // listener. The last two rows prove that clearing the flag takes effect on a blocker already
    // in place.
    const Case kCases[] = {
        {"back blocked", true, 6, 0},
        {"backspace blocked", true, 7, 0},
        {"other keys pass", true, 30, 1},
        {"back passes once cleared", false, 6, 1},
        {"backspace passes once cleared", false, 7, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        released.clear();
        blocker->blockBackKeys = c.block;
        harness.pressKey(c.key);
        harness.releaseKey(c.key);
        // Indexing the map creates a zero entry for a key that never arrived, so a blocked key
        // compares equal to 0.
        EXPECT_EQ(released[c.key], c.reached);
    }
}

TEST_F(ShallowTouchesTest, ACallbackMayRemoveTheBlocker) {
    // The blocker leaves the scene while its own callback is running. It must survive until that
    // call returns, and the tap in progress must still not reach the button. The lambda captures
    // the fixture, and nothing uses the blocker pointer after the first tap.
    blocker->touchEndCallback = [this] { blocker->removeFromParent(); };
    harness.tap({200, 200});
    EXPECT_EQ(clicks, 0);
    harness.tap({200, 200});
    EXPECT_EQ(clicks, 1);
}

} // namespace
