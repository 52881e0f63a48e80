#include "framework/widgets/TextBubble.h"

#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/TouchListener.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Printers.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mtui::TextBubble;

constexpr float kArrowHeight = 16; // the packaged arrow picture is 24 x 16

class TextBubbleTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::shared().setSearchPaths({TESSERA_BUILD_RESOURCE_DIR "/", TESSERA_SOURCE_DIR "/resources/"});
        ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist"));
        scene = harness.runScene(engine::Scene::create());
        visible = engine::Director::shared()->getVisibleSize();
    }
    void TearDown() override {
        engine::SpriteFrameCache::shared().removeSpriteFramesFromFile("res/main.plist");
        engine::FileUtils::shared().setSearchPaths(m_paths);
    }

    /// A 100 x 60 node centred on `centre`.
    engine::Node* target(engine::Vec2 centre) {
        engine::Node* node = engine::Node::create();
        node->setContentSize({100, 60});
        node->setAnchorPoint({0.5f, 0.5f});
        node->setPosition(centre);
        scene->addChild(node);
        return node;
    }
    static engine::RefPtr<TextBubble> bubble(const std::string& text = "Tap here") {
        engine::RefPtr<TextBubble> made = TextBubble::create(text, 24);
        EXPECT_NE(made, nullptr);
        return made;
    }
    /// Where the arrow's centre is on screen.
    static engine::Vec2 arrowOnScreen(const TextBubble* b) {
        return b->convertToWorldSpace(b->getArrow()->getPosition());
    }

    std::vector<std::string> m_paths = engine::FileUtils::shared().getSearchPaths();
    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
    engine::Size visible;
};

TEST_F(TextBubbleTest, PlacementsAroundATargetInTheMiddle) {
    const engine::Vec2 mid(visible.width / 2, visible.height / 2);
    struct Case {
        const char* name;
        TextBubble::AlignPosition where;
        float rotation;
    };
    const Case kCases[] = {{"left", TextBubble::Left, -90},
                           {"right", TextBubble::Right, 90},
                           {"above", TextBubble::Top, 0},
                           {"below", TextBubble::Bottom, 180},
                           {"any value above 2 is below", static_cast<TextBubble::AlignPosition>(7), 180}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::RefPtr<TextBubble> b = bubble();
        b->showOn(target(mid), c.where);
        ASSERT_EQ(b->getParent(), scene);
        EXPECT_EQ(b->getLocalZOrder(), 1000);
        const float w = b->getContentSize().width;
        const float h = b->getContentSize().height;
        const float a = kArrowHeight;
        engine::Vec2 at;
        engine::Vec2 arrow;
        switch (c.where) {
        case TextBubble::Left:
            at = {mid.x - 50 - (w / 2 + 16), mid.y};
            arrow = {w + a / 2, h / 2};
            break;
        case TextBubble::Right:
            at = {mid.x + 50 + w / 2 + 16, mid.y};
            arrow = {-a / 2, h / 2};
            break;
        case TextBubble::Top:
            at = {mid.x, mid.y + 30 + h / 2 + 8};
            arrow = {w / 2, -a / 2};
            break;
        default:
            at = {mid.x, mid.y - 30 - (h / 2 + 8)};
            arrow = {w / 2, a / 2 + h};
            break;
        }
        EXPECT_EQ(b->getPosition(), at);
        EXPECT_EQ(b->getArrow()->getRotation(), c.rotation);
        EXPECT_EQ(b->getArrow()->getPosition(), arrow);
        b->removeFromParent();
    }
}

TEST_F(TextBubbleTest, AboveATargetNearTheRightEdgeStopsAtTheMarginAndTheArrowStillPoints) {
    engine::RefPtr<TextBubble> b = bubble("A rather long hint");
    b->setMargin({10, 10, 10, 10});
    const engine::Vec2 centre(visible.width - 20, 400);
    b->showOnTop(target(centre));
    const float w = b->getContentSize().width;
    EXPECT_FLOAT_EQ(b->getPositionX(), visible.width - 10 - w / 2);
    EXPECT_FLOAT_EQ(arrowOnScreen(b.get()).x, centre.x);

    // Shown again, on a target near the left edge.
    engine::testing::LogCapture log;
    b->showOnTop(target({20, 400}));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FLOAT_EQ(b->getPositionX(), 10 + w / 2);
    EXPECT_FLOAT_EQ(arrowOnScreen(b.get()).x, 20);
}

