/*
 * Feeds a 250-high TableView from a configurable data source and checks offsets, visible cells,
 * scrolling and cell reuse. Rows of all sections share one flat index, counted from the top, while
 * offsets and positions are measured from the bottom of the inner container. The container's y is
 * therefore at its lowest at the top of the list and 0 at the end. The source logs each row it is
 * asked for and counts the cells it has to make, which separates reused cells from new ones. Its
 * table pointer must be set before it is handed to the table, because it dequeues from there.
 */
#include "framework/widgets/TableView.h"

#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/TableViewDataSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace {

using engine::Vec2;
using engine::testing::Harness;

// Differs from RowCell in type alone. Neither derives from the other, so a dequeue or a
// dynamic_cast for one kind cannot accept the other.
class HeaderCell : public tessera::TableViewCell {
public:
    HeaderCell() = default;
};

class RowCell : public tessera::TableViewCell {
public:
    RowCell() = default;
};

/// Sections of rows; row 0 of a section is a header when `headers` is set. Counts the cells it makes.
class Source : public tessera::TableViewDataSource {
public:
    int numOfSections() override { return static_cast<int>(rows.size()); }
    int numOfCellsInSection(int section) override { return rows[static_cast<size_t>(section)]; }
    float heightOfCell(int section, int row) override { return height ? height(section, row) : 100.0f; }
    tessera::TableViewCell* cellAtIndex(int section, int row) override {
        // Logged before any reuse, so the list counts requests, while made counts new cells.
        asked.push_back({section, row});
        const bool header = headers && row == 0;
        tessera::TableViewCell* cell = nullptr;
        if (header) {
            // The pool is tried first and a new cell is made only when it holds none of this type.
            cell = table->dequeueCell<HeaderCell>();
        } else {
            cell = table->dequeueCell<RowCell>();
        }
        if (cell == nullptr) {
            ++made;
            cell = header ? static_cast<tessera::TableViewCell*>(tessera::create<HeaderCell>())
                          : tessera::create<RowCell>();
        }
        // A reused cell still carries the name of its former row, so the name is set on every
        // request.
        cell->setName(std::to_string(section) + ":" + std::to_string(row));
        return cell;
    }

    // One entry per section, holding its number of rows: {20} is a single section of 20 rows.
    std::vector<int> rows;
    std::function<float(int, int)> height;
    bool headers = false;
    tessera::TableView* table = nullptr;
    std::vector<std::pair<int, int>> asked;
    int made = 0;
};

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        harness.runScene(scene.get());
        table = tessera::make<tessera::TableView>(scene.get(), engine::Size(400, 250));
        ASSERT_NE(table, nullptr);
        source.table = table;
    }

    /// Flat indices of the cells on screen, in order.
    std::vector<int> shown() const {
        std::vector<int> out;
        // The offsets have one entry per row of the whole table, so their count is the range of
        // flat indices.
        for (int i = 0; i < static_cast<int>(table->getCellOffsets().size()); ++i) {
            if (table->getActiveCell(i) != nullptr) {
                out.push_back(i);
            }
        }
        return out;
    }

    /// Names of the cells on screen (section:row), top first.
    std::vector<std::string> shownNames() const {
        std::vector<std::string> out;
        for (int i : shown()) {
            out.push_back(table->getActiveCell(i)->getName());
        }
        return out;
    }

    Harness harness;
    engine::RefPtr<engine::Scene> scene;
    tessera::TableView* table = nullptr;
    Source source;
};

