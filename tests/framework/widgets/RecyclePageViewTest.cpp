/*
 * Drives a RecyclePageView inside a harness scene and checks which of its pages hold content after
 * jumps, swipes and reloads. The data source makes a numbered Content for each request and counts
 * the requests, while Content keeps a count of live instances. Reading both counts tells a page
 * that was filled again from one that was kept, and a released page from one merely hidden. The
 * fixture checks after each test that no Content has outlived the view.
 */
#include "framework/widgets/RecyclePageView.h"

#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/PageViewDataSource.h"
#include "framework/widgets/PageWrapper.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::testing::Harness;

/// Page content that counts how many of it are alive.
class Content : public engine::ui::Widget {
public:
    Content() { ++s_alive; }
    ~Content() override { --s_alive; }
    int index = -1;
    // Shared by all tests in the process, so a Content leaked in one test would also upset the
    // counts of the next.
    static inline int s_alive = 0;
};

class Pages : public tessera::PageViewDataSource {
public:
    int numOfPages() override { return count; }
    engine::ui::Widget* pageAtIndex(int index) override {
        auto* content = tessera::create<Content>();
        content->index = index;
        ++made;
        return content;
    }
    int count = 10;
    int made = 0;
};

class RecyclePageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        harness.runScene(scene.get());
        view = tessera::make<tessera::RecyclePageView>(scene.get(), engine::Size(300, 400));
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        // Removing the view while pages still exists matters, because the view was given a pointer
        // to it. The step then lets releases put off to the end of a frame happen before the
        // count.
        scene->removeAllChildren();
        harness.step();
        EXPECT_EQ(Content::s_alive, 0);
    }

    /// Indices of the pages that hold content.
    std::vector<int> filled() const {
        std::vector<int> out;
        for (size_t i = 0; i < view->getItems().size(); ++i) {
            auto* holder = dynamic_cast<tessera::PageWrapper*>(view->getItems()[i]);
            if (holder != nullptr && holder->getContent() != nullptr) {
                // The cast is valid because Pages makes nothing but Content. The check stays an
                // EXPECT, since ASSERT macros cannot be used in a function that returns a value.
                EXPECT_EQ(static_cast<Content*>(holder->getContent())->index, static_cast<int>(i));
                out.push_back(static_cast<int>(i));
            }
        }
        return out;
    }

    Harness harness;
    engine::RefPtr<engine::Scene> scene;
    tessera::RecyclePageView* view = nullptr;
    Pages pages;
};

TEST_F(RecyclePageViewTest, ContentLivesInTheCurrentPageAndItsNeighbours) {
    engine::testing::LogCapture log;
    view->setDataSource(&pages);
    EXPECT_EQ(view->getItems().size(), 10u);
    // Page 0 has no left neighbour, so two pages are filled instead of three.
    EXPECT_EQ(filled(), (std::vector<int>{0, 1}));
    view->setCurrentPageIndex(5);
    EXPECT_EQ(filled(), (std::vector<int>{4, 5, 6})) << "a jump empties the pages left behind";
    view->setCurrentPageIndex(6);
    EXPECT_EQ(filled(), (std::vector<int>{5, 6, 7}));
    EXPECT_TRUE(log.contains("recycle"));
    view->setCurrentPageIndex(5);
    view->reloadData();
    EXPECT_EQ(view->getCurrentPageIndex(), 5);
    EXPECT_EQ(filled(), (std::vector<int>{4, 5, 6}));
}

TEST_F(RecyclePageViewTest, RecycledContentIsReleased) {
    view->setDataSource(&pages);
    for (int page = 0; page < 10; ++page) {
        view->setCurrentPageIndex(page);
        harness.step();
        EXPECT_LE(Content::s_alive, 3) << "page " << page;
    }
    // Loading fills pages 0 and 1, and each move to page p up to 8 adds page p + 1, which gives 2
    // + 8 = 10. A higher number would mean that a kept neighbour was made again.
    EXPECT_EQ(pages.made, 10) << "each page filled once on the way";
}

TEST_F(RecyclePageViewTest, SwipeMovesOnePage) {
    view->setDataSource(&pages);
    view->setPosition(100, 300);
    // The finger travels 200 units left, two thirds of the 300-wide page, and the second that
    // follows lets the page settle.
    harness.drag({{350, 500}, {150, 500}}, 10);
    harness.advance(1.0f);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
    EXPECT_EQ(filled(), (std::vector<int>{0, 1, 2}));
}

TEST_F(RecyclePageViewTest, ReloadWithFewerPagesStaysInRange) {
    view->setDataSource(&pages);
    view->setCurrentPageIndex(8);
    pages.count = 3;
    view->reloadData();
    // Index 8 no longer exists among 3 pages, so it is clamped to the last one, 2, whose only
    // neighbour is page 1.
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    EXPECT_EQ(filled(), (std::vector<int>{1, 2}));
    pages.count = 0;
    view->reloadData();
    EXPECT_TRUE(view->getItems().empty());
}

TEST_F(RecyclePageViewTest, NullDataSourceIsRefused) {
    engine::testing::LogCapture log;
    view->setDataSource(nullptr);
    view->reloadData();
    EXPECT_TRUE(log.contains("setDataSource"));
    EXPECT_TRUE(view->getItems().empty());
}

} // namespace
