#include "classic/ShapeGenerator.h"

#include "engine/base/Random.h"
#include "engine/testing/LogCapture.h"

#include "classic/FillData.h"
#include "classic/ShapeConfig.h"
#include "classic/StateManager.h"

#include <gtest/gtest.h>

#include <map>

// Without a Java side every remote switch reads 0: the limits are off (difficulty 17, curve point 4) and the
// bad-luck and combo rules are never chosen by calculateRule; their builders are driven directly here.
namespace {

class ShapeGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = *ShapeConfig::shared();
        ShapeGenerator::badLuckFactor = 1;
        ShapeGenerator::lastBadLuckGroup = 0;
        StateManager::shared()->setSavedData({{"shct", 1}});
        engine::seedRandomEngine(1234);
    }
    void TearDown() override { *ShapeConfig::shared() = m_saved; }

    // A catalogue of the given pieces; every group gets five identical curve points.
    static void useCatalogue(const std::vector<ShapeItemConfig>& shapes, float x = 1, float y = 0) {
        ShapeConfig* config = ShapeConfig::shared();
        config->shapes = shapes;
        config->groups.clear();
        for (const ShapeItemConfig& s : shapes) {
            config->groups[std::to_string(s.group)] = std::vector<GroupConfig>(5, GroupConfig{x, y, 1});
        }
        config->rule1 = {};
        config->rule2 = {10, 0};
    }

    static FillData fullBoardExcept(std::initializer_list<IVec2> holes) {
        FillData board;
        for (int i = 0; i < 100; ++i) {
            board.fill(i, 1);
        }
        for (IVec2 h : holes) {
            board.empty(h.x, h.y);
        }
        return board;
    }

private:
    ShapeConfig m_saved;
};

} // namespace

TEST_F(ShapeGeneratorTest, WeightFormula) {
    struct Case {
        float x, y;
        int round;
        int weight;
    };
    const Case kCases[] = {
        {0.5f, -1, 1, 100}, // v is about -0.555: a falling curve never drops below 100
        {2, 0, 1, 200},     {2, 0, 57, 200}, {1, 0.5f, 10, 100}, // v is about 1.005
        {0, 0, 5, 0},       {-1, 0, 5, 0},   {1, 1, 1, 205},     // 1 + 0.1 + cos(0.3)
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " at round " << c.round);
        useCatalogue({{"1", 1}}, c.x, c.y);
        EXPECT_EQ(getGenerateChance(1, c.round), c.weight);
    }
    EXPECT_EQ(getGenerateChance(42, 1), 0); // no curve, no weight
    EXPECT_EQ(getCurrentDiffLevel(), 17);
}

TEST_F(ShapeGeneratorTest, WeightedPickFollowsTheWeights) {
    ShapeItemConfig a{"1", 1}, b{"11", 2}, c{"111", 3};
    const std::vector<Ticket> tickets{{&a, 100}, {&b, 300}, {&c, 600}};
    std::map<ShapeItemConfig*, int> counts;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        ++counts[randomShapeFromTickets(tickets)];
    }
    EXPECT_NEAR(counts[&a], kDraws * 0.1, 300);
    EXPECT_NEAR(counts[&b], kDraws * 0.3, 400);
    EXPECT_NEAR(counts[&c], kDraws * 0.6, 400);
    EXPECT_EQ(randomShapeFromTickets({}), nullptr);
}

TEST_F(ShapeGeneratorTest, ValidityRules) {
    useCatalogue({{"1", 1}});
    FillData board;
    ShapeGenerator normal(&board, false);
    ShapeGenerator lucky(&board, true);
    ShapeItemConfig g1{"111", 1}, g2{"111", 2}, g3{"111", 3}, small{"11", 2}, diag1{"10-01", 9}, diag2{"01-10", 9},
        empty{"", 4}, big{"111-111-111", 7};
    struct Case {
        const char* name;
        std::vector<ShapeItemConfig*> set;
        bool normalValid, luckyValid;
    };
    const Case kCases[] = {
        {"three groups, nine blocks", {&g1, &g2, &g3}, true, true},
        {"one group", {&g1, &g1, &g1}, false, false},
        {"two of group 9", {&diag1, &diag2, &big}, false, false},
        {"eight blocks", {&g1, &g2, &small}, false, true},
        {"empty cells", {&g1, &empty, &big}, false, false},
        {"missing piece", {&g1, nullptr, &big}, false, false},
        {"two pieces", {&g1, &big}, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(normal.isValidShapes(c.set), c.normalValid);
        EXPECT_EQ(lucky.isValidShapes(c.set), c.luckyValid);
    }
    FillData full = fullBoardExcept({{0, 0}});
    ShapeGenerator blocked(&full, false);
    EXPECT_FALSE(blocked.isValidShapes({&g1, &g2, &big})); // nothing fits
}

TEST_F(ShapeGeneratorTest, LuckyRuleDealsPiecesThatFit) {
    useCatalogue({{"1", 1}, {"11", 2}, {"111-111-111", 3}, {"11111", 4}});
    FillData board = fullBoardExcept({{0, 0}, {1, 0}, {5, 5}});
    ShapeGenerator generator(&board, true);
    for (int i = 0; i < 50; ++i) {
        ShapeItemConfig* piece = generator.findShapeCanPlace();
        ASSERT_NE(piece, nullptr);
        EXPECT_TRUE(piece->cells == "1" || piece->cells == "11") << piece->cells;
    }
}

TEST_F(ShapeGeneratorTest, BadLuckRuleDealsAPieceThatDoesNotFitAndAvoidsItsGroupNextTime) {
    useCatalogue({{"1", 1}, {"11", 2}, {"11111", 5}, {"1-1-1-1-1", 6}});
    FillData board = fullBoardExcept({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {9, 9}}); // a bar of five fits
    board.fill(IVec2(4, 0), 1);
    ShapeGenerator generator(&board, false);
    const std::vector<ShapeItemConfig*> set = generator.generateBadLuckShapes();
    ASSERT_EQ(set.size(), 3u);
    const int badGroup = ShapeGenerator::lastBadLuckGroup;
    EXPECT_TRUE(badGroup == 5 || badGroup == 6);
    EXPECT_EQ(ShapeGenerator::badLuckFactor, 1);
    for (int i = 0; i < 20; ++i) {
        ShapeItemConfig* next = generator.findBadLuckShapes();
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next->group, badGroup);
    }
}

