/*
 * Checks the points level: the need of each level, the score multiplier, the plain score worked
 * back from level and experience, and the chain that runs when a gain reaches one or more needs.
 * The manager is shared, so the chain fixture clears it before and after each test and hooks in a
 * listener and a finish callback. The listener notes level and experience at the moment of each
 * call, which lets the tests check the order of the steps as well as the result.
 */
#include "classic/PointsManager.h"

#include "framework/scene/NodeTemplates.h"

#include "classic/StateManager.h"

#include <gtest/gtest.h>

namespace {

TEST(PointsManagerTest, NeedTableAndMultiplier) {
    struct Case {
        int level, need;
    };
    const Case kCases[] = {{0, 150},   {1, 150},   {2, 500},   {3, 750},   {4, 1000},  {5, 1500},
                           {6, 1800},  {7, 2100},  {8, 2800},  {9, 3150},  {10, 3500}, {11, 4000},
                           {22, 5500}, {23, 6000}, {30, 6000}, {999, 6000}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(PointsManager::getLevelUpNeedExp(c.level), c.need);
    }
    PointsManager* points = PointsManager::shared();
    // The multiplier is the level held between 1 and 10.
    for (auto [level, multiple] : {std::pair{1, 1}, {0, 1}, {7, 7}, {10, 10}, {30, 10}}) {
        points->pointLevel = level;
        EXPECT_EQ(points->getScoreMultiple(), multiple) << level;
    }
}

TEST(PointsManagerTest, OriginScoreUndoesTheMultiplier) {
    struct Case {
        int level, exp, score;
    };
    // Each finished level adds its need divided by its multiplier, as in 150 / 1 + 500 / 2 for
    // levels 1 and 2. Beyond the table a level adds 6000 / 10 = 600, the step from 9150 to 9750.
    const Case kCases[] = {
        {3, 300, 500}, // 150 + 250 + 300 / 3
        {24, 0, 9150}, // through the last entry, 23
        {0, 50, 50},
        {1, 120, 120},
        {12, 0, 3250},               // the entries of levels 1 to 11
        {25, 1000, 9850},            // 9750 + 1000 / 10
        {2000000000, 0, 2147483647}, // saturates instead of overflowing
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.exp);
        EXPECT_EQ(PointsManager::convertToOriginScore(c.level, c.exp), c.score);
    }
}

struct Recorder final : PointsListener {
    std::vector<std::pair<int, int>> seen; // (level, exp) at each call
    // The callback carries no values, so they are read from the manager at once; later only the
    // final state would be left to see.
    void onGetExperience() override {
        seen.emplace_back(PointsManager::shared()->pointLevel, PointsManager::shared()->pointExp);
    }
};

class PointsChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        p = PointsManager::shared();
        p->clearLevel();
        // The showing flag must already be down when the callback runs, so that whatever it starts
        // sees the chain as over.
        p->onLevelUpFinished = [this] {
            ++finished;
            EXPECT_FALSE(p->isLevelUpShowing);
        };
        p->addListener(&recorder);
    }
    // Listener and callback both point into this fixture, which the shared manager outlives, so
    // both are unhooked here.
    void TearDown() override {
        p->removeListener(&recorder);
        p->onLevelUpFinished = nullptr;
        p->clearLevel();
    }
    PointsManager* p = nullptr;
    Recorder recorder;
    int finished = 0;
};

TEST_F(PointsChainTest, ReachingTheNeedRaisesTheLevelAndEndsTheChainOnce) {
    p->pointExp = 140;
    p->increaseScore(10);
    EXPECT_EQ(p->pointLevel, 2);
    EXPECT_EQ(p->pointExp, 0);
    EXPECT_EQ(finished, 1);
    // The bars see the old level full, then the new one.
    EXPECT_EQ(recorder.seen, (std::vector<std::pair<int, int>>{{1, 150}, {2, 0}}));
    p->increaseScore(10);
    EXPECT_EQ(finished, 1); // one-shot
}

TEST_F(PointsChainTest, WithNoSceneOnScreenTheRiseSkipsItsPageAndTheChainEnds) {
    // Guards the premise: a scene left on screen by another test would make the result
    // meaningless.
    ASSERT_EQ(tessera::getSceneOnScreen(), nullptr);
    p->pointExp = 140;
    p->increaseScore(10);
    EXPECT_EQ(p->pointLevel, 2);
    EXPECT_FALSE(p->isLevelUpShowing);
    EXPECT_EQ(finished, 1);
}

TEST_F(PointsChainTest, CrossingTwoNeedsRisesTwiceInOrder) {
    // The whole 700 is booked on level 1 first, then each rise takes off one need: 700 - 150 = 550
    // and 550 - 500 = 50.
    p->increaseScore(150 + 500 + 50);
    EXPECT_EQ(p->pointLevel, 3);
    EXPECT_EQ(p->pointExp, 50);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(recorder.seen, (std::vector<std::pair<int, int>>{{1, 700}, {2, 550}, {3, 50}}));
}

TEST_F(PointsChainTest, LevelUpMarkFollowsThePlayTime) {
    StateManager::shared()->setSavedData(nlohmann::json{{"dur", 30.0}});
    p->levelDuration = 12;
    // The rise copies the played time from the state manager into the mark, so 12 gives way to 30.
    p->increaseScore(150);
    EXPECT_FLOAT_EQ(p->levelDuration, 30);
}

TEST_F(PointsChainTest, ProgressIsClampedToTheBar) {
    struct Case {
        int level, exp;
        float progress;
    };
    // The share is held between 0.01 and 1: 75 of 150 is 0.5, 5000 of 500 is cut to 1, and -20 is
    // lifted to 0.01.
    const Case kCases[] = {{1, 0, 0.01f}, {1, 75, 0.5f}, {2, 5000, 1.0f}, {1, -20, 0.01f}};
    for (const Case& c : kCases) {
        p->pointLevel = c.level;
        p->pointExp = c.exp;
        EXPECT_FLOAT_EQ(p->getCurrentProgress(), c.progress) << c.level << " " << c.exp;
    }
}

TEST_F(PointsChainTest, RaiseWithoutPageShowsTheFullBarFirst) {
    p->pointLevel = 4;
    // This path sets the experience to the need of level 4, notifies once, then raises the level,
    // and it leaves the finish callback alone.
    p->increaseLevelWithoutAnim();
    EXPECT_EQ(recorder.seen, (std::vector<std::pair<int, int>>{{4, 1000}}));
    EXPECT_EQ(p->pointLevel, 5);
    EXPECT_EQ(p->pointExp, 0);
    EXPECT_EQ(finished, 0);
}

TEST_F(PointsChainTest, ListenersAreRemovedOneAtATime) {
    // SetUp has added the recorder already and duplicates are kept, so one notification reaches it
    // twice. Removal takes off a single entry, hence 2 + 1 = 3 calls.
    p->addListener(&recorder);
    p->notifyExperience();
    EXPECT_EQ(recorder.seen.size(), 2u);
    p->removeListener(&recorder);
    p->notifyExperience();
    EXPECT_EQ(recorder.seen.size(), 3u);
}

} // namespace
