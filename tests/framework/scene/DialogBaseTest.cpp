/*
 * Shows a TestDialog on a running scene, moves a simulated clock and checks what DialogBase does:
 * enter and exit animations, touches, the back key, result reporting and the carrying of kept
 * dialogs to another scene. TestDialog reads its settings from the static s_config in makeContent,
 * so a test has to set them before it calls showDialog. From there the tests step the harness and
 * look at the dialog's parent, opacity, content position and exit count. TearDown replaces the
 * scene and expects no live TestDialog, so a test must not leave a reference behind.
 */
#include "framework/scene/DialogBase.h"

#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/KeyboardListener.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Printers.h"

#include "framework/scene/NodeTemplates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::Vec2;
using tessera::DialogBase;

// Key codes as harness.pressKey takes them. The listeners in these tests cast the engine's KeyCode
// to int, so recorded keys can be compared with these values directly.
constexpr int kBack = 6;
constexpr int kBackspace = 7;
constexpr int kSpace = 32;

/// What the next TestDialog's makeContent sets up.
struct DialogConfig {
    // SetUp puts these defaults back before each test. Within one test a changed field keeps its
    // value for later dialogs, which is why the loops set it again for each case.
    bool dismissOnBack = false;
    bool dismissOnTouchOutside = false;
    DialogBase::AnimationStyle style = DialogBase::Pop;
};

/// A 200 x 200 content node at (100, 100); counts exit animations and live dialogs.
class TestDialog : public DialogBase {
public:
    TestDialog() { ++s_alive; }
    ~TestDialog() override { --s_alive; }

    // Only fills in the members; the node is not added to the dialog here, and the first test
    // checks that it ends up as the dialog's child. With this content a tap at (150, 150) counts
    // as inside and one at (600, 600) as outside.
    void makeContent() override {
        content = Node::create();
        content->setContentSize({200, 200});
        content->setPosition(100, 100);
        dismissOnBack = s_config.dismissOnBack;
        dismissOnTouchOutside = s_config.dismissOnTouchOutside;
        animationStyle = s_config.style;
    }
    using DialogBase::showExitAnimation;
    // Counts first and then runs the base version, so the dialog still fades and leaves its scene
    // while the test can tell how often an exit was started.
    void showExitAnimation() override {
        ++exits;
        DialogBase::showExitAnimation();
    }
    [[nodiscard]] Node* getContent() const { return content; }

    int exits = 0;
    static inline DialogConfig s_config;
    static inline int s_alive = 0;
};

/// Claims every touch that lands on it, like a button; records what it hears.
Node* touchTarget(Node* parent, const Vec2& position, const Vec2& size, std::vector<std::string>& heard,
                  const std::string& name, int z = 0) {
    Node* node = Node::create();
    node->setContentSize({size.x, size.y});
    node->setPosition(position);
    parent->addChild(node, z);
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallowTouches(true);
    // The caller's vector is captured by reference, so no touch may be sent to the node once that
    // vector is gone; the name is copied.
    listener->onTouchBegan = [node, &heard, name](engine::Touch* touch, engine::Event*) {
        // In the node's own space the bounds run from 0 to its width and height, wherever the node
        // and its parents stand. Both edges count as hits.
        const Vec2 local = node->convertToNodeSpace(touch->getLocation());
        if (local.x < 0 || local.y < 0 || local.x > node->getContentSize().width ||
            local.y > node->getContentSize().height) {
            return false;
        }
        heard.push_back(name);
        return true;
    };
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return node;
}

class DialogBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestDialog::s_config = {};
        scene = harness.runScene(engine::Scene::create());
    }
    // An empty scene takes the place of the old one, and the extra step ends the frame so that
    // nodes held only by the pool are freed. Counting before that step could report dialogs that
    // are already on their way out.
    void TearDown() override {
        harness.runScene(engine::Scene::create());
        harness.step();
        EXPECT_EQ(TestDialog::s_alive, 0) << "a dialog outlived its scene";
    }

    // The step of zero seconds runs a frame without moving the clock, so a test can check the
    // state at the very start and count its later times from the show.
    TestDialog* showDialog(float delay = 0) {
        auto* dialog = tessera::show<TestDialog>(delay);
        harness.step(0);
        return dialog;
    }

    engine::testing::Harness harness;
    // Not owned here; the pointer is good for as long as this scene is the running one.
    engine::Scene* scene = nullptr;
};