TEST_F(TableViewTest, OffsetsAndFirstScreenOfTwoSections) {
    source.rows = {3, 3};
    table->setDataSource(&source);
    EXPECT_EQ(table->getInnerContainerSize(), engine::Size(400, 600));
    // Each offset is a row's bottom edge: the first of six 100-high rows in a 600-high container
    // starts at 500.
    EXPECT_EQ(table->getCellOffsets(), (std::vector<float>{500, 400, 300, 200, 100, 0}));
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2})) << "cell 2 straddles the bottom edge";
    EXPECT_EQ(table->getInnerContainer()->getChildrenCount(), 3u);
    EXPECT_EQ(table->getActiveCell(1)->getPosition(), Vec2(200, 450)) << "centred in its band";
    // Flat index 3 is not on screen yet; asking for it creates the cell and makes it active.
    tessera::TableViewCell* cell = table->getCell(1, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getName(), "1:0");
    EXPECT_EQ(cell, table->getActiveCell(3));
}

TEST_F(TableViewTest, PaddingAndShortContent) {
    struct Case {
        const char* name;
        std::vector<int> rows;
        float rowHeight;
        float top;
        float bottom;
        float content;
        std::vector<float> offsets;
    };
    // Content is never lower than the view. Three rows of 50 need 150, so the container stays at
    // 250 and the first row starts at 250 - 50 = 200. In the last case 20 + 300 + 30 = 350, and
    // the first row starts at 350 - 20 - 100 = 230.
    const std::vector<Case> kCases = {
        {"short content packs at the top", {3}, 50, 0, 0, 250, {200, 150, 100}},
        {"padding above and below", {2}, 100, 20, 30, 250, {130, 30}},
        {"padding grows long content", {3}, 100, 20, 30, 350, {230, 130, 30}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        source.rows = c.rows;
        source.height = [&c](int, int) { return c.rowHeight; };
        // Set before the data source so that the load already includes the padding.
        table->setPadding(c.top, c.bottom);
        table->setDataSource(&source);
        EXPECT_FLOAT_EQ(table->getInnerContainerSize().height, c.content);
        EXPECT_EQ(table->getCellOffsets(), c.offsets);
    }
}

TEST_F(TableViewTest, JumpsCentreTheRowWithinTheScrollRange) {
    source.rows = {3, 3};
    table->setDataSource(&source);
    struct Case {
        const char* name;
        int section;
        int row;
        float y;
        std::vector<int> visible;
    };
    // The y wanted is 125 - (offset + 50), kept between 250 - 600 = -350 and 0. Row 2 has offset
    // 300, which gives -225; row 0 would give -425 and stops at -350; the last row would give 75
    // and stops at 0. Addresses that do not exist end at 0 as well.
    const Case kCases[] = {
        {"middle row centred", 0, 2, -225, {1, 2, 3}},
        {"first row: content top at the view top", 0, 0, -350, {0, 1, 2}},
        {"last row: content bottom at the view bottom", 1, 2, 0, {3, 4, 5}},
        {"row past its section", 0, 3, 0, {3, 4, 5}},
        {"section out of range", 5, 0, 0, {3, 4, 5}},
        {"negative row", 1, -1, 0, {3, 4, 5}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Starts each case from the top, so that a y of 0 can only come from the second jump.
        table->jumpToItem(0, 0);
        table->jumpToItem(c.section, c.row);
        EXPECT_FLOAT_EQ(table->getInnerContainerPosition().y, c.y);
        EXPECT_EQ(shown(), c.visible);
    }
}

// The container is as high as the view, so the scroll range is empty and centring has nowhere to
// go.
TEST_F(TableViewTest, ShortContentJumpsStayAtTheOrigin) {
    source.rows = {3};
    source.height = [](int, int) { return 50.0f; };
    table->setDataSource(&source);
    for (int row = 0; row < 3; ++row) {
        table->jumpToItem(0, row);
        EXPECT_EQ(table->getInnerContainerPosition(), Vec2(0, 0));
    }
}

TEST_F(TableViewTest, ScrollToItemArrivesOverTheDuration) {
    source.rows = {20};
    table->setDataSource(&source);
    table->scrollToItem(0, 10, 0.5f);
    harness.advance(0.25f);
    const float halfway = table->getInnerContainerPosition().y;
    harness.advance(0.5f);
    // Row 10 of 20 has offset 900, so its centre at 950 meets the view's middle at y = -825. The
    // scroll starts from 250 - 2000 = -1750.
    const float target = -(table->getCellOffsets()[10] + 50 - 125);
    EXPECT_FLOAT_EQ(table->getInnerContainerPosition().y, target);
    EXPECT_LT(halfway, target) << "still on its way after half the time";
    EXPECT_NE(table->getActiveCell(10), nullptr);
    EXPECT_EQ(table->getActiveCell(0), nullptr);
}

TEST_F(TableViewTest, OutOfRangeIndicesGiveNull) {
    source.rows = {3, 3};
    table->setDataSource(&source);
    const size_t asked = source.asked.size();
    for (int index : {-1, 6, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(table->getCellByIdx(index), nullptr);
        EXPECT_EQ(table->_ensureCellAt(index), nullptr);
    }
    // Simply adding row 3 to the start of section 0 would yield flat index 3, which is row 0 of
    // section 1.
    EXPECT_EQ(table->getCell(0, 3), nullptr) << "row past its section";
    EXPECT_EQ(table->getCell(2, 0), nullptr);
    EXPECT_EQ(source.asked.size(), asked) << "the data source is not asked for rows that do not exist";
    EXPECT_NE(table->getCellByIdx(5), nullptr);
}

TEST_F(TableViewTest, IndexPathsAcrossSections) {
    source.rows = {2, 0, 3};
    table->setDataSource(&source);
    // The empty section takes no flat index, so index 2 passes over it to the first row of section
    // 2.
    const std::pair<int, int> kPaths[] = {{0, 0}, {0, 1}, {2, 0}, {2, 1}, {2, 2}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(table->_getIndexPath(i), kPaths[i]) << i;
    }
    EXPECT_EQ(table->getCell(2, 1)->getName(), "2:1");
}

TEST_F(TableViewTest, ScrollingReusesCellsByType) {
    source.rows = {10, 10, 10, 10};
    source.headers = true;
    table->setDataSource(&source);
    const int firstScreen = source.made;
    // Scroll through all 40 rows and back, a third of a row per step.
    for (int step = 0; step < 120; ++step) {
        table->jumpToPosition({0, table->getInnerContainerPosition().y + 33});
        for (int i : shown()) {
            tessera::TableViewCell* cell = table->getActiveCell(i);
            const bool header = i % 10 == 0;
            EXPECT_EQ(dynamic_cast<HeaderCell*>(cell) != nullptr, header) << "row " << i;
        }
    }
    for (int step = 0; step < 120; ++step) {
        table->jumpToPosition({0, table->getInnerContainerPosition().y - 33});
    }
    EXPECT_LE(source.made, firstScreen + 4) << "a screenful of rows plus the headers passing by";
    // A 250-high view can cut across at most four 100-high rows.
    EXPECT_LE(table->getInnerContainer()->getChildrenCount(), 4u);
    // Cells waiting in the pool must not remain children of the container.
    EXPECT_EQ(table->getInnerContainer()->getChildrenCount(), table->getActiveCellCount());
}

TEST_F(TableViewTest, DequeueTakesTheFirstCellOfTheType) {
    source.rows = {3};
    source.headers = true;
    table->setDataSource(&source);
    // Recycle the three shown cells, in order: header, row A, row B.
    tessera::TableViewCell* a = table->getActiveCell(1);
    tessera::TableViewCell* b = table->getActiveCell(2);
    // With no sections left, the reload moves every shown cell to the pool. The pool keeps them
    // alive, so a and b can still be compared.
    source.rows = {};
    table->reloadData();
    ASSERT_EQ(table->getReusePool().size(), 3u);
    EXPECT_EQ(table->dequeueCell<RowCell>(), a);
    ASSERT_EQ(table->getReusePool().size(), 2u);
    // Taking a row cell skips the header in front of it and leaves the order of the others
    // unchanged.
    EXPECT_NE(dynamic_cast<HeaderCell*>(table->getReusePool()[0]), nullptr);
    EXPECT_EQ(table->getReusePool()[1], b);
    EXPECT_EQ(table->dequeueCell<RowCell>(), b);
    // The header is still in the pool, but it is no match for a RowCell.
    EXPECT_EQ(table->dequeueCell<RowCell>(), nullptr);
}

TEST_F(TableViewTest, ReloadsKeepWhatIsOnScreen) {
    source.rows = {20};
    table->setDataSource(&source);
    table->jumpToItem(0, 8);
    const Vec2 position = table->getInnerContainerPosition();
    const std::vector<std::string> before = shownNames();

    table->reloadData();
    EXPECT_EQ(table->getInnerContainerPosition(), position) << "same data, same rows";
    EXPECT_EQ(shownNames(), before);

    // Rows appended at the bottom: the ones on screen stay where they were on screen.
    auto screenY = [this](int index) {
        return table->getActiveCell(index)->getPosition().y + table->getInnerContainerPosition().y;
    };
    const float rowEight = screenY(8);
    source.rows = {30};
    table->reloadAndKeepPosition();
    EXPECT_EQ(shownNames(), before);
    // Ten more rows below raise each offset by 1000, so the container has to move from -1025 to
    // -2025 to keep row 8 centred at 125.
    EXPECT_FLOAT_EQ(screenY(8), rowEight);

    table->reloadAndJumpToItem(0, 29);
    EXPECT_EQ(table->getInnerContainerPosition().y, 0);
    table->reloadAndJumpToPosition({0, -500});
    EXPECT_EQ(table->getInnerContainerPosition().y, -500);
    // Row 25 has offset 400 and spans -100 to 0 on screen, so a row that merely meets the bottom
    // edge counts as visible.
    EXPECT_EQ(shown(), (std::vector<int>{22, 23, 24, 25})) << "row 25 touches the bottom edge";
}

TEST_F(TableViewTest, KeepPositionFromShortContentStartsAtTheTop) {
    source.rows = {2};
    table->setDataSource(&source);
    source.rows = {10};
    table->reloadAndKeepPosition();
    // Short content rests at y = 0, which in a 1000-high container would be the end of the list.
    // What is kept is the distance from the top, so y becomes -750.
    EXPECT_FLOAT_EQ(table->getInnerContainerPosition().y, 250 - 1000);
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2}));
}

