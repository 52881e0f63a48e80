#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Printers.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

/// Logs its press-state changes.
class StateWidget : public Widget {
public:
    static StateWidget* create() {
        auto* widget = new StateWidget();
        widget->init();
        widget->autorelease();
        return widget;
    }
    std::vector<std::string> states;

protected:
    void onPressStateChangedToNormal() override { states.emplace_back("normal"); }
    void onPressStateChangedToPressed() override { states.emplace_back("pressed"); }
    void onPressStateChangedToDisabled() override { states.emplace_back("disabled"); }
};

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = harness.runScene(Scene::create());
        button = StateWidget::create();
        button->setContentSize({100, 100});
        button->setPosition(200, 200); // centred anchor: spans 150..250
        button->setTouchEnabled(true);
        button->addClickEventListener([this](Ref*) { ++clicks; });
        button->addTouchEventListener([this](Ref*, Widget::TouchEventType type) { events.push_back(type); });
        scene->addChild(button);
    }

    engine::testing::Harness harness;
    Scene* scene = nullptr;
    StateWidget* button = nullptr;
    int clicks = 0;
    std::vector<Widget::TouchEventType> events;
};

TEST_F(WidgetTest, PressStatesFollowTheFinger) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves;
        std::vector<std::string> states;
        int clicks;
    };
    const Case kCases[] = {
        {"tap", {}, {"pressed", "normal"}, 1},
        {"out and ended outside", {{400, 400}}, {"pressed", "normal"}, 0},
        {"out and back in", {{400, 400}, {210, 210}}, {"pressed", "normal", "pressed", "normal"}, 1},
        {"moving inside", {{220, 190}, {230, 180}}, {"pressed", "normal"}, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        button->states.clear();
        clicks = 0;
        harness.touchDown({200, 200});
        harness.step();
        Vec2 last{200, 200};
        for (Vec2 move : c.moves) {
            harness.touchMove(move);
            harness.step();
            last = move;
        }
        harness.touchUp(last);
        harness.step();
        EXPECT_EQ(button->states, c.states);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(WidgetTest, TouchEventsReportCancelWhenEndingOutside) {
    harness.drag({{200, 200}, {400, 200}}, 2);
    using T = Widget::TouchEventType;
    EXPECT_EQ(events, (std::vector<T>{T::BEGAN, T::MOVED, T::MOVED, T::CANCELED}));
    events.clear();
    harness.tap({200, 200});
    EXPECT_EQ(events, (std::vector<T>{T::BEGAN, T::ENDED}));
}

TEST_F(WidgetTest, DisabledWidgetShowsDisabledAndTakesNoTouch) {
    button->setEnabled(false);
    harness.tap({200, 200});
    EXPECT_EQ(button->states, (std::vector<std::string>{"disabled"}));
    EXPECT_EQ(clicks, 0);
    button->setEnabled(true);
    EXPECT_EQ(button->states.back(), "normal");
}

TEST_F(WidgetTest, DisablingWhilePressedDoesNotClick) {
    harness.touchDown({200, 200});
    harness.step();
    button->setEnabled(false);
    harness.touchUp({200, 200});
    harness.step();
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetTest, HitTestHonoursHiddenAndClippingAncestors) {
    // A clipping layout 100 x 100 at (500, 500) holding a button that sticks out to the right.
    Layout* clip = Layout::create();
    clip->setContentSize({100, 100});
    clip->setPosition(500, 500);
    clip->setClippingEnabled(true);
    scene->addChild(clip);
    Widget* inner = Widget::create();
    inner->setContentSize({100, 40});
    inner->setPosition(100, 50); // spans x 550..650 in the world
    inner->setTouchEnabled(true);
    int innerClicks = 0;
    inner->addClickEventListener([&innerClicks](Ref*) { ++innerClicks; });
    clip->addChild(inner);

    struct Case {
        const char* name;
        Vec2 touch;
        bool hidden;
        bool hit;
    };
    const Case kCases[] = {
        {"inside both", {580, 550}, false, true},
        {"inside the button, outside the clip", {620, 550}, false, false},
        {"hidden ancestor", {580, 550}, true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        clip->setVisible(!c.hidden);
        EXPECT_EQ(inner->isTouchInside(c.touch), c.hit);
        innerClicks = 0;
        harness.tap(c.touch);
        EXPECT_EQ(innerClicks, c.hit ? 1 : 0);
    }
}

TEST_F(WidgetTest, SwallowingStopsTheTouchAtTheTopWidget) {
    Widget* top = Widget::create();
    top->setContentSize({100, 100});
    top->setPosition(200, 200);
    top->setTouchEnabled(true);
    int topClicks = 0;
    top->addClickEventListener([&topClicks](Ref*) { ++topClicks; });
    scene->addChild(top);

    harness.tap({200, 200});
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(clicks, 0);

    top->setSwallowTouches(false);
    harness.tap({200, 200});
    EXPECT_EQ(topClicks, 2);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, ClickListenerMayRemoveTheWidget) {
    button->addClickEventListener([this](Ref*) { button->removeFromParent(); });
    harness.tap({200, 200});
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(WidgetTest, TouchStillWorksAfterRemovalWithCleanupAndReAdding) {
    RefPtr<StateWidget> keep(button);
    button->removeFromParent();
    scene->addChild(button);
    harness.tap({200, 200});
    EXPECT_EQ(clicks, 1);
}

TEST(LayoutTest, LinearAndRelativePlacementUseMarginsAndGravity) {
    engine::testing::Harness harness;
    Layout* layout = Layout::create();
    layout->setContentSize({300, 400});
    auto make = [layout](Size size) {
        Widget* w = Widget::create();
        w->setContentSize(size);
        layout->addChild(w);
        return w;
    };
    Widget* a = make({100, 50});
    Widget* b = make({60, 40});
    auto* pa = LinearLayoutParameter::create();
    pa->setMargin({10, 20, 0, 5});
    a->setLayoutParameter(pa);
    auto* pb = LinearLayoutParameter::create();
    pb->setGravity(LinearLayoutParameter::LinearGravity::CENTER_HORIZONTAL);
    pb->setMargin({0, 10, 0, 0});
    b->setLayoutParameter(pb);

    layout->setLayoutType(Layout::Type::VERTICAL);
    layout->doLayout();
    EXPECT_EQ(a->getBoundingBox(), Rect(10, 330, 100, 50)); // top edge 20 below 400
    EXPECT_EQ(b->getBoundingBox(), Rect(120, 275, 60, 40)); // 5 + 10 below a, centred

    layout->setLayoutType(Layout::Type::HORIZONTAL);
    layout->doLayout();
    EXPECT_EQ(a->getBoundingBox(), Rect(10, 330, 100, 50));
    EXPECT_EQ(b->getBoundingBox(), Rect(110, 350, 60, 40)); // after a's right edge, top-aligned with margin

    auto* pr = RelativeLayoutParameter::create();
    pr->setAlign(RelativeLayoutParameter::RelativeAlign::PARENT_RIGHT_BOTTOM);
    pr->setMargin({0, 0, 7, 3});
    b->setLayoutParameter(pr);
    layout->setLayoutType(Layout::Type::RELATIVE);
    layout->doLayout();
    EXPECT_EQ(b->getBoundingBox(), Rect(233, 3, 60, 40));
}

} // namespace
