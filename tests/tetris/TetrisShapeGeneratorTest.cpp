/*
 * Draws many patterns from a seeded random engine and checks that they all come from the catalogue
 * and that each turns up about equally often.
 */
#include "tetris/TetrisShapeGenerator.h"

#include "classic/ShapeConfig.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <map>

TEST(TetrisShapeGeneratorTest, DrawsEveryCataloguePatternAndNothingElse) {
    engine::seedRandomEngine(20240611);
    std::map<std::string, int> drawn;
    for (const ShapeItemConfig& s : ShapeConfig::shared()->getTetrisShapes()) {
        drawn[s.cells] = 0;
    }
    ASSERT_EQ(drawn.size(), 7u);
    constexpr int kDraws = 7000;
    for (int i = 0; i < kDraws; ++i) {
        const std::string pattern = TetrisShapeGenerator::generateShape();
        // Checked before counting, because operator[] would quietly add an unknown pattern to the
        // map.
        ASSERT_TRUE(drawn.contains(pattern)) << pattern;
        ++drawn[pattern];
    }
    for (const auto& [pattern, count] : drawn) {
        EXPECT_NEAR(count, kDraws / 7, 150) << pattern;  // about 4.5 standard deviations
    }
}
