/*
 * Checks which analytics events coin, piggy bank and daily task changes send to the Java side,
 * with their order and values. Each step drives a manager and then takes the events, which also
 * empties the log, so a comparison sees only what came after the previous take. Events are
 * compared as whole JSON arrays, so an extra one fails a test just as a missing one does.
 */
#include "../EconomyFixture.h"
#include "tests/support/JavaSide.h"

#include "economy/DailyTaskManager.h"
#include "economy/Task.h"

#include <functional>

namespace {

using nlohmann::json;
using testing_jni::JavaSide;

json event(const char* name) {
    return json::array({name});
}

// Gives the form ["Coin_collect", {"count": 30}]. Events without values are the name alone in an
// array.
json event(const char* name, int count) {
    return json::array({name, {{"count", count}}});
}

class EconomyEventsTest : public economytest::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // The reset makes the next shared() build a new manager, and the events are emptied last
        // so that set-up leaves none behind.
        DailyTaskManager::resetForTesting();
        JavaSide::takeEvents();
    }
    void TearDown() override {
        DailyTaskManager::resetForTesting();
        EconomyTest::TearDown();
    }
};

TEST_F(EconomyEventsTest, CoinChangesReportWhatWasGrantedOrSpent) {
    struct Case {
        const char* name;
        std::function<void(CoinManager*)> run;
        json events;
    };
    // A new wallet covers 50 coins but not 60, and has one rotate to spend. Props and refused
    // payments send nothing, and a doubled withdrawal of 40 is one event of 80.
    const Case kCases[] = {
        {"coins granted", [](CoinManager* c) { c->add(kCoins, 30, 0.5f); }, json::array({event("Coin_collect", 30)})},
        {"props granted", [](CoinManager* c) { c->add(kRotate, 1, 1.2f); }, json::array()},
        {"coins spent", [](CoinManager* c) { EXPECT_TRUE(c->use(kCoins, 50)); }, json::array({event("Coin_use", 50)})},
        {"too few coins", [](CoinManager* c) { EXPECT_FALSE(c->use(kCoins, 60)); }, json::array()},
        {"a prop spent", [](CoinManager* c) { EXPECT_TRUE(c->use(kRotate, 1)); }, json::array()},
        {"rewards claimed",
         [](CoinManager* c) {
             // Each coin reward sends its own event in list order; the two are not summed to 205.
             c->claimRewards({{kCoins, 200, -1}, {kRotate, 2, -1}, {kCoins, 5, -1}});
         },
         json::array({event("Coin_collect", 200), event("Coin_collect", 5)})},
        {"doubled withdrawal",
         [](CoinManager* c) {
             c->depositCoin(40, 0);
             c->withdrawCoin(true, 0.3f);
         },
         json::array({event("Coin_collect", 80)})},
        {"plain withdrawal",
         [](CoinManager* c) {
             c->depositCoin(40, 0);
             c->withdrawCoin(false, 0.3f);
         },
         json::array({event("Coin_collect", 40)})},
        {"empty bank", [](CoinManager* c) { c->withdrawCoin(true, 0.3f); }, json::array()},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Without the file removed, coins from earlier cases would carry over and "too few coins"
        // could pay its 60.
        std::filesystem::remove(coinFile());
        c.run(restartCoins());
        EXPECT_EQ(JavaSide::takeEvents(), c.events);
    }
}

TEST_F(EconomyEventsTest, ThePiggyBankReportsFullOnceOnTheCrossing) {
    CoinManager* coins = CoinManager::shared();
    // 95 stays below the limit of 100. The next 10 would make 105, so the bank stops at 100 and
    // reports the crossing.
    coins->depositCoin(95, 0);
    EXPECT_EQ(JavaSide::takeEvents(), json::array());
    coins->depositCoin(10, 0);
    EXPECT_EQ(JavaSide::takeEvents(), json::array({event("Piggy_bank_full")}));
    EXPECT_EQ(coins->getBankCoins(), 100);
    coins->depositCoin(10, 0);
    EXPECT_EQ(JavaSide::takeEvents(), json::array()) << "already full";
    coins->withdrawCoin(false, 0);
    // Drops the withdrawal's own coin event, so that only the refill is compared.
    JavaSide::takeEvents();
    coins->depositCoin(100, 0);
    EXPECT_EQ(JavaSide::takeEvents(), json::array({event("Piggy_bank_full")})) << "from empty straight to full";
}

TEST_F(EconomyEventsTest, DailyTasksReportGoalsAndClaimsByTheirNumber) {
    DailyTaskManager* manager = DailyTaskManager::shared();
    // Creating the manager already counts the log-in, which reaches the first goal. Logging in
    // again the same day reports nothing.
    EXPECT_EQ(JavaSide::takeEvents(), json::array({event("Daily_task_reach_goal_1")}));
    manager->onLoginGame();
    EXPECT_EQ(JavaSide::takeEvents(), json::array());

    manager->onGotScore(9000);
    EXPECT_EQ(JavaSide::takeEvents(), json::array({event("Daily_task_reach_goal_2")}));
    // One score can reach two goals, reported in task order.
    manager->onGotScore(12000);
    EXPECT_EQ(JavaSide::takeEvents(),
              json::array({event("Daily_task_reach_goal_3"), event("Daily_task_reach_goal_4")}));

    // Events number the tasks from 1, so index 2 is goal 3. The coins are reported before the
    // claim, and a second claim is refused.
    ASSERT_TRUE(manager->getTasks().at(2)->collectReward());
    EXPECT_EQ(JavaSide::takeEvents(), json::array({event("Coin_collect", 50), event("Daily_task_collect_goal_3")}));
    EXPECT_FALSE(manager->getTasks().at(2)->collectReward());
    ASSERT_TRUE(manager->getTasks().at(0)->collectReward());
    EXPECT_EQ(JavaSide::takeEvents(), json::array({event("Daily_task_collect_goal_1")})) << "props send no coin event";
}

} // namespace
