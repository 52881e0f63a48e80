/*
 * Exercises the dimming layer that covers the game while a video ad loads, through its static
 * calls show(), dismiss() and cancelTimeout(). A harness advances engine time by hand, so fades
 * and the answer timeout are checked at chosen moments without waiting. The fixture's scene counts
 * the clicks and back keys that get through, and layer() finds the layer by its tag, which it
 * loses as soon as it is dismissed. Two tests stand outside the fixture: one needs no running
 * scene, the other draws real pixels.
 */
#include "bridge/LoadingAdLayer.h"
#include "support/KeepFrame.h"

#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/KeyboardListener.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Widget.h"

#include "framework/anim/SpineAnimation.h"
#include "framework/i18n/detail/LocalizationTesting.h"
#include "framework/widgets/ShallowTouches.h"
#include "framework/widgets/Toast.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Looks at direct children only and returns the first match, or null. The cast also accepts
// subclasses of T.
template <typename T> T* childOfType(const engine::Node* parent) {
    for (engine::Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
    }
    return nullptr;
}

// Counts by type rather than tag, so a dismissed layer that is still fading out is included until
// it leaves its parent.
template <typename T> size_t countOfType(const engine::Node* parent) {
    size_t n = 0;
    for (engine::Node* child : parent->getChildren()) {
        n += dynamic_cast<T*>(child) != nullptr ? 1u : 0u;
    }
    return n;
}

/// The game's resources, a running scene with a button in the middle and a back-key counter.
class LoadingAdLayerTest : public ::testing::Test {
protected:
    // The old search paths are saved before they are replaced, and the new ones must be set before
    // the sprite sheet is loaded by its relative name.
    void SetUp() override {
        m_savedPaths = engine::FileUtils::shared().getSearchPaths();
        engine::FileUtils::shared().setSearchPaths({TESSERA_BUILD_RESOURCE_DIR "/", TESSERA_SOURCE_DIR "/resources/"});
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
        tessera::detail::resetLocalizationForTesting();
        scene = harness.runScene(engine::Scene::create());

        button = engine::ui::Widget::create();
        button->setContentSize({200, 200});
        button->setPosition(375, 667);
        button->setTouchEnabled(true);
        button->addClickEventListener([this](engine::Ref*) { ++clicks; });
        scene->addChild(button);
        auto* keys = engine::KeyboardListener::create();
        keys->onKeyReleased = [this](engine::KeyCode code, engine::Event*) {
            // Counts key code 6 alone; pressBack() has to release that code for the baseline of
            // the blocking test to hold.
            backs += static_cast<int>(code) == 6 ? 1 : 0;
        };
        // Bound to the scene node, which lies behind the loading layer, so a key that reaches this
        // listener was not stopped by the layer.
        scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    }
    // Sprite frames, strings and search paths belong to shared objects that outlive the test, so
    // each is put back for the next one.
    void TearDown() override {
        engine::SpriteFrameCache::shared().removeSpriteFramesFromFile("res/main.plist");
        tessera::detail::resetLocalizationForTesting();
        engine::FileUtils::shared().setSearchPaths(m_savedPaths);
    }

    // Null when no layer is up, and already null during the fade-out; a test that follows a
    // dismissed layer needs its own RefPtr.
    LoadingAdLayer* layer() const { return dynamic_cast<LoadingAdLayer*>(scene->getChildByTag(LoadingAdLayer::kTag)); }

    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
    engine::ui::Widget* button = nullptr;
    int clicks = 0;
    int backs = 0;

private:
    std::vector<std::string> m_savedPaths;
};

TEST_F(LoadingAdLayerTest, OneLayerAboveDialogsWithTheLoaderTurningInTheMiddle) {
    LoadingAdLayer::show();
    // The second call must find the first layer and not stack another, which would dim the scene
    // twice.
    LoadingAdLayer::show();
    ASSERT_EQ(countOfType<LoadingAdLayer>(scene), 1u);
    LoadingAdLayer* shown = layer();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getLocalZOrder(), 1001);
    EXPECT_EQ(shown->getContentSize(), engine::Director::shared()->getVisibleSize());
    EXPECT_NE(childOfType<tessera::ShallowTouches>(shown), nullptr);

    auto* loader = childOfType<tessera::SpineAnimation>(shown);
    ASSERT_NE(loader, nullptr) << "spine/video_loading did not load";
    EXPECT_EQ(loader->getPosition(), engine::Vec2(375, 667));
    engine::SkeletonAnimation* skeleton = loader->getSkeletonNode();
    const auto* track = skeleton->getCurrent(1);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->getAnimationName(), "animation");
    EXPECT_TRUE(track->getLoop());
    // Two seconds at 1.5 times speed put the track at 3.0 s.
    harness.advance(2.0f);
    EXPECT_NEAR(skeleton->getCurrent(1)->getTrackTime(), 3.0f, 0.05f) << "plays at 1.5 times speed";

    // 102 of 255 is 40 % black. The 2 s above are far longer than the fade-in, so this is the
    // final value.
    EXPECT_EQ(shown->getOpacity(), 102);
}