TEST_F(TextBubbleTest, BesideATargetNearTheTopOrBottomStaysInsideTheMargins) {
    engine::RefPtr<TextBubble> top = bubble("Two\nlines");
    top->showOnLeft(target({visible.width / 2, visible.height - 5}));
    const float h = top->getContentSize().height;
    EXPECT_FLOAT_EQ(top->getPositionY(), visible.height - 10 - h / 2);
    EXPECT_FLOAT_EQ(top->getArrow()->getPositionY(), h / 2) << "the arrow stays centred on the bubble";

    engine::RefPtr<TextBubble> bottom = bubble("Two\nlines");
    bottom->showOn(target({visible.width / 2, 5}), TextBubble::Right);
    EXPECT_FLOAT_EQ(bottom->getPositionY(), 10 + h / 2);
}

TEST_F(TextBubbleTest, LongTextWrapsInsideTheMaximumWidth) {
    engine::RefPtr<TextBubble> b = bubble("A long hint that cannot possibly fit on a single line of this bubble");
    const float oneLine = b->getLabel()->getContentSize().height;
    b->setMaxWidth(300);
    b->setMargin({10, 10, 10, 10});
    b->doLayout();
    const engine::Size label = b->getLabel()->getContentSize();
    EXPECT_FLOAT_EQ(label.width, 280);
    EXPECT_GT(label.height, oneLine * 1.5f);
    EXPECT_EQ(b->getContentSize(), engine::Size(300, label.height + 20));
    EXPECT_EQ(b->getLabel()->getPosition(), engine::Vec2(150, 10 + label.height / 2));
}

TEST_F(TextBubbleTest, TargetInNoSceneAddsNothing) {
    engine::RefPtr<TextBubble> b = bubble();
    const engine::RefPtr<engine::Node> loose = engine::Node::create();
    b->showOnTop(loose.get());
    EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(TextBubbleTest, ShowingFadesInAndDismissingTwiceFadesOutOnce) {
    engine::RefPtr<TextBubble> b = bubble();
    b->showOnTop(target({300, 300}));
    harness.step(0);
    EXPECT_EQ(b->getOpacity(), 0);
    harness.advance(0.1f);
    EXPECT_EQ(b->getOpacity(), 255);
    EXPECT_EQ(b->getLabel()->getDisplayedOpacity(), 255);

    b->dismiss();
    harness.advance(0.05f);
    EXPECT_NEAR(b->getOpacity(), 127, 10);
    EXPECT_NEAR(b->getArrow()->getDisplayedOpacity(), 127, 10);
    b->dismiss(); // a second fade-out would keep it on screen for another 0.1 s
    harness.advance(0.05f);
    harness.step();
    EXPECT_EQ(b->getParent(), nullptr);
}

TEST_F(TextBubbleTest, TouchDismissesWhenEnabledAndStillReachesTheNodesBeneath) {
    engine::Node* beneath = target({300, 300});
    int touches = 0;
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        ++touches;
        return true;
    };
    listener->setSwallowTouches(true);
    engine::Director::shared()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, beneath);

    engine::RefPtr<TextBubble> quiet = bubble();
    quiet->showOnTop(beneath);
    harness.advance(0.2f);
    harness.tap(quiet->getPosition());
    EXPECT_EQ(touches, 1);
    EXPECT_FALSE(quiet->isDismissing()) << "dismiss on touch is off by default";
    quiet->removeFromParent();

    engine::RefPtr<TextBubble> b = bubble();
    b->setDismissOnTouch(true);
    b->showOnTop(beneath);
    harness.advance(0.2f);
    harness.tap(b->getPosition());
    EXPECT_EQ(touches, 2);
    EXPECT_TRUE(b->isDismissing());
    EXPECT_EQ(b->getParent(), scene) << "still fading";
    harness.advance(0.1f);
    harness.step();
    EXPECT_EQ(b->getParent(), nullptr);
    harness.tap({300, 300});
    EXPECT_EQ(touches, 3) << "the removed bubble left no listener behind";
}

TEST_F(TextBubbleTest, WithoutItsPicturesItIsNotMade) {
    engine::SpriteFrameCache::shared().removeSpriteFramesFromFile("res/main.plist");
    engine::testing::LogCapture log;
    EXPECT_EQ(TextBubble::create("Hi", 24), nullptr);
    EXPECT_TRUE(log.contains("no sprite frame 'mtui/widget/bubble_name.png'"));
}

} // namespace