TEST_F(DialogBaseTest, DefaultEnterAnimationFadesTheBackdropAndPopsTheContentAfterTheDelay) {
    engine::RefPtr<TestDialog> dialog(showDialog(0.5f));
    Node* content = dialog->getContent();
    EXPECT_EQ(content->getParent(), dialog.get());
    EXPECT_EQ(dialog->getLocalZOrder(), tessera::kDialogZOrder);

    struct Sample {
        float at;
        bool visible;
        // With the 0.5 s delay the content passes its final size on the way in: 1.15 at 0.66 s,
        // then 1.0 at 0.82 s.
        float scale;
        // The dialog's own opacity, 0 to 255. A negative value skips the check, as in the sample
        // at 0.66 s, where the backdrop is still fading in.
        int backdrop;
    };
    // Times from the show; the content's fade starts at once, its scale and the backdrop after the delay.
    const Sample samples[] = {
        {0.4f, false, 0.0f, 0}, {0.5f + 1e-3f, true, 0.2f, 1}, {0.66f, true, 1.15f, -1}, {0.82f, true, 1.0f, 102},
    };
    float now = 0;
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.at);
        // The samples hold absolute times but advance takes a span, so each round moves by the
        // difference: 0.4, then 0.101, 0.159 and 0.16 s.
        harness.advance(sample.at - now);
        now = sample.at;
        EXPECT_EQ(dialog->isVisible(), sample.visible);
        EXPECT_NEAR(content->getScale(), sample.scale, 0.02f);
        if (sample.backdrop >= 0) {
            EXPECT_NEAR(dialog->getOpacity(), sample.backdrop, 2);
        }
    }
    EXPECT_EQ(content->getOpacity(), 255);
}