TEST_F(LoadingAdLayerTest, TouchesAndTheBackKeyReachNothingBehindIt) {
    // A tap and a back key before the layer is up prove that both counters work; otherwise the
    // unchanged counts below would mean nothing.
    harness.tap({375, 667});
    harness.pressBack();
    ASSERT_EQ(clicks, 1);
    ASSERT_EQ(backs, 1);

    LoadingAdLayer::show();
    harness.tap({375, 667});
    harness.tap({20, 20});
    harness.pressBack();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(backs, 1);

    LoadingAdLayer::dismiss();
    // Longer than the 0.2 s fade-out, so the layer is gone and input gets through again.
    harness.advance(0.25f);
    harness.tap({375, 667});
    harness.pressBack();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(backs, 2);
}

TEST_F(LoadingAdLayerTest, DismissDuringTheFadeInFadesFromWhereItIsAndRemovesIt) {
    LoadingAdLayer::show();
    // The reference keeps the layer alive after the scene drops it, so that its parent can still
    // be read at the end.
    engine::RefPtr<LoadingAdLayer> shown(layer());
    ASSERT_NE(shown.get(), nullptr);
    harness.advance(0.1f);
    const int reached = shown->getOpacity();
    // Halfway through the 0.2 s fade-in: half of 102 is 51.
    EXPECT_NEAR(reached, 51, 2);
    LoadingAdLayer::dismiss();
    // A repeated dismiss must not restart the fade; the opacity and removal times below would
    // shift if it did.
    LoadingAdLayer::dismiss();
    EXPECT_EQ(scene->getChildByTag(LoadingAdLayer::kTag), nullptr) << "gives up its tag at once";
    harness.advance(0.1f);
    // Fading out starts from the opacity reached and not from 102: half of the 0.2 s takes 51 down
    // to about 25. The layer is still a child of the scene then.
    EXPECT_NEAR(shown->getOpacity(), reached / 2, 2);
    EXPECT_EQ(shown->getParent(), scene);
    harness.advance(0.1f);
    EXPECT_EQ(shown->getParent(), nullptr);
    EXPECT_EQ(countOfType<LoadingAdLayer>(scene), 0u);
}

TEST_F(LoadingAdLayerTest, WithoutTheSkeletonFilesItStillDimsAndBlocks) {
    // Leaves out the source resources folder, so the loader's skeleton cannot be found. The sprite
    // sheet was already loaded in SetUp.
    engine::FileUtils::shared().setSearchPaths(
        {TESSERA_BUILD_RESOURCE_DIR "/", harness.getWritablePath().string() + "/"});
    engine::testing::LogCapture log;
    LoadingAdLayer::show();
    LoadingAdLayer* shown = layer();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(childOfType<tessera::SpineAnimation>(shown), nullptr);
    harness.advance(0.2f);
    LoadingAdLayer* dimmed = layer();
    ASSERT_NE(dimmed, nullptr);
    EXPECT_EQ(dimmed->getOpacity(), 102);
    harness.tap({375, 667});
    EXPECT_EQ(clicks, 0);
}

// Uses plain TEST because the fixture would start a scene.
TEST(LoadingAdLayerNoSceneTest, NothingHappensWithoutARunningScene) {
    engine::testing::Harness harness;
    ASSERT_EQ(engine::Director::shared()->getRunningScene(), nullptr);
    LoadingAdLayer::show();
    LoadingAdLayer::dismiss();
    LoadingAdLayer::cancelTimeout();
    // Runs past the timeout so that a timer started in spite of the missing scene would have fired
    // by now.
    harness.advance(LoadingAdLayer::kAnswerTimeout + 1);
    EXPECT_EQ(engine::Director::shared()->getRunningScene(), nullptr);
}

