#include "framework/widgets/LoadingLayer.h"

#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "framework/i18n/detail/LocalizationTesting.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/ShallowTouches.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tessera::exp::LoadingLayer;

class LoadingLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedPaths = engine::FileUtils::shared().getSearchPaths();
        engine::FileUtils::shared().setSearchPaths({TESSERA_BUILD_RESOURCE_DIR "/", TESSERA_SOURCE_DIR "/resources/"});
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
        tessera::detail::resetLocalizationForTesting();
        m_scene = m_harness.runScene(engine::Scene::create());
    }
    void TearDown() override {
        LoadingLayer::setContentLayout("maple/layout/loading_layer.xml");
        tessera::detail::resetLocalizationForTesting();
        engine::SpriteFrameCache::shared().removeSpriteFramesFromFile("res/main.plist");
        engine::FileUtils::shared().setSearchPaths(m_savedPaths);
    }

    size_t layersIn(const engine::Scene* scene) const {
        size_t n = 0;
        for (engine::Node* child : scene->getChildren()) {
            n += dynamic_cast<LoadingLayer*>(child) != nullptr ? 1u : 0u;
        }
        return n;
    }
    LoadingLayer* layer() const {
        return dynamic_cast<LoadingLayer*>(m_scene->getChildByName(LoadingLayer::kNodeName));
    }

    engine::testing::Harness m_harness;
    engine::Scene* m_scene = nullptr;

private:
    std::vector<std::string> m_savedPaths;
};

TEST_F(LoadingLayerTest, ShowsOnceWithItsMessageAndTimeline) {
    LoadingLayer::show("Please wait", 1.0f);
    LoadingLayer::show("Please wait", 1.0f);
    ASSERT_EQ(layersIn(m_scene), 1u);
    LoadingLayer* shown = layer();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getLocalZOrder(), LoadingLayer::kZOrder);
    ASSERT_NE(shown->content, nullptr);
    auto* label = tessera::findChildById<engine::Label>(shown->content, "label_desc");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Please wait");
    bool blocker = false;
    for (engine::Node* child : shown->getChildren()) {
        blocker = blocker || dynamic_cast<tessera::ShallowTouches*>(child) != nullptr;
    }
    EXPECT_TRUE(blocker);

    EXPECT_EQ(shown->getOpacity(), 0);
    m_harness.advance(0.2f);
    EXPECT_EQ(shown->getOpacity(), 102);
    m_harness.advance(0.7f); // 0.9 s: the content still waits
    EXPECT_EQ(shown->content->getOpacity(), 0);
    m_harness.advance(0.35f); // 1.25 s
    EXPECT_EQ(shown->content->getOpacity(), 255);
}

TEST_F(LoadingLayerTest, DismissCancelsTheContentFadeAndRemovesTheLayer) {
    LoadingLayer::show("", 1.0f);
    engine::RefPtr<LoadingLayer> shown(layer());
    ASSERT_NE(shown.get(), nullptr);
    m_harness.advance(0.5f);
    LoadingLayer::dismiss();
    m_harness.advance(0.1f);
    EXPECT_EQ(shown->getParent(), m_scene);
    m_harness.advance(0.15f);
    EXPECT_EQ(shown->getParent(), nullptr);
    EXPECT_EQ(shown->content->getOpacity(), 0); // its fade-in never ran
    EXPECT_EQ(layersIn(m_scene), 0u);
    LoadingLayer::dismiss(); // none left: nothing happens
}

TEST_F(LoadingLayerTest, ShowDuringTheFadeOutMakesANewLayerThatDismissFinds) {
    LoadingLayer::show("", 0);
    LoadingLayer* first = layer();
    LoadingLayer::dismiss();
    LoadingLayer::show("again", 0);
    LoadingLayer* second = layer();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    m_harness.advance(0.5f);
    EXPECT_EQ(layersIn(m_scene), 1u);
    LoadingLayer::dismiss();
    m_harness.advance(0.5f);
    EXPECT_EQ(layersIn(m_scene), 0u);
}

TEST_F(LoadingLayerTest, DuringATransitionItGoesOnTheIncomingScene) {
    engine::Scene* next = engine::Scene::create();
    engine::TransitionScene* transition = engine::TransitionScene::create(0.5f, next);
    engine::Director::shared()->replaceScene(transition);
    m_harness.step();
    ASSERT_EQ(engine::Director::shared()->getRunningScene(), transition);
    LoadingLayer::show("", 0);
    LoadingLayer::show("", 0);
    EXPECT_EQ(layersIn(next), 1u);
    transition->finish();
    m_harness.advance(0.5f);
    EXPECT_EQ(engine::Director::shared()->getRunningScene(), next);
    EXPECT_EQ(layersIn(next), 1u);
}

TEST_F(LoadingLayerTest, AContentLayoutThatBuildsNothingLeavesTheBackdrop) {
    LoadingLayer::setContentLayout("maple/layout/no_such_layout.xml");
    engine::testing::LogCapture log;
    LoadingLayer::show("text", 0);
    ASSERT_NE(layer(), nullptr);
    EXPECT_EQ(layer()->content, nullptr);
    EXPECT_TRUE(log.contains("no_such_layout.xml"));
    LoadingLayer::dismiss();
    m_harness.advance(0.3f);
    EXPECT_EQ(layersIn(m_scene), 0u);
}

} // namespace