TEST_F(ShapeGeneratorTest, BadLuckFactorDoublesOnlyUntilTheChanceIsCertain) {
    useCatalogue({{"1", 1}, {"11", 2}, {"111", 3}}); // everything fits an empty board: bad luck finds nothing
    ShapeConfig::shared()->rule2 = {10, 0};
    FillData board;
    ShapeGenerator generator(&board, false);
    std::vector<int> factors;
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(generator.generateBadLuckShapes().size(), 3u); // a normal set instead
        factors.push_back(ShapeGenerator::badLuckFactor);
    }
    EXPECT_EQ(factors[0], 2);
    EXPECT_EQ(factors[3], 16);
    EXPECT_EQ(factors.back(), 16); // 10 % x 16 is past 100 %
    EXPECT_EQ(ShapeGenerator::lastBadLuckGroup, 0);
    ShapeConfig::shared()->rule2 = {0, 0}; // a chance that never becomes certain stops at the cap
    for (int i = 0; i < 40; ++i) {
        (void)generator.generateBadLuckShapes();
    }
    EXPECT_EQ(ShapeGenerator::badLuckFactor, ShapeGenerator::kMaxBadLuckFactor);
}

TEST_F(ShapeGeneratorTest, ComboRulePicksThePieceThatClearsMostLines) {
    useCatalogue({{"1", 1}, {"11", 2}, {"1-1-1", 3}, {"111-111-111", 10}});
    // Rows 0 to 2 miss only column 0: the bar "1-1-1" there clears three rows and column 0; "1" clears one line,
    // and the square of group 10, which the combo search never considers, does not fit.
    FillData board = fullBoardExcept({{0, 0}, {0, 1}, {0, 2}});
    board.empty(5, 5);
    ShapeGenerator generator(&board, false);
    for (int i = 0; i < 10; ++i) {
        ShapeItemConfig* piece = generator.findComboShape();
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->cells, "1-1-1");
    }
    FillData empty;
    ShapeGenerator onEmpty(&empty, false);
    EXPECT_NE(onEmpty.findComboShape(), nullptr); // falls back to a weighted pick
}

TEST_F(ShapeGeneratorTest, GeneratesValidSetsFromThePackagedCatalogue) {
    *ShapeConfig::shared() = ShapeConfig();
    ShapeConfig::shared()->load();
    FillData board;
    for (int i = 0; i < 60; i += 3) {
        board.fill(i, 1);
    }
    for (bool lucky : {false, true}) {
        for (int i = 0; i < 30; ++i) {
            ShapeGenerator generator(&board, lucky);
            const std::vector<std::string> set = generator.generateShapes();
            ASSERT_EQ(set.size(), 3u);
            const bool anyFits = std::any_of(set.begin(), set.end(),
                                             [&](const std::string& c) { return board.canPlaceShape(ShapeData(c)); });
            EXPECT_TRUE(anyFits);
        }
    }
    EXPECT_NE(ShapeGenerator(&board, false).getDebugInfo().find("round : 1\n"), std::string::npos);
}

TEST_F(ShapeGeneratorTest, FallsBackWhenNothingAllowedCanBeDealt) {
    engine::testing::LogCapture log;
    useCatalogue({{"11111", 1}, {"1-1-1-1-1", 2}, {"111-111-111", 3}});
    FillData board = fullBoardExcept({{0, 0}}); // only a single block fits, and the catalogue has none
    ShapeGenerator generator(&board, false);
    EXPECT_EQ(generator.generateShapes(), (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_TRUE(log.contains("three single blocks"));
    EXPECT_EQ(generator.getAttempts(), 2 * ShapeGenerator::kMaxAttempts); // its own rule, then the lucky one

    ShapeConfig::shared()->shapes.clear(); // an empty catalogue finds nothing at all
    ShapeGenerator none(&board, true);
    EXPECT_EQ(none.generateShapes(), (std::vector<std::string>{"1", "1", "1"}));
    EXPECT_EQ(none.getAttempts(), ShapeGenerator::kMaxAttempts); // lucky from the start: no second round
}
