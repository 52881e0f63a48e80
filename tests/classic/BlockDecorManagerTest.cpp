#include "classic/BlockDecorManager.h"

#include "ClassicNodeFixture.h"

#include "engine/base/Random.h"
#include "engine/testing/LogCapture.h"

#include <random>
#include <set>
#include <string>

namespace {

using classictest::ClassicNodeTest;

class BlockDecorManagerTest : public ClassicNodeTest {};

TEST_F(BlockDecorManagerTest, ValidDecorKeepsValidNumbersAndStandsAnyDecorInForTheRest) {
    struct Case {
        const char* name;
        const char* count; // "blockDecorCount" of the skin; null leaves it unset
        int decor;
        int low, high; // the result lies in low..high
        // With a single decor the answer can only be 1, and the engine must stay untouched so that
        // later draws are not shifted.
        bool draws;    // the shared random engine moves
    };
    const Case kCases[] = {
        {"coin with three decors", "3", 100, 100, 100, false},
        {"coin with one decor", "1", 100, 100, 100, false},
        {"a valid decor", "3", 2, 2, 2, false},
        {"the last decor", "3", 3, 3, 3, false},
        {"zero", "3", 0, 1, 3, true},
        {"negative", "3", -1, 1, 3, true},
        {"above the count", "3", 4, 1, 3, true},
        {"one decor draws nothing", "1", 0, 1, 1, false},
        {"unset count is one", nullptr, 5, 1, 1, false},
        {"count zero is read as one", "0", 7, 1, 1, false},
        {"negative count is read as one", "-3", 0, 1, 1, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        nlohmann::json values = {{"name", std::string("decor-") + c.name}};
        if (c.count != nullptr) {
            values["blockDecorCount"] = c.count;
        }
        // For the null case the key is named in the second argument, which leaves it unset instead
        // of giving it a value.
        useSkin(values, c.count == nullptr ? std::vector<std::string>{"blockDecorCount"} : std::vector<std::string>{});
        engine::testing::LogCapture log;
        // A copy of the whole engine state, not a reference, so any draw made by validDecor shows
        // as a difference.
        const std::mt19937 before = engine::randomEngine();
        const int got = BlockDecorManager::shared()->validDecor(c.decor);
        EXPECT_GE(got, c.low);
        EXPECT_LE(got, c.high);
        EXPECT_EQ(engine::randomEngine() != before, c.draws);
    }
}

TEST_F(BlockDecorManagerTest, RandomDecorsCoverTheSkinsRange) {
    useSkin({{"blockDecorCount", "3"}});
    std::set<int> seen;
    // Even draws from three values would miss one of them in 200 tries with a chance far below one
    // in a billion.
    for (int i = 0; i < 200; ++i) {
        seen.insert(BlockDecorManager::shared()->randomDecor());
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(BlockDecorManagerTest, ACountBelowOneIsLoggedOncePerSkin) {
    engine::testing::LogCapture log;
    useSkin({{"name", "broken-zero"}, {"blockDecorCount", "0"}});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(BlockDecorManager::shared()->randomDecor(), 1);
    }
    // A second bad skin gets a log line of its own, again just one, although two different methods
    // run into its count.
    useSkin({{"name", "broken-negative"}, {"blockDecorCount", "-3"}});
    EXPECT_EQ(BlockDecorManager::shared()->getBlockRes(BlockState::Normal, 0), "blocks/block_1_nor.png");
    EXPECT_EQ(BlockDecorManager::shared()->validDecor(2), 1);
    EXPECT_EQ(log.count("broken-zero"), 1u);
    EXPECT_EQ(log.count("broken-negative"), 1u);
}

TEST_F(BlockDecorManagerTest, PictureNamesFollowTheStateAndTheValidDecor) {
    useSkin({{"blockDecorCount", "2"}});
    struct Case {
        BlockState state;
        int decor;
        const char* picture;
    };
    // Values outside the enum, here 7 and -1, take the disabled picture, and the coin keeps its
    // 100 there too.
    const Case kCases[] = {
        {BlockState::Normal, 2, "blocks/block_2_nor.png"},
        {BlockState::Disabled, 1, "blocks/block_1_dis.png"},
        {BlockState::Highlight, 100, "blocks/block_100_highlight.png"},
        {BlockState::Freeze, 2, "blocks/block_2_freeze.png"},
        {BlockState::NormalDown, 1, "blocks/block_1_nor_down.png"},
        {static_cast<BlockState>(7), 2, "blocks/block_2_dis.png"},
        {static_cast<BlockState>(-1), 100, "blocks/block_100_dis.png"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(BlockDecorManager::shared()->getBlockRes(c.state, c.decor), c.picture);
    }
    EXPECT_EQ(BlockDecorManager::shared()->getBlockHintShadow(), "blocks/block_hint.png");
    EXPECT_EQ(BlockDecorManager::shared()->getBlockShadow(), "blocks/block_shadow.png");
}

} // namespace
