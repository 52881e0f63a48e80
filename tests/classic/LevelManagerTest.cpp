/*
 * Checks the player level: the experience each level needs, gains that carry over several levels,
 * conversion of progress between need tables, the merge with a remote copy and the reading of
 * damaged stored values. The manager is a shared object that also writes to Settings, so the
 * fixture wipes the settings and resets level, experience and table number before each of its
 * tests. A test then sets the public fields or the stored values, calls the manager and compares
 * the fields, often together with what was stored.
 */
#include "classic/LevelManager.h"

#include "engine/testing/LogCapture.h"

#include "shell/Settings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

TEST(LevelManagerTest, NeedTables) {
    struct Case {
        int config, level, need;
    };
    // Past level 30 the need stays at 6000. Level 0 reads like level 1 in table 2 but gives 960 in
    // table 0, and version 5 answers level 1 with 1000 just as version 0 does.
    const Case kCases[] = {
        {2, 1, 500},  {2, 30, 6000}, {2, 40, 6000}, {2, 0, 500},   {1, 3, 750},   {1, 31, 6000}, {1, 99, 6000},
        {0, 1, 1000}, {0, 7, 1350},  {0, 13, 2020}, {0, 24, 4080}, {0, 30, 6000}, {5, 1, 1000},  {0, 0, 960},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "version " << c.config << " level " << c.level);
        EXPECT_EQ(LevelManager::getLevelUpExp(c.config, c.level), c.need);
    }
}

namespace {

struct Counter final : LevelListener {
    int calls = 0;
    void onGetExperience() override { ++calls; }
};

} // namespace

class LevelManagerStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings::clearAllData();
        m = LevelManager::shared();
        m->curLevel = 1;
        m->curLevelScore = 0;
        m->curLevelConfig = 2;
    }
    LevelManager* m = nullptr;
};

TEST_F(LevelManagerStateTest, OldProgressIsConvertedToTheTableInForce) {
    m->curLevel = 3;
    m->curLevelScore = 900;
    m->curLevelConfig = 1;
    // The share of the level is kept, not the amount: 900 of the 750 needed in table 1 is 1.2, and
    // 1.2 times the 1200 of table 2 is 1440. The level stays at 3 although that is more than it
    // needs.
    m->handleExpMatch();
    EXPECT_EQ(m->curLevel, 3);
    EXPECT_EQ(m->curLevelScore, 1440);
    EXPECT_EQ(Settings::getInt(Settings::kCurLevelConfig, 0), 2);
    // The table number has moved on to 2 with the first call, so a second one must not scale
    // again.
    m->handleExpMatch();
    EXPECT_EQ(m->curLevelScore, 1440);
}

TEST_F(LevelManagerStateTest, AGainWorthSeveralLevelsRunsTheChainAndFinishesOnce) {
    Counter bar;
    m->addListener(&bar);
    int done = 0;
    // The gain pays the 500 of level 1 and the 800 of level 2, which leaves 700 towards level 3.
    m->addExp(2000, [&] { ++done; });
    // The counter lives on this stack frame and the shared manager outlives it, so it has to come
    // off the list here.
    m->removeListener(&bar);
    EXPECT_EQ(m->curLevel, 3);
    EXPECT_EQ(m->curLevelScore, 700);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(bar.calls, 3); // after each of two level-ups and at the end
    EXPECT_EQ(Settings::getInt(Settings::kCurLevel, 0), 3);
    EXPECT_FLOAT_EQ(m->getCurrentProgress(), 700.0f / 1200);
}

TEST_F(LevelManagerStateTest, CloudMergeAdoptsTheLargerPairWhole) {
    struct Case {
        const char* name;
        int level, score;
        nlohmann::json remote;
        int wantLevel, wantScore;
    };
    // The level decides and experience only breaks a tie. The pair is taken from one side as a
    // whole, so (11, 100) and (10, 2500) never mix into (11, 2500).
    const Case kCases[] = {
        {"higher level with less experience", 10, 2500, {{"cur_level", 11}, {"cur_level_score", 100}}, 11, 100},
        {"lower level with more experience", 11, 100, {{"cur_level", 10}, {"cur_level_score", 2500}}, 11, 100},
        {"same level, more experience", 5, 100, {{"cur_level", 5}, {"cur_level_score", 300}}, 5, 300},
        {"same level, less experience", 5, 300, {{"cur_level", 5}, {"cur_level_score", 100}}, 5, 300},
        {"not an object", 5, 300, nlohmann::json::array({7, 8}), 5, 300},
        {"wrong kinds", 5, 300, {{"cur_level", "9"}, {"cur_level_score", nullptr}}, 5, 300},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        m->curLevel = c.level;
        m->curLevelScore = c.score;
        m->updateData(c.remote);
        EXPECT_EQ(m->curLevel, c.wantLevel);
        EXPECT_EQ(m->curLevelScore, c.wantScore);
        // The default of -1 equals none of the expected scores, so a value that was never stored
        // fails here.
        EXPECT_EQ(Settings::getInt(Settings::kCurLevelScore, -1), c.wantScore);
    }
    EXPECT_EQ(m->getSavedDataByJson(), (nlohmann::json{{"cur_level", 5}, {"cur_level_score", 300}}));
}

TEST_F(LevelManagerStateTest, DamagedStoredProgressFallsBackToTheDefaults) {
    struct Case {
        const char* name;
        int level, score, config;
        int readLevel, readScore;
    };
    // Level and experience are judged separately: a bad level becomes 1 and keeps the 100, a bad
    // experience becomes 0 and keeps level 5.
    const Case kCases[] = {
        {"a negative level", -1, 100, 2, 1, 100},
        {"the lowest level", INT32_MIN, 100, 2, 1, 100},
        {"the highest experience", 5, INT32_MAX, 2, 5, 0},
        {"a negative experience", 5, -1, 2, 5, 0},
    };
    engine::testing::LogCapture quiet;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Settings::set(Settings::kCurLevel, c.level);
        Settings::set(Settings::kCurLevelScore, c.score);
        Settings::set(Settings::kCurLevelConfig, c.config);
        m->clearData();
        m->handleExpMatch();
        EXPECT_EQ(m->curLevel, c.readLevel);
        EXPECT_EQ(m->curLevelScore, c.readScore);
        EXPECT_EQ(m->curLevelConfig, 2);
    }
}