// Each content rests at (100, 100) and starts one whole visible width or height away from it; with
// a width of 750 the right-hand case starts at (850, 100). The exit has to end at that same point.
TEST_F(DialogBaseTest, SlidesEnterFromTheirSideAndLeaveTowardsIt) {
    struct Case {
        const char* name;
        DialogBase::AnimationStyle style;
        Vec2 start;
    };
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    const Case cases[] = {
        {"top", DialogBase::SlideTop, {100, 100 + visible.height}},
        {"right", DialogBase::SlideRight, {100 + visible.width, 100}},
        {"bottom", DialogBase::SlideBottom, {100, 100 - visible.height}},
        {"left", DialogBase::SlideLeft, {100 - visible.width, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog::s_config.style = c.style;
        // The reference keeps the dialog, and the content it holds, readable after the exit has
        // taken it out of the scene.
        engine::RefPtr<TestDialog> dialog(showDialog());
        EXPECT_EQ(dialog->getContent()->getPosition(), c.start);
        harness.advance(0.4f);
        EXPECT_EQ(dialog->getContent()->getPosition(), Vec2(100, 100));
        dialog->dismiss();
        harness.advance(0.2f);
        EXPECT_NE(dialog->getParent(), nullptr) << "the dialog fades for 0.3 s";
        // 0.2 + 0.15 = 0.35 s since dismiss, just past the 0.3 s fade, so the two parent checks
        // enclose the moment of removal.
        harness.advance(0.15f);
        EXPECT_EQ(dialog->getParent(), nullptr);
        EXPECT_EQ(dialog->getContent()->getPosition(), c.start) << "it left towards the side it came from";
    }
}

TEST_F(DialogBaseTest, SubtleDialogIsRemovedOnTheNextFrameWithoutFading) {
    TestDialog::s_config.style = DialogBase::Subtle;
    engine::RefPtr<TestDialog> dialog(showDialog());
    harness.advance(0.5f);
    dialog->dismiss();
    // dismiss must not detach the dialog inside the call, even with no animation to wait for; the
    // removal comes with the following frame.
    EXPECT_EQ(dialog->getParent(), scene);
    harness.step();
    EXPECT_EQ(dialog->getParent(), nullptr);
    // Still the full backdrop value, which shows that no fade-out ran before the removal.
    EXPECT_EQ(dialog->getOpacity(), 102);
}

TEST_F(DialogBaseTest, DismissPlaysTheExitOnceAndBlocksTheControlsMeanwhile) {
    engine::RefPtr<TestDialog> dialog(showDialog());
    harness.advance(0.5f);
    std::vector<std::string> heard;
    touchTarget(dialog->getContent(), {0, 0}, {200, 200}, heard, "button");
    // This tap proves that the button works while the dialog is open. Without it, the silence
    // after dismiss could also come from a misplaced target.
    harness.tap({150, 150});
    EXPECT_EQ(heard, std::vector<std::string>{"button"});

    dialog->dismiss();
    // A second dismiss during the exit must not start another animation; the exit count stays at
    // 1.
    dialog->dismiss();
    EXPECT_EQ(dialog->exits, 1);
    // 0.1 s into the 0.3 s fade the dialog is still on the scene, so it is the closing state that
    // blocks the button and not its absence.
    harness.advance(0.1f);
    harness.tap({150, 150});
    EXPECT_EQ(heard.size(), 1u) << "a closing dialog's controls hear nothing";
    harness.advance(0.3f);
    EXPECT_EQ(dialog->getParent(), nullptr);
}

TEST_F(DialogBaseTest, TouchesThatReachTheDialogGoNoFurther) {
    std::vector<std::string> heard;
    // Covers a 750 x 1334 area beneath the dialogs, so a touch that a dialog lets through would
    // leave "scene" in the list.
    touchTarget(scene, {0, 0}, {750, 1334}, heard, "scene");
    struct Case {
        const char* name;
        bool outsideCloses;
        Vec2 touch;
        bool closes;
    };
    const Case cases[] = {
        {"outside, closing on outside touches", true, {600, 600}, true},
        {"inside the content", true, {150, 150}, false},
        {"outside, not set to close", false, {600, 600}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestDialog::s_config.dismissOnTouchOutside = c.outsideCloses;
        engine::RefPtr<TestDialog> dialog(showDialog());
        // Gives the enter animation time to end before the tap.
        harness.advance(0.4f);
        harness.tap(c.touch);
        EXPECT_EQ(dialog->exits, c.closes ? 1 : 0);
        EXPECT_TRUE(heard.empty()) << "the scene under the dialog heard a touch";
        // Taken out by hand without waiting for a fade, so that the next case meets only its own
        // dialog.
        dialog->removeFromParent();
    }
}

TEST_F(DialogBaseTest, BackKeyGoesToTheTopDialogOnly) {
    std::vector<int> sceneKeys;
    engine::KeyboardListener* listener = engine::KeyboardListener::create();
    listener->onKeyReleased = [&](engine::KeyCode code, engine::Event*) { sceneKeys.push_back(static_cast<int>(code)); };
    engine::Director::shared()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);

    struct Case {
        const char* name;
        bool dismissOnBack;
        int key;
        bool closes;
    };
    const Case cases[] = {
        {"back closes", true, kBack, true},
        {"backspace closes", true, kBackspace, true},
        {"another key is swallowed", true, kSpace, false},
        {"back is swallowed when not set", false, kBack, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lower dialog is set to close on back in all four cases. If the top one let a key
        // through, the lower one's exit count would show it.
        TestDialog::s_config.dismissOnBack = true;
        engine::RefPtr<TestDialog> below(showDialog());
        TestDialog::s_config.dismissOnBack = c.dismissOnBack;
        engine::RefPtr<TestDialog> top(showDialog());
        harness.advance(0.4f);
        // Press and release both come after the dialogs have opened. A release alone would not do:
        // when the press came before the dialog, the release belongs to the scene.
        harness.pressKey(c.key);
        harness.releaseKey(c.key);
        EXPECT_EQ(top->exits, c.closes ? 1 : 0);
        EXPECT_EQ(below->exits, 0);
        EXPECT_TRUE(sceneKeys.empty());
        top->removeFromParent();
        below->removeFromParent();
    }
}

TEST_F(DialogBaseTest, ReleaseOfAKeyPressedBeforeTheDialogOpenedReachesTheScene) {
    std::vector<int> sceneKeys;
    engine::KeyboardListener* listener = engine::KeyboardListener::create();
    listener->onKeyReleased = [&](engine::KeyCode code, engine::Event*) { sceneKeys.push_back(static_cast<int>(code)); };
    engine::Director::shared()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);

    // The order is the point here: the key goes down before the dialog exists and comes up after
    // it has opened. The dialog must not close on a release whose press it never saw.
    harness.pressKey(kBack);
    TestDialog::s_config.dismissOnBack = true;
    engine::RefPtr<TestDialog> dialog(showDialog());
    harness.releaseKey(kBack);
    EXPECT_EQ(sceneKeys, std::vector<int>{kBack});
    EXPECT_EQ(dialog->exits, 0);
}

TEST_F(DialogBaseTest, OnlyTheFirstResultIsReportedEvenWhenItComesAfterDismiss) {
    std::vector<int> results;
    engine::RefPtr<TestDialog> dialog(showDialog());
    dialog->notifyCallback(9); // no callback yet: nothing is reported
    // The 9 sent before this line is lost but does not use up the single report, so the 1 sent
    // later still arrives.
    dialog->setCallback([&](int code) { results.push_back(code); });
    dialog->dismiss();
    // The dialog is closing by now, and its first result is still passed on; the 2 that follows is
    // dropped.
    dialog->notifyCallback(1);
    dialog->notifyCallback(2);
    EXPECT_EQ(results, std::vector<int>{1});
}

TEST_F(DialogBaseTest, KeptDialogsMoveOnceAndKeepTheirPlaceOnScreen) {
    engine::RefPtr<TestDialog> first(showDialog());
    engine::RefPtr<TestDialog> second(showDialog());
    engine::RefPtr<TestDialog> stays(showDialog());
    first->setPosition(10, 20);
    first->setKeepDuringTransition();
    // Marking a dialog twice must not list it twice, or the move to the next scene would handle it
    // two times.
    first->setKeepDuringTransition();
    second->setKeepDuringTransition();

    engine::RefPtr<engine::Scene> next(engine::Scene::create());
    next->setPosition(5, 5);
    DialogBase::transit2NewSceneIfAny(next.get());
    EXPECT_EQ(first->getParent(), next.get());
    EXPECT_EQ(second->getParent(), next.get());
    EXPECT_EQ(stays->getParent(), scene);
    // The dialog stood at (10, 20) and its new scene stands at (5, 5), so its place inside that
    // scene becomes (10 - 5, 20 - 5) = (5, 15).
    EXPECT_EQ(first->getPosition(), Vec2(5, 15)) << "same place on screen";

    engine::RefPtr<engine::Scene> after(engine::Scene::create());
    // The mark lasts for one move. Nothing travels here because the first move took both dialogs
    // out of their scene, so a dialog has to be marked anew before each change.
    DialogBase::transit2NewSceneIfAny(after.get());
    EXPECT_EQ(after->getChildrenCount(), 0u) << "leaving the scene took them off the list";
    second->setKeepDuringTransition();
    DialogBase::transit2NewSceneIfAny(after.get());
    EXPECT_EQ(second->getParent(), after.get()) << "kept again, carried again";
    next->removeAllChildren();
    after->removeAllChildren();
}

TEST_F(DialogBaseTest, ADestroyedKeptDialogIsForgotten) {
    {
        // create leaves the dialog without a parent and the test takes no reference, so it dies at
        // the end of the frame while still marked as kept.
        auto* dialog = tessera::create<TestDialog>();
        dialog->setKeepDuringTransition();
    }
    harness.step();
    EXPECT_EQ(TestDialog::s_alive, 0);
    engine::Scene* next = engine::Scene::create();
    // The list must have lost its entry by now; a pointer left in it would lead to a destroyed
    // dialog.
    DialogBase::transit2NewSceneIfAny(next);
    EXPECT_EQ(next->getChildrenCount(), 0u);
}

} // namespace
