#include "framework/widgets/PictureView.h"

#include "tests/engine/render/RenderFixtures.h"

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Printers.h"
#include "engine/ui/Widget.h"

#include "framework/scene/NodeTemplates.h"

#include <gtest/gtest.h>

namespace {

using engine::Size;

TEST(PictureViewFitTest, ShrinksUniformlyWhenASideIsTooLarge) {
    struct Case {
        const char* name;
        Size picture;
        Size shown;
    };
    const Case kCases[] = {
        {"larger both ways", {2000, 1500}, {750, 562.5f}}, {"smaller keeps its size", {300, 200}, {300, 200}},
        {"exactly the screen", {750, 1334}, {750, 1334}},  {"too wide only", {1500, 100}, {750, 50}},
        {"too tall only", {375, 2668}, {187.5f, 1334}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const float scale = tessera::detail::pictureFitScale(c.picture, {750, 1334});
        EXPECT_FLOAT_EQ(c.picture.width * scale, c.shown.width);
        EXPECT_FLOAT_EQ(c.picture.height * scale, c.shown.height);
    }
}

class PictureViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = harness.runScene(engine::Scene::create());
        path = (harness.getWritablePath() / "wide.png").string();
        ASSERT_TRUE(fixtures::writePng(path, 1500, 100, [](int, int) { return fixtures::kRed; }));

        button = engine::ui::Widget::create();
        button->setContentSize({100, 100});
        button->setPosition(200, 200);
        button->setTouchEnabled(true);
        button->addClickEventListener([this](engine::Ref*) { ++clicks; });
        scene->addChild(button);
    }

    tessera::PictureView* showView() {
        auto* view = tessera::create<tessera::PictureView>(path);
        if (view != nullptr) {
            scene->addChild(view, 500);
        }
        return view;
    }

    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
    engine::ui::Widget* button = nullptr;
    std::string path;
    int clicks = 0;
};

TEST_F(PictureViewTest, ShowsThePictureCentredOnBlackKeepingItsShape) {
    tessera::PictureView* view = showView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContentSize(), Size(750, 1334));
    EXPECT_EQ(view->getPosition(), engine::Vec2(375, 667));

    engine::Sprite* picture = nullptr;
    for (engine::Node* child : view->getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
            picture = sprite;
        }
    }
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getBoundingBox(), engine::Rect(0, 642, 750, 50));
}

TEST_F(PictureViewTest, TapClosesItOnceAndSwallowsTheTouches) {
    tessera::PictureView* view = showView();
    ASSERT_NE(view, nullptr);
    engine::RefPtr<tessera::PictureView> held(view);
    harness.tap({200, 200});
    harness.tap({200, 200});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(view->getNumberOfRunningActions(), 1u) << "one exit animation";
    harness.advance(0.2f);
    EXPECT_EQ(view->getParent(), nullptr);
    harness.tap({200, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PictureViewTest, BackKeyCloses) {
    tessera::PictureView* view = showView();
    ASSERT_NE(view, nullptr);
    engine::RefPtr<tessera::PictureView> held(view);
    harness.pressKey(30);
    harness.releaseKey(30);
    harness.advance(0.2f);
    EXPECT_NE(view->getParent(), nullptr) << "other keys do nothing";
    harness.pressBack();
    harness.advance(0.2f);
    EXPECT_EQ(view->getParent(), nullptr);
}

TEST_F(PictureViewTest, MissingPictureMakesNoView) {
    engine::testing::LogCapture log;
    EXPECT_EQ(tessera::create<tessera::PictureView>(std::string("missing.png")), nullptr);
    EXPECT_TRUE(log.contains("missing.png"));
}

} // namespace
