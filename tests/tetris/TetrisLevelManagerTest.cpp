/*
 * Drives the shared level manager through initScore and addScore and checks its counters, its fall
 * delay and what it tells its listener. Points feed two counts: experience, which raises the
 * level, and step points, which shorten the delay once per 1000. A check takes at most one level
 * and one speed step, then hands the listener a `done` callback; calling it starts the next check.
 * The recording listener keeps that callback, so a test can look at the state between two checks.
 */
#include "tetris/TetrisLevelManager.h"

#include "tetris/TetrisLevelListener.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Keeps the reports; `done` runs only when the test says so, as the popup's leaving would.
class RecordingListener final : public TetrisLevelListener {
public:
    struct Report {
        int level, exp;
        bool levelUp;
    };
    RecordingListener() = default;
    RecordingListener(const RecordingListener&) = delete;
    RecordingListener& operator=(const RecordingListener&) = delete;
    virtual ~RecordingListener() = default;
    void onTetrisDelayChanged(float delay) override { delays.push_back(delay); }
    void onTetrisScoreChanged(int level, int exp, bool levelUp, std::function<void()> done) override {
        reports.push_back({level, exp, levelUp});
        pending = std::move(done);
    }
    // The callback is moved out and `pending` emptied before the call, because done() can report
    // again at once and store a new callback. Emptying `pending` afterwards would throw that new
    // one away.
    void finish() {
        auto done = std::move(pending);
        pending = nullptr;
        if (done) {
            done();
        }
    }
    std::vector<float> delays;
    std::vector<Report> reports;
    std::function<void()> pending;
};

class TetrisLevelManagerTest : public ::testing::Test {
protected:
    void SetUp() override { manager->listener = &listener; }
    // The manager outlives the test while the listener is a member of the fixture, so the pointer
    // must be cleared before the fixture is destroyed.
    void TearDown() override { manager->listener = nullptr; }
    TetrisLevelManager* manager = TetrisLevelManager::shared();
    RecordingListener listener;
};

TEST_F(TetrisLevelManagerTest, ASavedGameSetsTheCountersWithoutAReport) {
    manager->initScore(2350, 3, 120);
    // 2350 points split into two steps of 1000 and a rest of 350; the delay is then 1.1 - 2 * 0.05
    // = 1.0.
    EXPECT_EQ(manager->speedSteps, 2);
    EXPECT_EQ(manager->stepPoints, 350);
    EXPECT_FLOAT_EQ(manager->getDelay(), 1.0f);
    EXPECT_EQ(manager->level, 3);
    EXPECT_EQ(manager->exp, 120);
    EXPECT_TRUE(listener.reports.empty());
}

TEST_F(TetrisLevelManagerTest, GainsRaiseTheLevelOneStepPerFinishedReport) {
    struct Case {
        const char* name;
        int score, level, exp, points;
        // Levels reported with levelUp, in order, each after the previous `done`.
        std::vector<std::pair<int, int>> ups;
        int finalLevel, finalExp;
    };
    // A level's need is subtracted as it is reached. In the second case 1000 - 200 leaves 800 at
    // level 2, then 400 at level 3 and 0 at level 4; 199 stays one short of the first need.
    const Case kCases[] = {
        {"one level", 150, 1, 150, 100, {{2, 50}}, 2, 50},
        {"four rows from nothing", 0, 1, 0, 1000, {{2, 800}, {3, 400}, {4, 0}}, 4, 0},
        {"short of the need", 0, 1, 0, 199, {}, 1, 199},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        listener.reports.clear();
        manager->initScore(c.score, c.level, c.exp);
        manager->addScore(c.points);
        size_t ups = 0;
        while (!listener.reports.empty() && listener.reports.back().levelUp) {
            ASSERT_LT(ups, c.ups.size());
            EXPECT_EQ(listener.reports.back().level, c.ups[ups].first);
            EXPECT_EQ(listener.reports.back().exp, c.ups[ups].second);
            EXPECT_EQ(listener.reports.size(), ups + 1) << "nothing more before done";
            ++ups;
            listener.finish();
        }
        EXPECT_EQ(ups, c.ups.size());
        EXPECT_FALSE(listener.reports.back().levelUp) << "the last check reports the level as it stands";
        EXPECT_EQ(manager->level, c.finalLevel);
        EXPECT_EQ(manager->exp, c.finalExp);
    }
}

TEST_F(TetrisLevelManagerTest, OneSpeedStepPerCheck) {
    manager->initScore(990, 1, 0);
    listener.delays.clear();
    manager->addScore(1500);
    EXPECT_EQ(manager->speedSteps, 1);
    // 990 + 1500 = 2490, and the one step taken leaves 1490. The second step, taken after `done`,
    // leaves 490.
    EXPECT_EQ(manager->stepPoints, 1490);
    ASSERT_EQ(listener.delays.size(), 1u);
    EXPECT_NEAR(listener.delays[0], 1.05f, 1e-6);
    while (listener.pending) {
        listener.finish();
    }
    EXPECT_GE(manager->speedSteps, 2) << "the next check takes the second step";
    EXPECT_EQ(manager->stepPoints, 490);
}

TEST_F(TetrisLevelManagerTest, WithoutAListenerTheCountersChangeAllTheSame) {
    manager->listener = nullptr;
    manager->initScore(0, 1, 150);
    manager->addScore(1100);
    EXPECT_EQ(manager->level, 2);
    // 150 + 1100 - 200 = 1050. That would also cover the 400 level 2 needs, but with no listener
    // to call `done` there is no second check.
    EXPECT_EQ(manager->exp, 1050);
    EXPECT_EQ(manager->speedSteps, 1);
}

TEST(TetrisLevelNeedTest, TheTableServesEveryLevel) {
    // Levels below 1 and above 14 lie outside the steps of the table and still get an answer,
    // 1000.
    const std::pair<int, int> kCases[] = {{0, 1000},  {-1, 1000}, {1, 200}, {14, 1000},
                                          {15, 1000}, {20, 1000}, {2, 400}};
    for (const auto& [level, need] : kCases) {
        SCOPED_TRACE(level);
        EXPECT_EQ(getTetrisLevelUpNeedExp(level), need);
        EXPECT_EQ(TetrisLevelManager::shared()->getLevelUpNeedExp(level), need);
    }
}

TEST(TetrisLevelDelayTest, GravityQuickensBySpeedStepsDownToTheFloor) {
    // The delay loses 0.05 s per step and reaches its floor at step 14: 1.1 - 0.7 = 0.4. Thirty
    // steps would give a negative delay without the floor.
    const std::pair<int, float> kCases[] = {{0, 1.1f}, {1, 1.05f}, {13, 0.45f}, {14, 0.4f}, {30, 0.4f}};
    TetrisLevelManager* manager = TetrisLevelManager::shared();
    for (const auto& [steps, delay] : kCases) {
        SCOPED_TRACE(steps);
        manager->initScore(steps * 1000, 1, 0);
        EXPECT_NEAR(manager->getDelay(), delay, 1e-5);
    }
}

} // namespace
