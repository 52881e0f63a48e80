#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Printers.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = harness.runScene(Scene::create());
        view = ScrollView::create();
        view->setContentSize({300, 400});
        view->setPosition(100, 100); // the view covers x 100..400, y 100..500
        view->setInnerContainerSize({300, 1000});
        scene->addChild(view);
        button = Widget::create();
        button->setContentSize({200, 100});
        button->setPosition(150, 850); // near the top of the content: on screen at y 250..350
        button->setTouchEnabled(true);
        button->addClickEventListener([this](Ref*) { ++clicks; });
        view->addChild(button);
        harness.step();
    }

    engine::testing::Harness harness;
    Scene* scene = nullptr;
    ScrollView* view = nullptr;
    Widget* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollViewTest, InnerContainerIsNeverSmallerThanTheViewAndStartsAtTheTop) {
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));
    view->setInnerContainerSize({100, 100});
    EXPECT_EQ(view->getInnerContainerSize(), Size(300, 400));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    view->jumpToBottom();
    view->setInnerContainerSize({500, 700});
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -300)); // top-left corners meet again
    EXPECT_EQ(button->getParent(), view->getInnerContainer());
}

TEST_F(ScrollViewTest, ScrollBarFollowsTheContentAndHidesWhenIdle) {
    Rect top = view->getVerticalScrollBarRect();
    EXPECT_NEAR(top.size.height, 392.0f * 400 / 1000, 0.01f); // the visible share of the track
    EXPECT_NEAR(top.getMaxY(), 396, 0.01f);
    EXPECT_GT(top.getMinX(), 290);
    EXPECT_EQ(view->getHorizontalScrollBarRect().size, Size()); // content fits across
    EXPECT_EQ(view->getScrollBarDisplayedOpacity(), 0);         // hidden until something moves

    view->jumpToBottom();
    EXPECT_NEAR(view->getVerticalScrollBarRect().getMinY(), 4, 0.01f);
    EXPECT_EQ(view->getScrollBarDisplayedOpacity(), view->getScrollBarOpacity());
    harness.advance(0.5f);
    EXPECT_EQ(view->getScrollBarDisplayedOpacity(), 0);

    view->setScrollBarAutoHideEnabled(false);
    EXPECT_EQ(view->getScrollBarDisplayedOpacity(), view->getScrollBarOpacity());
    view->setScrollBarEnabled(false);
    EXPECT_EQ(view->getVerticalScrollBarRect().size, Size());
}

TEST_F(ScrollViewTest, ShortDragOnAButtonClicksAndDoesNotScroll) {
    // 10 points at 320 dpi is 0.03125 inch, under the cancel distance.
    harness.drag({{250, 300}, {250, 310}}, 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));
}

TEST_F(ScrollViewTest, LongDragOnAButtonScrollsAndClearsItsHighlight) {
    harness.touchDown({250, 300});
    harness.step();
    EXPECT_TRUE(button->isHighlighted());
    harness.touchMove({250, 340});
    harness.step();
    EXPECT_FALSE(button->isHighlighted());
    harness.touchMove({250, 380});
    harness.step();
    harness.touchUp({250, 380});
    harness.step();
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(view->getInnerContainerPosition().y, -600.0f);
}

TEST_F(ScrollViewTest, DragAlongTheOtherAxisLeavesTheButtonPressed) {
    harness.drag({{200, 300}, {280, 300}}, 4);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));
}

TEST_F(ScrollViewTest, ButtonScrolledOutOfTheViewIsNotHit) {
    view->jumpToBottom(); // the button is now at y 850..950 + 100: far above the view
    Vec2 onScreen = button->convertToWorldSpace({100, 50});
    EXPECT_GT(onScreen.y, 500.0f);
    harness.tap(onScreen);
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollViewTest, DragStaysInRangeWithoutBounceAndBouncesBackWithIt) {
    harness.drag({{250, 450}, {250, 150}}, 6); // pull the content down: it is at the top already
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));

    view->setBounceEnabled(true);
    harness.drag({{250, 450}, {250, 150}}, 6);
    EXPECT_LT(view->getInnerContainerPosition().y, -600.0f);
    harness.advance(1.0f);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));
}

TEST_F(ScrollViewTest, FlickKeepsScrollingThenStops) {
    harness.drag({{250, 150}, {250, 450}}, 3); // fast: 100 points per frame
    float atRelease = view->getInnerContainerPosition().y;
    EXPECT_TRUE(view->isAutoScrolling());
    harness.advance(2.0f);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_GT(view->getInnerContainerPosition().y, atRelease);
    EXPECT_LE(view->getInnerContainerPosition().y, 0.0f);
}

TEST_F(ScrollViewTest, JumpsAndPercentagesStayInRange) {
    struct Case {
        const char* name;
        float percent;
        float y;
    };
    const Case kCases[] = {{"top", 0, -600}, {"middle", 50, -300}, {"bottom", 100, 0}, {"past", 150, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        view->jumpToPercentVertical(c.percent);
        EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, c.y));
    }
    view->scrollToTop(0.5f, true);
    harness.advance(0.25f);
    EXPECT_TRUE(view->isAutoScrolling());
    view->stopAutoScroll();
    float stopped = view->getInnerContainerPosition().y;
    harness.advance(0.5f);
    EXPECT_EQ(view->getInnerContainerPosition().y, stopped);
}

