/*
 * Checks a scroll view that can sit inside another one and hands a drag to whichever view scrolls
 * along the finger's axis. The first tests cover its setup from a JSON element and an inner size
 * that is worked out from the children at draw time. The touch tests then nest a vertical view in
 * a horizontal one and send drags and taps through the harness, with and without a button under
 * the finger. They compare the container positions with those recorded after the first frame.
 */
#include "framework/widgets/EmbedScrollView.h"

#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/LayoutParameter.h"
#include "framework/scene/NodeTemplates.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using engine::Vec2;
using engine::testing::Harness;
using nlohmann::json;

TEST(EmbedScrollViewInitTest, ReadsItsElement) {
    Harness harness;
    struct Case {
        const char* name;
        json element;
        engine::ui::ScrollView::Direction direction;
        engine::ui::Layout::Type layout;
    };
    using Direction = engine::ui::ScrollView::Direction;
    using Type = engine::ui::Layout::Type;
    // An unknown value leaves the default in place: vertical scrolling, absolute layout. The
    // layout value "vertital" acts on the direction instead, overriding the "horizontal" given
    // beside it, and leaves the layout absolute.
    const Case kCases[] = {
        {"defaults", json::object(), Direction::VERTICAL, Type::ABSOLUTE},
        {"horizontal, horizontal layout", {{"dir", "horizontal"}, {"layout", "horizontal"}}, Direction::HORIZONTAL,
         Type::HORIZONTAL},
        {"both, relative", {{"dir", "both"}, {"layout", "relative"}}, Direction::BOTH, Type::RELATIVE},
        {"unknown values change nothing", {{"dir", "diagonal"}, {"layout", "grid"}}, Direction::VERTICAL,
         Type::ABSOLUTE},
        {"the old vertical spelling", {{"dir", "horizontal"}, {"layout", "vertital"}}, Direction::VERTICAL,
         Type::ABSOLUTE},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto* view = tessera::create<tessera::EmbedScrollView>(c.element);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getDirection(), c.direction);
        EXPECT_EQ(view->getLayoutType(), c.layout);
        EXPECT_TRUE(view->isBounceEnabled());
        EXPECT_FALSE(view->isScrollBarEnabled());
    }
    // Sizes and positions arrive as "x,y" strings, and a position may be negative.
    json sized = {{"size", "300,200"}, {"innerSize", "300,900"}, {"innerPosition", "0,-100"}};
    auto* view = tessera::create<tessera::EmbedScrollView>(sized);
    EXPECT_EQ(view->getContentSize(), engine::Size(300, 200));
    EXPECT_EQ(view->getInnerContainerSize(), engine::Size(300, 900));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -100));
}

TEST(EmbedScrollViewInitTest, AutoInnerSizeFollowsTheChildrenAtTheNextDraw) {
    Harness harness;
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    harness.runScene(scene.get());
    struct Case {
        const char* name;
        const char* size;
        float inner;
        float withFourth;
    };
    // Each child takes 100 plus margins of 5 above and below, so three need 330 and four need 440.
    // In a view 400 high the first sum is raised to 400, and the fourth child then pushes the
    // inner size past it.
    const Case kCases[] = {
        {"taller than the view", "300,200", 330, 440},
        {"never below the view", "300,400", 400, 440},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        json element = {{"autoInnerSize", "true"}, {"layout", "vertical"}, {"size", c.size}};
        auto* view = tessera::make<tessera::EmbedScrollView>(scene.get(), element);
        auto addChild = [view] {
            engine::ui::Widget* child = engine::ui::Widget::create();
            child->setContentSize({100, 100});
            auto* parameter = engine::ui::LinearLayoutParameter::create();
            parameter->setMargin({0, 5, 0, 5});
            child->setLayoutParameter(parameter);
            view->addChild(child);
        };
        for (int i = 0; i < 3; ++i) {
            addChild();
        }
        // The inner size is not read before a frame has run, because it is brought up to date at
        // the draw and not in addChild.
        harness.step();
        EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, c.inner);
        addChild();
        harness.step();
        EXPECT_FLOAT_EQ(view->getInnerContainerSize().height, c.withFourth);
        view->removeFromParent();
    }
}

/// A horizontal outer view over the whole screen holding a vertical inner view in its bottom half;
/// the inner view holds a touchable button.
class EmbedScrollViewTouchTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        harness.runScene(scene.get());
        outer = tessera::make<tessera::EmbedScrollView>(
            scene.get(), json{{"dir", "horizontal"}, {"size", "750,1334"}, {"innerSize", "2250,1334"}});
        inner = tessera::make<tessera::EmbedScrollView>(
            outer, json{{"dir", "vertical"}, {"size", "750,600"}, {"innerSize", "750,3000"}});
        ASSERT_NE(inner, nullptr);
        button = engine::ui::Widget::create();
        // The button is as large as the inner view's whole content, so while it is enabled a touch
        // in the inner view lands on it at any scroll position.
        button->setContentSize({750, 3000});
        button->setAnchorPoint({0, 0});
        button->setTouchEnabled(true);
        button->addClickEventListener([this](engine::Ref*) { ++clicks; });
        inner->addChild(button);
        // One frame runs before the start positions are recorded, so that layout has settled and
        // the tests measure movement caused by touches alone.
        harness.step();
        outerStart = outer->getInnerContainerPosition();
        innerStart = inner->getInnerContainerPosition();
    }

    // With the button's touch switched off, the inner view receives the touch itself. Both routes
    // must lead to the same result.
    void innerOwnsTouches(bool own) { button->setTouchEnabled(!own); }

    Harness harness;
    engine::RefPtr<engine::Scene> scene;
    tessera::EmbedScrollView* outer = nullptr;
    tessera::EmbedScrollView* inner = nullptr;
    engine::ui::Widget* button = nullptr;
    int clicks = 0;
    Vec2 outerStart;
    Vec2 innerStart;
};

