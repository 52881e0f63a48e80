#include "framework/widgets/ToolTip.h"

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "framework/fixtures/Pictures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using tessera::ToolTip;

class ToolTipTest : public ::testing::Test {
protected:
    void SetUp() override { scene = harness.runScene(engine::Scene::create()); }
    void TearDown() override {
        // A tool tip still showing goes with the scene.
        scene->removeAllChildren();
    }

    static engine::Scale9Sprite* bubble(ToolTip* tip) {
        return dynamic_cast<engine::Scale9Sprite*>(tip->getChildren().at(0));
    }
    static engine::Label* label(ToolTip* tip) {
        return dynamic_cast<engine::Label*>(bubble(tip)->getChildren().at(0));
    }

    fixtures::FontRoot fonts;
    fixtures::FramePicture picture{"tip_bg.png", 100, 100};
    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
};

TEST_F(ToolTipTest, OneAtATimeUntilTheFirstHasFadedAway) {
    ToolTip* first = ToolTip::show("tip_bg.png", "Tap to start", {300, 400}, {0, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), scene);
    EXPECT_EQ(first->getPosition(), engine::Vec2(300, 400));
    EXPECT_EQ(ToolTip::show("tip_bg.png", "Another", {10, 10}, {0, 0}), first);
    harness.step(0);
    EXPECT_EQ(first->getOpacity(), 0);
    harness.advance(0.3f);
    EXPECT_EQ(label(first)->getDisplayedOpacity(), 255);
    harness.advance(2.0f);
    EXPECT_EQ(first->getOpacity(), 255);
    EXPECT_EQ(ToolTip::show("tip_bg.png", "Another", {10, 10}, {0, 0}), first);
    harness.advance(0.3f);
    harness.step();
    EXPECT_TRUE(scene->getChildren().empty());

    ToolTip* second = ToolTip::show("tip_bg.png", "Again", {10, 10}, {0, 0});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getParent(), scene);
}

TEST_F(ToolTipTest, SizedFromTheWrappedTextAndThePicture) {
    ToolTip* tip = ToolTip::show("tip_bg.png", "A tip whose words run on long enough to need a second line", {0, 0},
                                 {5, -3});
    ASSERT_NE(tip, nullptr);
    engine::Label* text = label(tip);
    const engine::Size words = text->getContentSize();
    EXPECT_LE(words.width, 450);
    const engine::Size expected(std::max(words.width + 50, 150.0f), std::min(120.0f, words.height + 20));
    EXPECT_EQ(tip->getContentSize(), expected);
    EXPECT_EQ(bubble(tip)->getContentSize(), expected);
    EXPECT_EQ(bubble(tip)->getPosition(), engine::Vec2(expected.width / 2, expected.height / 2));
    EXPECT_EQ(text->getPosition(), engine::Vec2(expected.width / 2 + 5, expected.height / 2 - 3));

    tip->setMinHeight(300);
    EXPECT_EQ(bubble(tip)->getContentSize().height, 300);
    EXPECT_EQ(text->getPosition(), engine::Vec2(expected.width / 2 + 5, 150 - 3));
    tip->setMinHeight(10);
    EXPECT_EQ(bubble(tip)->getContentSize().height, 300);
}

TEST_F(ToolTipTest, MissingPictureBuildsNothingAndLeavesRoomForTheNext) {
    {
        engine::testing::LogCapture log;
        EXPECT_EQ(ToolTip::show("no_such_bg.png", "Lost", {0, 0}, {0, 0}), nullptr);
        EXPECT_TRUE(log.contains("no_such_bg.png"));
    }
    EXPECT_TRUE(scene->getChildren().empty());
    EXPECT_NE(ToolTip::show("tip_bg.png", "Found", {0, 0}, {0, 0}), nullptr);
}

TEST_F(ToolTipTest, LeavesWhenItsParentGoes) {
    engine::Node* holder = engine::Node::create();
    scene->addChild(holder);
    ToolTip* first = ToolTip::show("tip_bg.png", "Inside", {0, 0}, {0, 0}, holder);
    ASSERT_EQ(first->getParent(), holder);
    holder->removeFromParent();
    harness.step();
    ToolTip* next = ToolTip::show("tip_bg.png", "Next", {0, 0}, {0, 0});
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getParent(), scene);
}

} // namespace