/// A list view that logs every move of its inner container.
class CountingList : public ListView {
public:
    static CountingList* create() {
        auto* list = new CountingList();
        list->init();
        list->autorelease();
        return list;
    }
    int moves = 0;

protected:
    void moveInnerContainer(const Vec2& delta, bool canStartBounceBack) override {
        ListView::moveInnerContainer(delta, canStartBounceBack);
        ++moves;
    }
};

class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = harness.runScene(Scene::create());
        list = CountingList::create();
        list->setContentSize({200, 250});
        list->setItemsMargin(10);
        list->setTopPadding(5);
        scene->addChild(list);
    }

    Widget* item(float height, int tag) {
        Widget* w = Widget::create();
        w->setContentSize({200, height});
        w->setTag(tag);
        return w;
    }

    std::vector<int> tags() const {
        std::vector<int> out;
        for (Widget* w : list->getItems()) {
            out.push_back(w->getTag());
        }
        return out;
    }

    engine::testing::Harness harness;
    Scene* scene = nullptr;
    CountingList* list = nullptr;
};

TEST_F(ListViewTest, InsertAndRemoveKeepOrderAndRelayout) {
    list->pushBackCustomItem(item(100, 1));
    list->pushBackCustomItem(item(100, 3));
    list->insertCustomItem(item(50, 2), 1);
    list->addChild(item(100, 4)); // plain addChild appends too
    EXPECT_EQ(tags(), (std::vector<int>{1, 2, 3, 4}));

    harness.step(); // a visit lays the list out as well
    // 5 + 100 + 10 + 50 + 10 + 100 + 10 + 100 = 385; item tops from the inner container's top.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 385));
    EXPECT_EQ(list->getItem(0)->getBoundingBox().getMaxY(), 380.0f);
    EXPECT_EQ(list->getItem(1)->getBoundingBox().getMaxY(), 270.0f);
    EXPECT_EQ(list->getItem(3)->getBoundingBox().getMinY(), 0.0f);

    list->removeItem(1);
    list->getItem(0)->removeFromParent(); // removing it any way drops it from the list
    EXPECT_EQ(tags(), (std::vector<int>{3, 4}));
    list->doLayout();
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 250)); // 215 of items: the view's height
    EXPECT_EQ(list->getItem(0)->getBoundingBox().getMaxY(), 245.0f);

    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
}

TEST_F(ListViewTest, JumpToItemPutsItsCornerAtTheViewsCornerThroughTheMoveHook) {
    for (int i = 0; i < 6; ++i) {
        list->pushBackCustomItem(item(100, i));
    }
    list->moves = 0;
    list->jumpToItem(3, Vec2(0, 0), Vec2(0, 0));
    Rect box = list->getItem(3)->getBoundingBox();
    EXPECT_EQ(list->getInnerContainerPosition().y + box.getMinY(), 0.0f);
    EXPECT_EQ(list->moves, 1);
}

TEST_F(ListViewTest, HorizontalListLaysItemsInARow) {
    list->setDirection(ScrollView::Direction::HORIZONTAL);
    list->setTopPadding(0);
    list->setGravity(ListView::Gravity::CENTER_VERTICAL);
    for (int i = 0; i < 3; ++i) {
        Widget* w = item(50, i);
        w->setContentSize({80, 50});
        list->pushBackCustomItem(w);
    }
    list->doLayout();
    EXPECT_EQ(list->getInnerContainerSize(), Size(260, 250));
    EXPECT_EQ(list->getItem(1)->getBoundingBox(), Rect(90, 100, 80, 50));
}

class PageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = harness.runScene(Scene::create());
        pages = PageView::create();
        pages->setContentSize({300, 200});
        scene->addChild(pages);
        for (int i = 0; i < 4; ++i) {
            Widget* page = Widget::create();
            page->setContentSize({300, 200});
            pages->addPage(page);
        }
        harness.step();
    }

    engine::testing::Harness harness;
    Scene* scene = nullptr;
    PageView* pages = nullptr;
};

TEST_F(PageViewTest, CurrentPageAndJumps) {
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    pages->setCurrentPageIndex(2);
    EXPECT_EQ(pages->getInnerContainerPosition(), Vec2(-600, 0));
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    pages->removeAllPages();
    EXPECT_EQ(pages->getCurrentPageIndex(), -1);
}

TEST_F(PageViewTest, ReleaseSnapsToTheNearestPage) {
    struct Case {
        const char* name;
        float dragTo;
        int frames;
        ssize_t page;
    };
    const Case kCases[] = {
        {"slow, under half a page", 180, 40, 0},
        {"slow, past half a page", 100, 40, 1},
        {"quick flick", 240, 2, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        pages->setCurrentPageIndex(0);
        harness.drag({{290, 100}, {c.dragTo, 100}}, c.frames);
        harness.step(engine::testing::Harness::kFrame, 60);
        EXPECT_EQ(pages->getCurrentPageIndex(), c.page);
        EXPECT_EQ(pages->getInnerContainerPosition(), Vec2(-300.0f * static_cast<float>(c.page), 0));
    }
}

TEST_F(PageViewTest, ScrollToPageArrivesInTheGivenTime) {
    pages->scrollToPage(3, 0.8f);
    harness.advance(0.4f);
    EXPECT_NE(pages->getInnerContainerPosition(), Vec2(-900, 0));
    harness.advance(0.41f);
    EXPECT_EQ(pages->getInnerContainerPosition(), Vec2(-900, 0));
}

} // namespace
