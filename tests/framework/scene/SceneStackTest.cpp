/*
 * Follows a page from the moment it is left, when its SceneState goes onto a SceneStack, to the
 * moment a popped state builds it again. Page writes its number into the state in getState and
 * reads it back in init, so a rebuilt page can be told from a new one. The tests change scenes
 * through the push and replace helpers, let settle() play out the transition, and then look at the
 * running scene and the global stack. That stack and Page's static members outlive a test, so
 * SetUp and TearDown bring them back to a known start.
 */
#include "framework/scene/SceneStack.h"

#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionScene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"

#include "framework/scene/SceneState.h"
#include "framework/scene/StatefulScene.h"
#include "framework/scene/TransitionCustom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tessera::SceneStack;
using tessera::SceneState;

/// Something a scene keeps in its state; counts how many live.
class Keepsake : public engine::Ref {
public:
    Keepsake() { ++s_alive; }
    ~Keepsake() override { --s_alive; }
    static inline int s_alive = 0;
};

/// A page that keeps its number in its state and reads it back when restored.
class Page : public tessera::StatefulScene {
public:
    Page() = default;
    using tessera::StatefulScene::init;
    bool init(SceneState* state) override {
        // The flag works once: it is cleared as it is used, so one init fails and the page made
        // after it succeeds again.
        if (s_failNext) {
            s_failNext = false;
            return false;
        }
        if (!StatefulScene::init(state)) {
            return false;
        }
        // Not retained; it serves to compare addresses and may point to a released state later on.
        restoredFrom = state;
        // A null state means a new page, which takes the next number. A saved state supplies its
        // own, or -1 if the entry is absent.
        number = state != nullptr ? state->data.value("number", -1) : s_nextNumber++;
        return true;
    }
    // Sets the counter and goes through the other overload, so create<Page>(1) gives page 1 and
    // leaves 2 for the next new page.
    bool init(int givenNumber) {
        s_nextNumber = givenNumber;
        return init(static_cast<SceneState*>(nullptr));
    }
    // The state is made for the Page type, which is how restore() later knows what kind of scene
    // to build.
    SceneState* getState() override {
        SceneState* state = tessera::makeState<Page>();
        state->data["number"] = number;
        return state;
    }

    int number = -1;
    SceneState* restoredFrom = nullptr;
    static inline int s_nextNumber = 1;
    static inline bool s_failNext = false;
};

class SceneStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/"});
        Page::s_nextNumber = 1;
        Page::s_failNext = false;
    }
    void TearDown() override {
        // Empties the stack. The step that follows is needed because popped states stay alive
        // until their frame ends, and the count below would still include what they hold.
        SceneStack::globalStack.popToRoot();
        harness.step();
        engine::FileUtils::shared().setSearchPaths(m_paths);
        EXPECT_EQ(Keepsake::s_alive, 0);
    }

    /// Lets the transition run and the incoming scene take over; returns the running scene.
    engine::Scene* settle() {
        // One second is longer than the transitions these tests play.
        harness.advance(1.0f);
        return engine::Director::shared()->getRunningScene();
    }

    // Read while the fixture is constructed, before SetUp replaces the paths, so TearDown can put
    // the earlier ones back.
    std::vector<std::string> m_paths = engine::FileUtils::shared().getSearchPaths();
    engine::testing::Harness harness;
};

TEST_F(SceneStackTest, PopsInReverseOrderAndPopToRootReturnsTheBottom) {
    SceneStack stack;
    SceneState* states[3] = {new SceneState(), new SceneState(), new SceneState()};
    for (SceneState* state : states) {
        stack.push(state);
        // The stack keeps its own reference, so after this release it alone owns the state.
        state->release();
    }
    EXPECT_EQ(stack.top(), states[2]);
    EXPECT_EQ(stack.pop(), states[2]);
    EXPECT_EQ(stack.top(), states[1]);
    // The stack holds states[0] and states[1] at this point. The call returns the lower one, drops
    // the other and leaves the stack empty.
    EXPECT_EQ(stack.popToRoot(), states[0]);
    EXPECT_EQ(stack.top(), nullptr);
    EXPECT_EQ(stack.popToRoot(), nullptr);
    engine::testing::LogCapture log;
    EXPECT_EQ(stack.pop(), nullptr);
    EXPECT_TRUE(log.contains("no scene to go back to"));
}

TEST_F(SceneStackTest, StateKeepsItsObjectsWhileOnTheStackAndReleasesThemWithIt) {
    SceneState* state = new SceneState();
    state->objects.insert("puzzle", new Keepsake());
    // new and insert each took a reference; with this one given up, the keepsake lives exactly as
    // long as the state's map holds it.
    state->objects.at("puzzle")->release();
    SceneStack::globalStack.push(state);
    state->release();
    // Three frames pass, so the pool cannot be what keeps the state alive; only the stack can.
    harness.step(engine::testing::Harness::kFrame, 3);
    EXPECT_EQ(Keepsake::s_alive, 1);

    EXPECT_EQ(SceneStack::globalStack.pop(), state);
    EXPECT_EQ(Keepsake::s_alive, 1) << "still valid this frame";
    harness.step();
    EXPECT_EQ(Keepsake::s_alive, 0);
}

