/*
 * Shows and dismisses the loading overlay and checks that there is only one at a time, how it
 * fades, how its spinner turns and that it keeps input from the scene beneath. The static show()
 * and dismiss() find the overlay as a tagged child of the running scene, so the tests look there
 * for the result. Fades and rotation run on the harness clock, which the tests advance by exact
 * times.
 */
#include "shell/LoadingLayer.h"

#include "DialogFixture.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/KeyboardListener.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/testing/Printers.h"

#include "framework/widgets/LoadingLayer.h"

namespace {

using engine::testing::Harness;

class LoadingLayerTest : public shelltest::DialogTest {
protected:
    // Counts the direct children of the scene, and an overlay that is still fading out counts too
    // until it is removed.
    int overlays() const {
        int count = 0;
        for (engine::Node* child : scene->getChildren()) {
            count += dynamic_cast<LoadingLayer*>(child) != nullptr ? 1 : 0;
        }
        return count;
    }
};

TEST_F(LoadingLayerTest, ShowingTwiceGivesOneOverlayThatOneDismissRemoves) {
    LoadingLayer* first = LoadingLayer::show();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LoadingLayer::show(), first);
    EXPECT_EQ(overlays(), 1);
    EXPECT_EQ(first->getParent(), scene);
    EXPECT_EQ(first->getTag(), 999);
    EXPECT_EQ(first->getLocalZOrder(), 1001);
    EXPECT_EQ(first->getContentSize(), engine::Director::shared()->getVisibleSize());
    EXPECT_EQ(dynamic_cast<tessera::exp::LoadingLayer*>(static_cast<engine::Node*>(first)), nullptr)
        << "the game's overlay is not the framework's";

    LoadingLayer::dismiss();
    // The extra frame gives the removal that follows the fade its turn.
    harness.advance(LoadingLayer::kFadeSeconds + Harness::kFrame);
    EXPECT_EQ(overlays(), 0);
}

TEST_F(LoadingLayerTest, DismissWithoutAnOverlayDoesNothing) {
    engine::Node* other = engine::Node::create();
    // The tag is one below the overlay's 999, so a dismiss that took a wrong child would show
    // here.
    scene->addChild(other, 0, 998);
    LoadingLayer::dismiss();
    harness.advance(1);
    EXPECT_EQ(other->getParent(), scene);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(LoadingLayerTest, ShowingDuringTheFadeOutMakesANewOverlay) {
    LoadingLayer* first = LoadingLayer::show();
    LoadingLayer::dismiss();
    LoadingLayer* second = LoadingLayer::show();
    // The first overlay is on its way out, so handing it back would leave the caller with a layer
    // that soon vanishes.
    EXPECT_NE(second, first);
    harness.advance(1);
    EXPECT_EQ(overlays(), 1);
    EXPECT_EQ(scene->getChildByTag(LoadingLayer::kTag), second);
}

TEST_F(LoadingLayerTest, FadesInToItsDimAndOutAgain) {
    LoadingLayer* layer = LoadingLayer::show();
    EXPECT_EQ(layer->getOpacity(), 0);
    harness.advance(0.1f);
    // The fade goes from 0 to 102 in 0.2 seconds, so halfway it stands at 51. The tolerance allows
    // for the rounding to whole frames.
    EXPECT_NEAR(layer->getOpacity(), 51, 2);
    harness.advance(0.1f);
    EXPECT_EQ(layer->getOpacity(), 102);
    ASSERT_NE(layer->getSpinner(), nullptr);
    // This is the spinner's own opacity. The displayed one, read further down, also takes in the
    // opacity of the layer.
    EXPECT_EQ(layer->getSpinner()->getOpacity(), 255) << "the spinner is not dimmed";

    // Keeps the layer alive past its removal, so that its parent can still be read.
    engine::RefPtr<LoadingLayer> held(layer);
    LoadingLayer::dismiss();
    harness.advance(0.1f);
    EXPECT_NEAR(layer->getOpacity(), 51, 2);
    EXPECT_LT(layer->getSpinner()->getDisplayedOpacity(), 255) << "the spinner fades with the layer";
    harness.advance(0.1f + Harness::kFrame);
    EXPECT_EQ(held->getParent(), nullptr);
}

TEST_F(LoadingLayerTest, TheSpinnerTurnsHalfARoundEveryOneAndAHalfSeconds) {
    LoadingLayer* layer = LoadingLayer::show();
    engine::Node* spinner = layer->getSpinner();
    ASSERT_NE(spinner, nullptr);
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    EXPECT_EQ(spinner->getPosition(), engine::Vec2(visible.width / 2, visible.height / 2));
    harness.advance(0.75f);
    // 180 degrees in 1.5 seconds make 120 a second: 90 after 0.75 seconds and 360 after 3. The
    // angle goes on growing and is not wrapped to zero after a full turn.
    EXPECT_NEAR(spinner->getRotation(), 90, 0.5f);
    harness.advance(0.75f);
    EXPECT_NEAR(spinner->getRotation(), 180, 0.5f);
    harness.advance(1.5f);
    EXPECT_NEAR(spinner->getRotation(), 360, 0.5f);
}

TEST_F(LoadingLayerTest, TapsAndTheBackKeyReachNothingBeneath) {
    int touches = 0;
    int keys = 0;
    engine::TouchListener* touch = engine::TouchListener::create();
    touch->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++touches;
        return true;
    };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, scene);
    engine::KeyboardListener* key = engine::KeyboardListener::create();
    key->onKeyReleased = [&](engine::KeyCode, engine::Event*) { ++keys; };
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(key, scene);

    harness.tap({375, 667});
    harness.pressBack();
    harness.step();
    // Both listeners must work without the overlay first, or the unchanged counts below would
    // prove nothing.
    ASSERT_EQ(touches, 1);
    ASSERT_EQ(keys, 1);

    LoadingLayer::show();
    harness.step();
    harness.tap({375, 667});
    // A point near the corner shows that the whole screen is covered, not just the area of the
    // spinner.
    harness.tap({10, 10});
    harness.pressBack();
    harness.step();
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(keys, 1);

    LoadingLayer::dismiss();
    // Longer than the fade of 0.2 seconds, so the overlay is gone when the tap comes.
    harness.advance(0.5f);
    harness.tap({375, 667});
    EXPECT_EQ(touches, 2) << "the block ends with the overlay";
}

} // namespace
