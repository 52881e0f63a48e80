/*
 * Checks how scored points add up and when they make a coin due. The helper is a process-wide
 * singleton, so both scores are zeroed and the shared random engine reseeded before each test.
 */
#include "economy/RewardHelper.h"

#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

class RewardHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        helper->setCoinScore(0);
        helper->setKeyScore(0);
        engine::seedRandomEngine(7);
    }
    RewardHelper* helper = RewardHelper::shared();
};

TEST_F(RewardHelperTest, PointsFeedBothScoresUpToTheLimit) {
    helper->increaseScore(120);
    helper->increaseScore(30);
    EXPECT_EQ(helper->getCoinScore(), 150);
    EXPECT_EQ(helper->getKeyScore(), 150);
    // 150 plus the largest int would overflow; both scores stop at the maximum instead.
    helper->increaseScore(std::numeric_limits<int>::max());
    EXPECT_EQ(helper->getCoinScore(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(helper->getKeyScore(), std::numeric_limits<int32_t>::max());
    EXPECT_FALSE(helper->isKeyRewardReady()) << "the key score only accumulates";
}

TEST_F(RewardHelperTest, ACoinIsDueWhenTheSharedDrawFallsBelowTheCoinScore) {
    struct Case {
        const char* name;
        int score;
    };
    // The draw runs from 0 to 20000 inclusive and must be below the score: 0 never wins, 1 wins
    // only on a draw of 0, 20000 loses only on a draw of 20000, and 20001 always wins.
    const Case kCases[] = {{"nothing scored", 0},
                           {"one point", 1},
                           {"half", 10000},
                           {"top of the range", 20000},
                           {"above the range", 20001}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        int due = 0;
        for (int i = 0; i < 400; ++i) {
            // Set again on each round, because a due coin resets the score to 0.
            helper->setCoinScore(c.score);
            // The same draw from a copy of the shared engine: replays depend on it.
            std::mt19937 copy = engine::randomEngine();
            const int r = std::uniform_int_distribution<int>(0, 20000)(copy);
            const bool ready = helper->isCoinRewardReady();
            ASSERT_EQ(ready, r < c.score);
            EXPECT_EQ(helper->getCoinScore(), ready ? 0 : c.score);
            due += ready ? 1 : 0;
        }
        if (c.score == 0) {
            EXPECT_EQ(due, 0);
        }
        if (c.score > 20000) {
            EXPECT_EQ(due, 400);
        }
    }
}

} // namespace