TEST_F(TableViewTest, DraggingShowsTheRowsUnderTheView) {
    source.rows = {50};
    table->setDataSource(&source);
    table->setPosition(100, 300);
    harness.drag({{300, 350}, {300, 750}}, 20);
    harness.advance(2.0f);
    const float y = table->getInnerContainerPosition().y;
    ASSERT_GT(y, -4750.0f) << "the drag moved the content";
    std::vector<int> expected;
    for (int i = 0; i < 50; ++i) {
        const float bottom = table->getCellOffsets()[static_cast<size_t>(i)] + y;
        // Strict comparisons leave out rows that only touch an edge. The table may show such a
        // row, hence the one extra allowed at the end.
        if (bottom < 250 && bottom + 100 > 0) {
            expected.push_back(i);
        }
    }
    const std::vector<int> actual = shown();
    for (int i : expected) {
        EXPECT_TRUE(std::find(actual.begin(), actual.end(), i) != actual.end()) << "row " << i << " is on screen";
    }
    EXPECT_LE(actual.size(), expected.size() + 1);
}

TEST_F(TableViewTest, NullDataSourceIsRefused) {
    engine::testing::LogCapture log;
    table->setDataSource(nullptr);
    EXPECT_TRUE(log.contains("setDataSource"));
    table->reloadData();
    table->reloadAndKeepPosition();
    EXPECT_EQ(table->getActiveCellCount(), 0u);
}

} // namespace
