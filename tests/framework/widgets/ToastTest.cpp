#include "framework/widgets/Toast.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "framework/fixtures/Pictures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tessera::Toast;

class ToastTest : public ::testing::Test {
protected:
    void SetUp() override { scene = harness.runScene(engine::Scene::create()); }

    Toast* shown() const {
        for (engine::Node* child : scene->getChildren()) {
            if (auto* toast = dynamic_cast<Toast*>(child)) {
                return toast;
            }
        }
        return nullptr;
    }
    static engine::Scale9Sprite* background(Toast* toast) {
        return dynamic_cast<engine::Scale9Sprite*>(toast->getChildren().at(0));
    }
    static engine::Label* label(Toast* toast) {
        return dynamic_cast<engine::Label*>(background(toast)->getChildren().at(0));
    }

    fixtures::FontRoot fonts;
    fixtures::FramePicture picture{"toast_bg.png", 32, 32};
    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
};

TEST_F(ToastTest, FadesInStaysASecondFadesOutAndLeaves) {
    Toast::show("Saved");
    Toast* toast = shown();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getLocalZOrder(), 1000);
    harness.step(0); // the action starts with the next frame
    EXPECT_EQ(toast->getOpacity(), 0);
    const struct {
        float at;
        int opacity;
    } kTimeline[] = {{0.1f, 127}, {0.2f, 255}, {1.2f, 255}, {1.3f, 127}};
    float now = 0;
    for (const auto& point : kTimeline) {
        SCOPED_TRACE(point.at);
        harness.advance(point.at - now);
        now = point.at;
        EXPECT_NEAR(toast->getOpacity(), point.opacity, 2);
        EXPECT_NEAR(label(toast)->getDisplayedOpacity(), point.opacity, 2);
    }
    harness.advance(0.1f);
    harness.step();
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(ToastTest, SitsAQuarterUpTheScreenMovedByTheOffset) {
    Toast::show("Hi", {10, -20});
    engine::Scale9Sprite* bg = background(shown());
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    EXPECT_EQ(bg->getPosition(), engine::Vec2(visible.width / 2 + 10, visible.height / 4 - 20));
    const engine::Size text = label(shown())->getContentSize();
    EXPECT_EQ(bg->getContentSize(), engine::Size(text.width + 120, text.height + 40));
    EXPECT_EQ(label(shown())->getPosition(), engine::Vec2(bg->getContentSize().width / 2, bg->getContentSize().height / 2));
}

TEST_F(ToastTest, LongTextWrapsAt400AndTheBackgroundGrows) {
    Toast::show("Hi");
    const float oneLine = label(shown())->getContentSize().height;
    shown()->removeFromParent();

    Toast::show("This message is far too long to fit on one line of a toast");
    engine::Label* text = label(shown());
    EXPECT_LE(text->getContentSize().width, 400);
    EXPECT_GT(text->getContentSize().height, oneLine * 1.5f);
    EXPECT_EQ(text->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(background(shown())->getContentSize().height, text->getContentSize().height + 40);
}

TEST_F(ToastTest, NotShownWithoutItsPictureOrAScene) {
    engine::testing::LogCapture log;
    engine::SpriteFrameCache::shared().removeSpriteFrameByName("toast_bg.png");
    Toast::show("Nothing");
    EXPECT_EQ(shown(), nullptr);
    EXPECT_TRUE(log.contains("toast_bg.png"));
}

TEST(ToastWithoutSceneTest, DoesNothing) {
    engine::testing::Harness harness;
    fixtures::FramePicture picture{"toast_bg.png", 32, 32};
    ASSERT_EQ(engine::Director::shared()->getRunningScene(), nullptr);
    Toast::show("Nobody sees this"); // must not crash or leak
    harness.step();
}

} // namespace
