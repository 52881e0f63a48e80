#include "framework/widgets/GoodPageView.h"

#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/GoodPageItem.h"
#include "framework/widgets/PageViewListener.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::testing::Harness;

class Page : public engine::ui::Widget, public tessera::GoodPageItem {
public:
    Page() = default;
    void loadContent() override { ++loads; }
    int loads = 0;
};

class Listener : public tessera::PageViewListener {
public:
    void onPageChanged() override { pages.push_back(view->getCurrentPageIndex()); }
    tessera::GoodPageView* view = nullptr;
    std::vector<ssize_t> pages;
};

class GoodPageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        harness.runScene(scene.get());
        view = tessera::make<tessera::GoodPageView>(scene.get());
        ASSERT_NE(view, nullptr);
        for (int i = 0; i < 6; ++i) {
            Page* page = tessera::create<Page>();
            page->setContentSize(view->getContentSize());
            view->addPage(page);
            all.push_back(page);
        }
        listener.view = view;
        view->listener = &listener;
    }

    std::vector<int> visible() const {
        std::vector<int> out;
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i]->isVisible()) {
                out.push_back(static_cast<int>(i));
            }
        }
        return out;
    }

    Harness harness;
    engine::RefPtr<engine::Scene> scene;
    tessera::GoodPageView* view = nullptr;
    std::vector<Page*> all;
    Listener listener;
};

TEST_F(GoodPageViewTest, FillsTheScreen) {
    EXPECT_EQ(view->getContentSize(), engine::Size(750, 1334));
    EXPECT_EQ(view->getDirection(), engine::ui::ScrollView::Direction::HORIZONTAL);
    EXPECT_TRUE(view->isBounceEnabled());
}

TEST_F(GoodPageViewTest, AtRestOnlyTheCurrentPageIsVisible) {
    view->setCurrentPageIndex(3);
    EXPECT_EQ(visible(), (std::vector<int>{3})) << "neighbours touching the screen edges count as outside";
    view->startAutoScrollToDestination({-3 * 750.0f - 200, 0}, 0, false);
    EXPECT_EQ(visible(), (std::vector<int>{3, 4})) << "mid-swipe two pages show";
}

TEST_F(GoodPageViewTest, ReportsEachPageChangeAndLoadsEachPageOnce) {
    view->setCurrentPageIndex(3);
    view->setCurrentPageIndex(2);
    view->setCurrentPageIndex(3);
    view->setCurrentPageIndex(4);
    view->setCurrentPageIndex(3);
    EXPECT_EQ(listener.pages, (std::vector<ssize_t>{3, 2, 3, 4, 3}));
    const int kLoads[] = {0, 0, 1, 1, 1, 0};
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i]->loads, kLoads[i]) << "page " << i;
    }
}

TEST_F(GoodPageViewTest, ReturningToPageZeroFirstReportsNothing) {
    view->setCurrentPageIndex(0);
    EXPECT_TRUE(listener.pages.empty());
    view->setCurrentPageIndex(1);
    view->setCurrentPageIndex(0);
    EXPECT_EQ(listener.pages, (std::vector<ssize_t>{1, 0}));
}

TEST_F(GoodPageViewTest, SwipeSnapsToTheNextPage) {
    harness.drag({{600, 600}, {200, 600}}, 10);
    harness.advance(1.0f);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -750);
    EXPECT_EQ(visible(), (std::vector<int>{1}));
    EXPECT_EQ(listener.pages, (std::vector<ssize_t>{1}));
}

} // namespace