// The Java side never answers: after the timeout the failure path runs (layer gone, toast up).
TEST_F(LoadingAdLayerTest, AnUnansweredVideoTimesOutIntoTheFailurePath) {
    engine::testing::LogCapture log;
    LoadingAdLayer::show();
    engine::RefPtr<LoadingAdLayer> shown(layer());
    // The two advances bracket the deadline: 0.1 s before it nothing has changed, 0.1 s after it
    // the failure path has run.
    harness.advance(LoadingAdLayer::kAnswerTimeout - 0.1f);
    EXPECT_EQ(layer(), shown.get());
    EXPECT_EQ(childOfType<tessera::Toast>(scene), nullptr);
    harness.advance(0.2f);
    EXPECT_EQ(layer(), nullptr);
    EXPECT_NE(childOfType<tessera::Toast>(scene), nullptr);
    EXPECT_TRUE(log.contains("no answer from the ad layer"));
    // At the deadline the layer has only lost its tag; this lets its fade-out end and the scene
    // release it.
    harness.advance(0.3f);
    EXPECT_EQ(shown->getParent(), nullptr);
}

TEST_F(LoadingAdLayerTest, AnAnswerOrASceneChangeStopsTheTimeout) {
    LoadingAdLayer::show();
    LoadingAdLayer::cancelTimeout();
    harness.advance(LoadingAdLayer::kAnswerTimeout + 5);
    EXPECT_NE(layer(), nullptr) << "the layer stays while the ad plays";
    EXPECT_EQ(childOfType<tessera::Toast>(scene), nullptr);

    // The first layer has to go before the second show(), so that a new layer starts with a
    // timeout of its own.
    LoadingAdLayer::dismiss();
    harness.advance(0.3f);
    LoadingAdLayer::show();
    // The new scene replaces the one that holds the waiting layer; its timeout must not put a
    // toast into the new scene.
    engine::Scene* next = harness.runScene(engine::Scene::create());
    harness.advance(LoadingAdLayer::kAnswerTimeout + 5);
    EXPECT_EQ(childOfType<tessera::Toast>(next), nullptr);
    EXPECT_EQ(next->getChildByTag(LoadingAdLayer::kTag), nullptr);
}

// The render a developer looks at: a coloured scene under the dim layer with the loader in the middle.
// TESSERA_RENDER_DIR names a folder to keep the frame in.
TEST(LoadingAdLayerRenderTest, DimsTheSceneAndDrawsTheLoader) {
    engine::testing::Harness harness({375, 667}, engine::testing::Harness::Backend::OffscreenGL);
    // Skips before any search path is changed, so the early return leaves nothing to restore.
    if (harness.renderer() == nullptr) {
        GTEST_SKIP() << "no offscreen GL context on this machine";
    }
    const std::vector<std::string> saved = engine::FileUtils::shared().getSearchPaths();
    engine::FileUtils::shared().setSearchPaths({TESSERA_BUILD_RESOURCE_DIR "/", TESSERA_SOURCE_DIR "/resources/"});
    engine::Scene* scene = harness.runScene(engine::Scene::create());
    scene->addChild(engine::ColorLayer::create(engine::Color4B(200, 150, 50, 255)));
    LoadingAdLayer::show();
    harness.advance(0.5f);
    harness.step();

    const engine::Image::Rgba corner = harness.pixelAt({40, 40});
    // Black at 40 % leaves 60 % of each channel: 200, 150 and 50 become 120, 90 and 30. The corner
    // lies far from the loader, so it shows the dimming alone.
    EXPECT_NEAR(corner.r, 120, 6);
    EXPECT_NEAR(corner.g, 90, 6);
    EXPECT_NEAR(corner.b, 30, 6);
    bool loaderDrawn = false;
    // Scans a 120 by 120 square around the middle in steps of 2 and stops at the first hit. One
    // channel more than 30 away from the dimmed corner counts as loader, well beyond the tolerance
    // of 6 used above.
    for (float dx = -60; dx <= 60 && !loaderDrawn; dx += 2) {
        for (float dy = -60; dy <= 60 && !loaderDrawn; dy += 2) {
            const engine::Image::Rgba p = harness.pixelAt({375 + dx, 667 + dy});
            loaderDrawn =
                std::abs(p.r - corner.r) > 30 || std::abs(p.g - corner.g) > 30 || std::abs(p.b - corner.b) > 30;
        }
    }
    EXPECT_TRUE(loaderDrawn) << "nothing drawn in the middle";
    testsupport::keepFrame(harness.captureFrame(), "loading_ad_layer");
    engine::FileUtils::shared().setSearchPaths(saved);
}

} // namespace
