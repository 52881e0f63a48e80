/*
 * Checks how a score is ranked against buckets of mean score and player count, and which bucket
 * lists readBuckets() accepts for that. The first test reads a list and ranks scores in it; the
 * second checks only whether a list is accepted.
 */
#include "analytics/QuantileManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>
#include <vector>

namespace {

using nlohmann::json;

// 100 players in all, so a rank is the interpolated number of players below the score divided by
// 100.
const json kBuckets = json::array({{{"mean", 100}, {"n", 50}}, {{"mean", 200}, {"n", 30}}, {{"mean", 400}, {"n", 20}}});

TEST(QuantileRankTest, ScoresInterpolateBetweenBucketMeans) {
    const auto buckets = QuantileManager::readBuckets(kBuckets);
    ASSERT_TRUE(buckets.has_value());
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        const char* name;
        int score;
        float rank;
    };
    // Score 150 lies halfway between means 100 and 200: 50 + 30 * 50 / 100 = 65 players, rank
    // 0.65. Below the first mean the line starts at 0, so 50 gives 25 players. Ranks stay within 0
    // and 0.999.
    const Case kCases[] = {
        {"between the first two means", 150, 0.65f},
        {"below the first mean", 50, 0.25f},
        {"at the first mean", 100, 0.5f},
        {"zero", 0, 0.0f},
        {"between the last two means", 300, 0.9f},
        {"just below the last mean", 399, 0.999f}, // 0.999 exactly at the cap: 80 + 20 * 199 / 200 = 99.9
        {"at the last mean", 400, 0.999f},
        {"above the last mean", 100000, 0.999f},
        {"negative", -50, 0.0f},
        {"the 32-bit maximum", kMax, 0.999f},
        {"the 32-bit minimum", kMin, 0.0f},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(QuantileManager::rankIn(*buckets, c.score), c.rank, 1e-6);
    }
    // Near the limit the integer product score x n would have overflowed.
    const auto wide =
        QuantileManager::readBuckets(json::array({{{"mean", kMax - 1}, {"n", 1000}}, {{"mean", kMax}, {"n", 1}}}));
    ASSERT_TRUE(wide.has_value());
    // Just under the first mean, nearly all of its 1000 players out of 1001 lie below the score.
    EXPECT_NEAR(QuantileManager::rankIn(*wide, kMax - 2), 1000.0 / 1001.0, 1e-6);
}

TEST(QuantileRankTest, OnlyListsThatCanRankAreUsable) {
    struct Case {
        const char* name;
        json list;
        bool usable;
    };
    // A usable list has a first mean above 0, strictly rising means, no negative n and a total
    // above 0. Equal means would leave no width to interpolate over, and a total of 0 nothing to
    // divide by.
    const Case kCases[] = {
        {"ascending", kBuckets, true},
        {"one bucket", json::array({{{"mean", 10}, {"n", 1}}}), true},
        {"a bucket with no players", json::array({{{"mean", 10}, {"n", 0}}, {{"mean", 20}, {"n", 3}}}), true},
        {"missing n counts 0", json::array({{{"mean", 10}}, {{"mean", 20}, {"n", 3}}}), true},
        {"a first mean of 0", json::array({{{"mean", 0}, {"n", 5}}, {{"mean", 20}, {"n", 3}}}), false},
        {"a missing first mean", json::array({{{"n", 5}}, {{"mean", 20}, {"n", 3}}}), false},
        {"a negative first mean", json::array({{{"mean", -5}, {"n", 5}}}), false},
        {"equal means", json::array({{{"mean", 10}, {"n", 5}}, {{"mean", 10}, {"n", 3}}}), false},
        {"decreasing means", json::array({{{"mean", 20}, {"n", 5}}, {{"mean", 10}, {"n", 3}}}), false},
        {"negative n", json::array({{{"mean", 10}, {"n", -5}}, {{"mean", 20}, {"n", 30}}}), false},
        {"a total of 0", json::array({{{"mean", 10}, {"n", 0}}}), false},
        {"empty", json::array(), false},
        {"not an array", json::object(), false},
        {"a non-object bucket", json::array({{{"mean", 10}, {"n", 1}}, 5}), false},
        {"a text mean", json::array({{{"mean", "10"}, {"n", 1}}}), false},
        {"a mean beyond 32 bits", json::array({{{"mean", 5000000000}, {"n", 1}}}), false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QuantileManager::readBuckets(c.list).has_value(), c.usable);
    }
}

} // namespace