TEST_F(SceneStackTest, MakeStateBuildsTheSavedKindFromAPoppedStateInTheSameFrame) {
    SceneState* state = tessera::makeState<Page>();
    state->data["number"] = 7;
    SceneStack::globalStack.push(state);
    harness.step();

    SceneState* popped = SceneStack::globalStack.pop();
    // restore() has to be called in the frame of the pop, since the popped state may be gone once
    // that frame ends.
    auto* page = dynamic_cast<Page*>(popped->restore());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->number, 7);
    EXPECT_EQ(page->restoredFrom, popped);

    Page::s_failNext = true;
    EXPECT_EQ(popped->restore(), nullptr) << "a failing init gives no scene";
}

TEST_F(SceneStackTest, PushSavesTheRunningPageAndGoingBackRestoresIt) {
    harness.runScene(tessera::create<Page>(1));
    auto* second = tessera::pushSceneWithAnim<Page>("trans/home_to_settings", 2);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(SceneStack::globalStack.top(), nullptr);
    // The number belongs to the page being left, 1, and not to the new page, 2.
    EXPECT_EQ(SceneStack::globalStack.top()->data["number"], 1);
    EXPECT_EQ(settle(), second);

    SceneState* state = SceneStack::globalStack.pop();
    engine::Scene* back = state->restore();
    engine::Director::shared()->replaceScene(tessera::TransitionCustom::create(back, "trans/settings_to_home"));
    auto* page = dynamic_cast<Page*>(settle());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page, back);
    // A page built afresh would have taken 3 from the counter, so a 1 proves that the saved state
    // was used.
    EXPECT_EQ(page->number, 1);
    EXPECT_EQ(SceneStack::globalStack.top(), nullptr);
}

TEST_F(SceneStackTest, AFailedPushLeavesTheStackAndTheRunningSceneAsTheyWere) {
    auto* first = harness.runScene(tessera::create<Page>(1));
    Page::s_failNext = true;
    EXPECT_EQ(tessera::pushSceneWithAnim<Page>("trans/home_to_settings"), nullptr);
    EXPECT_EQ(SceneStack::globalStack.top(), nullptr) << "no stray state: back would rebuild the running page";
    // The new page is made before anything is saved or replaced, so a failure leaves the first
    // page running.
    EXPECT_EQ(settle(), first);
}

TEST_F(SceneStackTest, ReplacementsSaveNothing) {
    struct Case {
        const char* name;
        bool animated;
    };
    const Case cases[] = {{"with a transition", true}, {"without", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        harness.runScene(tessera::create<Page>(1));
        Page* next = c.animated ? tessera::replaceSceneWithAnim<Page>("trans/home_game")
                                : tessera::replaceSceneWithoutAnim<Page>();
        ASSERT_NE(next, nullptr);
        // Null shows that the page was newly made and not built from a state.
        EXPECT_EQ(next->restoredFrom, nullptr);
        EXPECT_EQ(SceneStack::globalStack.top(), nullptr);
        EXPECT_EQ(settle(), next);
    }
}

TEST_F(SceneStackTest, PushOverAPlainSceneSavesNothingButStillChangesScenes) {
    harness.runScene(engine::Scene::create());
    auto* page = tessera::pushSceneWithAnim<Page>("trans/fade_in");
    // A plain Scene has no getState, so there is nothing to save, yet the change itself goes
    // ahead.
    EXPECT_EQ(SceneStack::globalStack.top(), nullptr);
    EXPECT_EQ(settle(), page);
}

TEST_F(SceneStackTest, PushDuringATransitionSavesNothing) {
    harness.runScene(tessera::create<Page>(1));
    tessera::pushSceneWithAnim<Page>("trans/home_to_settings");
    harness.step();
    ASSERT_NE(dynamic_cast<engine::TransitionScene*>(engine::Director::shared()->getRunningScene()), nullptr);
    // Drops the state saved by the first push, so anything found on the stack after the second one
    // must come from that push.
    SceneStack::globalStack.popToRoot();
    ASSERT_NE(tessera::pushSceneWithAnim<Page>("trans/home_to_settings"), nullptr);
    EXPECT_EQ(SceneStack::globalStack.top(), nullptr);
    EXPECT_NE(dynamic_cast<Page*>(settle()), nullptr);
    // Input is shut off while scenes change; with one change cutting into another, it must still
    // be on at the end.
    EXPECT_TRUE(engine::Director::shared()->getEventDispatcher()->isEnabled());
}

} // namespace
