/*
 * Feeds hand-written JSON into a local ShapeConfig and checks which entries survive, how wrong or
 * absent numbers are read, and what is left after bad input. Refusals are also seen through the
 * log, so the tests set up a LogCapture before they load anything. The last test uses the
 * process-wide ShapeConfig::shared() instead and holds the packaged data to the limits that the
 * piece code and the generator work with.
 */
#include "classic/ShapeConfig.h"

#include "engine/testing/LogCapture.h"

#include "classic/FillData.h"
#include "classic/ShapeData.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// A fragment without outer braces: the tests put "{" before it and further keys after it. Group 3
// has three points instead of five, which makes a shape that names it unusable.
const char* const kFiveGroups = R"("groups": {
    "1": [{"x": 1, "y": 0}, {"x": 1}, {"x": 1}, {"x": 1}, {"x": 1, "y": 0.5, "z": 3}],
    "2": [{}, {}, {}, {}, {}],
    "3": [{}, {}, {}]
})";

std::vector<std::string> cellsOf(const std::vector<ShapeItemConfig>& list) {
    std::vector<std::string> out;
    for (const ShapeItemConfig& s : list) {
        out.push_back(s.cells);
    }
    return out;
}

} // namespace

TEST(ShapeConfigTest, ReadsEntriesTolerantlyAndSkipsTheUnusable) {
    engine::testing::LogCapture log;
    ShapeConfig config;
    // Eleven entries go in and three come out, which gives the eight skips counted below. An entry
    // can fail by its type, its cells text or its group.
    config.loadFromText(std::string("{") + kFiveGroups + R"(, "shapes": [
        {"cells": "10-11", "group": 1},
        {"cells": 5, "group": 2},
        {"cells": "1", "group": "x"},
        {"cells": "11", "group": 2.9},
        "not an object",
        {"cells": "11-1", "group": 1},
        {"cells": "11-", "group": 1},
        {"cells": "", "group": 1},
        {"cells": "1", "group": 3},
        {"cells": "111", "group": 4},
        {"cells": "1-1", "group": 1}
    ], "rule1": {"x": 5, "y": "no"}, "rule2": [1, 2]})");
    // "1" with a non-numeric group falls to group 0, which has no curve.
    EXPECT_EQ(cellsOf(config.shapes), (std::vector<std::string>{"10-11", "11", "1-1"}));
    // 2.9 is cut to 2, not rounded: 3 would name the short curve and lose the piece.
    EXPECT_EQ(config.shapes[1].group, 2);
    EXPECT_EQ(log.count("skipped"), 8u);
    EXPECT_FLOAT_EQ(config.rule1.x, 5);
    EXPECT_FLOAT_EQ(config.rule1.y, 0);
    EXPECT_FLOAT_EQ(config.rule2.x, 0);
    const std::vector<GroupConfig>& curve = config.getGroupConfig(1);
    ASSERT_EQ(curve.size(), 5u);
    EXPECT_FLOAT_EQ(curve[1].y, 0);
    // An absent z reads as 1, while an absent y reads as 0.
    EXPECT_FLOAT_EQ(curve[1].z, 1);
    EXPECT_FLOAT_EQ(curve[4].z, 3);
    EXPECT_TRUE(config.getGroupConfig(99).empty());
}

TEST(ShapeConfigTest, MalformedFileEmptiesTheCatalogue) {
    engine::testing::LogCapture log;
    ShapeConfig config;
    config.loadFromText(std::string("{") + kFiveGroups + R"(, "shapes": [{"cells": "1", "group": 1}]})");
    ASSERT_EQ(config.shapes.size(), 1u);
    // The config already holds one piece here, so this shows that a failed load drops the old
    // catalogue instead of keeping it.
    config.loadFromText("{\"shapes\": [");
    EXPECT_TRUE(config.shapes.empty());
    EXPECT_TRUE(config.groups.empty());
    config.loadFromText(R"({"shapes": {"cells": "1"}, "groups": 3})");
    EXPECT_TRUE(config.shapes.empty());
}

TEST(ShapeConfigTest, FallingBlockListKeepsTightPatternsOrFallsBackToTheSeven) {
    engine::testing::LogCapture log;
    ShapeConfig config;
    // "110-000" has an empty row and "01-1" has rows of unequal length. "10-01" stays, since each
    // of its rows and columns holds a block.
    config.loadTetrisShapesFromText(
        R"({"shapes": [{"cells": "1111"}, {"cells": "110-000"}, {"cells": "10-01"}, {"cells": "01-1"}, {"cells": 7}]})");
    EXPECT_EQ(cellsOf(config.tetrisShapes), (std::vector<std::string>{"1111", "10-01"}));

    // A piece spawns with its top row at most one row above the board, so four rows is the tallest that can.
    log.clear();
    config.loadTetrisShapesFromText(
        R"({"shapes": [{"cells": "1-1-1-1"}, {"cells": "1-1-1-1-1"}, {"cells": "11111"}, {"cells": "10-10-10-10-11"}]})");
    EXPECT_EQ(cellsOf(config.tetrisShapes), (std::vector<std::string>{"1-1-1-1", "11111"}));
    EXPECT_EQ(log.count("can never spawn"), 2u) << "one line per refused piece";
    EXPECT_EQ(log.lines().size(), 2u);

    // Text that does not parse, a root that is no object and a list without a usable pattern all
    // end in the same seven pieces.
    for (const char* bad : {"", "[]", R"({"shapes": [{"cells": "0-0"}]})"}) {
        SCOPED_TRACE(bad);
        log.clear();
        config.loadTetrisShapesFromText(bad);
        EXPECT_EQ(config.tetrisShapes.size(), 7u);
        EXPECT_TRUE(log.contains("built-in"));
    }
}

// The packaged catalogue must serve every rule of the generator at every difficulty.
TEST(ShapeConfigTest, PackagedCatalogueHoldsWhatTheGeneratorNeeds) {
    engine::testing::LogCapture log;
    ShapeConfig* config = ShapeConfig::shared();
    EXPECT_EQ(log.count("skipped"), 0u);
    ASSERT_FALSE(config->shapes.empty());
    std::set<int> groupsUsed;
    bool singleBlock = false;
    for (const ShapeItemConfig& item : config->shapes) {
        SCOPED_TRACE(item.cells);
        const ShapeData data(item.cells);
        // A piece's blocks are laid out in a five by five layer (see ShapeTest), so a larger
        // pattern would not fit.
        EXPECT_LE(data.width, 5);
        EXPECT_LE(data.height, 5);
        EXPECT_GE(item.group, 1);
        EXPECT_LE(item.group, 17);
        groupsUsed.insert(item.group);
        if (item.cells == "1") {
            singleBlock = true;
            for (const GroupConfig& point : config->getGroupConfig(item.group)) {
                EXPECT_GT(point.x + point.y * 0.9, 0.01); // a positive weight at every point and round
            }
        }
    }
    EXPECT_TRUE(singleBlock);
    for (int g = 1; g <= 4; ++g) {
        EXPECT_TRUE(groupsUsed.contains(g)) << "group " << g;
    }
    EXPECT_TRUE(groupsUsed.contains(9));
    EXPECT_GT(config->rule1.x, 0);
    EXPECT_EQ(config->getTetrisShapes().size(), 7u);
    for (const ShapeItemConfig& t : config->getTetrisShapes()) {
        const ShapeData data(t.cells);
        // Counts the set cells, not the size of the grid: a pattern of two rows by three columns
        // must have two holes.
        EXPECT_EQ(std::count(data.cells.begin(), data.cells.end(), true), 4) << t.cells;
    }
}