TEST_F(EmbedScrollViewTouchTest, FindsItsEnclosingView) {
    EXPECT_EQ(inner->getParentScrollView(), outer);
    EXPECT_EQ(outer->getParentScrollView(), nullptr);
    // The view is inspected after leaving its parent, which may hold the last reference, so this
    // one keeps it alive.
    engine::RefPtr<tessera::EmbedScrollView> held(inner);
    inner->removeFromParent();
    EXPECT_EQ(held->getParentScrollView(), nullptr) << "cleared on leaving the scene";
}

TEST_F(EmbedScrollViewTouchTest, TheAxisTheFingerFollowsTakesTheDrag) {
    struct Case {
        const char* name;
        bool onButton;
        std::vector<Vec2> path;
        bool innerMoves;
        bool outerMoves;
    };
    const Case kCases[] = {
        {"vertical drag on the inner view", false, {{375, 300}, {385, 500}}, true, false},
        {"horizontal drag on the inner view", false, {{600, 300}, {200, 320}}, false, true},
        {"vertical drag on a button", true, {{375, 300}, {385, 500}}, true, false},
        {"horizontal drag on a button", true, {{600, 300}, {200, 320}}, false, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        innerOwnsTouches(!c.onButton);
        // The cases share one pair of views. Both are put back and any scrolling left over from
        // the previous drag is stopped, or it would be added to this case's movement.
        outer->setInnerContainerPosition(outerStart);
        inner->setInnerContainerPosition(innerStart);
        outer->stopAutoScroll();
        inner->stopAutoScroll();
        harness.drag(c.path, 10);
        // The inner view is measured along y and the outer one along x, the axis each can scroll.
        const float innerMoved = inner->getInnerContainerPosition().y - innerStart.y;
        const float outerMoved = outer->getInnerContainerPosition().x - outerStart.x;
        if (c.innerMoves) {
            // The finger travels 200 up, or 400 to the left in the horizontal cases. The limits of
            // 150 and 300 leave room for the part of a drag that passes before the view follows.
            EXPECT_GT(innerMoved, 150);
        } else {
            EXPECT_LT(std::fabs(innerMoved), 15) << "at most what it moved before the outer view took over";
        }
        if (c.outerMoves) {
            EXPECT_LT(outerMoved, -300);
        } else {
            EXPECT_EQ(outerMoved, 0);
        }
        // Lets any scrolling that goes on after the release run out before the next case.
        harness.advance(1.0f);
    }
    EXPECT_EQ(clicks, 0) << "a drag is no click";
}

// The counterpart of the drag cases: a touch without movement must reach the button and scroll
// neither view.
TEST_F(EmbedScrollViewTouchTest, TapOnAButtonStillClicks) {
    harness.tap({375, 300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(inner->getInnerContainerPosition(), innerStart);
    EXPECT_EQ(outer->getInnerContainerPosition(), outerStart);
}

TEST_F(EmbedScrollViewTouchTest, OuterViewIsFreeAgainAfterTheInnerOneKeptADrag) {
    for (bool onButton : {false, true}) {
        SCOPED_TRACE(onButton ? "on a button" : "on the inner view");
        innerOwnsTouches(!onButton);
        // The previous round ends with the outer view scrolled to the left, so the second one has
        // to start from the same place.
        outer->setInnerContainerPosition(outerStart);
        // A mostly vertical drag, which the inner view keeps. Whatever it does to hold off the
        // outer view must end with this touch.
        harness.drag({{375, 300}, {380, 500}}, 10);
        harness.advance(1.0f);
        // At y = 1000 the finger is above the inner view, which is 600 high, so this drag belongs
        // to the outer view alone.
        harness.drag({{600, 1000}, {200, 1000}}, 10);
        EXPECT_LT(outer->getInnerContainerPosition().x - outerStart.x, -300);
        harness.advance(1.0f);
    }
}

TEST(EmbedScrollViewAloneTest, BehavesAsAPlainScrollView) {
    Harness harness;
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    harness.runScene(scene.get());
    // No "dir" is given, so this view uses the default vertical direction.
    auto* view = tessera::make<tessera::EmbedScrollView>(scene.get(), json{{"size", "750,600"}, {"innerSize", "750,3000"}});
    harness.step();
    const float start = view->getInnerContainerPosition().y;
    harness.drag({{375, 100}, {375, 500}}, 10);
    // The finger moves up by 400; the limit of 300 again allows for the start of the drag.
    EXPECT_GT(view->getInnerContainerPosition().y - start, 300);
    EXPECT_EQ(view->getParentScrollView(), nullptr);
}

} // namespace
