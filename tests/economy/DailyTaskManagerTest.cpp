/*
 * Takes a daily task set through dealing, scoring, log-ins, claims, day changes and reloading.
 * State lives in two process-wide singletons, the task manager and the coin store, and in files in
 * the test's own folder. restart() drops both singletons so that the next values must come from
 * those files, while fileState() and TaskRecorder read the task file directly. The two plain TEST
 * cases at the end work on a Task and its texts without a manager.
 */
#include "economy/DailyTaskManager.h"

#include "EconomyFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/WriteBehind.h"
#include "engine/testing/LogCapture.h"

#include "framework/i18n/Localization.h"

#include "economy/Task.h"

#include <functional>

namespace {

using economytest::localTime;
using economytest::setNow;
using nlohmann::json;

// Keeps task indices in the order heard and, when path is set, a snapshot of the file at each
// notification, which shows whether the save was requested before the listener ran.
struct TaskRecorder final : DailyTaskListener {
    std::vector<int> finished;
    std::vector<int> claimed;
    std::vector<json> onDisk;
    std::string path;
    void onTaskFinished(Task* task) override {
        finished.push_back(task->index);
        record();
    }
    void onTaskClaimed(Task* task) override {
        claimed.push_back(task->index);
        record();
    }
    void record() {
        if (!path.empty()) {
            // readBytes() flushes pending writes first, so the snapshot holds whatever was queued
            // before this callback. With exceptions off in from_msgpack(), bytes that do not parse
            // give a discarded value instead of throwing.
            const std::string bytes = economytest::readBytes(path);
            onDisk.push_back(json::from_msgpack(bytes, true, false));
        }
    }
};

struct CoinRecorder final : CoinListener {
    std::vector<std::pair<int, float>> heard;
    void onVirtualItemChanged(VirtualItemType item, float delay) override { heard.emplace_back(int(item), delay); }
};

class DailyTaskManagerTest : public economytest::EconomyTest {
protected:
    void SetUp() override {
        // The base comes first: it pins the clock and sets the coin store key, both needed before
        // a test builds the manager.
        EconomyTest::SetUp();
        DailyTaskManager::resetForTesting();
    }
    void TearDown() override {
        DailyTaskManager::resetForTesting();
        EconomyTest::TearDown();
    }

    // The coin store goes along with the manager, so counts checked afterwards also come from
    // disk. Replace older pointers with the returned one.
    static DailyTaskManager* restart() {
        DailyTaskManager::resetForTesting();
        CoinManager::resetForTesting();
        return DailyTaskManager::shared();
    }
    [[nodiscard]] std::string taskFile() const { return dir.file("dailyTask"); }
    [[nodiscard]] json fileState() const { return json::from_msgpack(economytest::readBytes(taskFile()), true, false); }
    // In the stored form `t` is the refresh time and `dt` the tasks, each with index `i`, progress
    // `n` and claimed flag `c`.
    void writeState(const json& doc) const {
        const std::vector<uint8_t> bytes = json::to_msgpack(doc);
        economytest::writeBytes(taskFile(), std::string(bytes.begin(), bytes.end()));
    }

    static std::vector<int> progress(const DailyTaskManager* manager) {
        std::vector<int> out;
        for (const Task* task : manager->getTasks()) {
            out.push_back(task->progress);
        }
        return out;
    }
    static Task* task(const DailyTaskManager* manager, size_t i) { return manager->getTasks().at(i); }
};

TEST_F(DailyTaskManagerTest, TheFirstStartDealsTheDaysSetAndCountsTheLogIn) {
    DailyTaskManager* manager = DailyTaskManager::shared();
    // Building the manager has already counted one log-in, which is enough to finish task 0; that
    // is why a reward is waiting before any event arrives.
    EXPECT_EQ(progress(manager), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(manager->getRefreshTime(), localTime(2024, 3, 10, 12));
    EXPECT_TRUE(manager->isHaveUnclaimedReward());

    TaskRecorder recorder;
    manager->addListener(&recorder);
    manager->onLoginGame(); // the launch handler's own call
    EXPECT_EQ(progress(manager), (std::vector<int>{2, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(recorder.finished.empty()) << "the goal was crossed once, at creation";
    manager->removeListener(&recorder);

    const json state = fileState();
    EXPECT_EQ(state["t"], localTime(2024, 3, 10, 12));
    ASSERT_EQ(state["dt"].size(), 6u);
    EXPECT_EQ(state["dt"][0], (json{{"i", 0}, {"n", 2}, {"c", false}}));
    EXPECT_EQ(state["dt"][5], (json{{"i", 5}, {"n", 0}, {"c", false}}));
}

TEST_F(DailyTaskManagerTest, ALaterStartOnTheSameDayKeepsTheSet) {
    DailyTaskManager* manager = DailyTaskManager::shared();
    manager->onGotScore(700);
    // 23:50 is still the local day of the deal at noon, so the stored set is loaded. A reload
    // counts no log-in by itself: 1 from creation plus 1 from the call below gives 2.
    setNow(localTime(2024, 3, 10, 23, 50));
    manager = restart();
    TaskRecorder recorder;
    manager->addListener(&recorder);
    manager->onLoginGame();
    manager->removeListener(&recorder);
    EXPECT_EQ(progress(manager), (std::vector<int>{2, 700, 700, 700, 700, 700}));
    EXPECT_TRUE(recorder.finished.empty());
}

TEST_F(DailyTaskManagerTest, ScoreGoalsFinishOnceEachInListOrder) {
    struct Case {
        const char* name;
        std::vector<int> moves;
        std::vector<std::vector<int>> finishedPerMove;
    };
    // Points go to all score tasks alike. In the third case 9000 passes goal 1 only, then 9000 +
    // 12000 = 21000 passes goals 2 and 3 in one move; points after the last goal report nothing.
    const Case kCases[] = {
        {"one goal", {6000}, {{1}}},
        {"the next goal later", {6000, 4000}, {{1}, {2}}},
        {"two goals in one move", {9000, 12000}, {{1}, {2, 3}}},
        {"every goal at once", {100000}, {{1, 2, 3, 4, 5}}},
        {"past every goal", {100000, 5}, {{1, 2, 3, 4, 5}, {}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        (void)engine::WriteBehind::flushAll();
        // The flush must come before the removal, or a write still pending from the previous case
        // could bring the old file back and restart() would load its progress.
        std::filesystem::remove(taskFile());
        DailyTaskManager* manager = restart();
        TaskRecorder recorder;
        recorder.path = taskFile();
        manager->addListener(&recorder);
        int total = 0;
        for (size_t m = 0; m < c.moves.size(); ++m) {
            recorder.finished.clear();
            recorder.onDisk.clear();
            manager->onGotScore(c.moves[m]);
            total += c.moves[m];
            EXPECT_EQ(recorder.finished, c.finishedPerMove[m]) << "move " << m;
            for (const json& seen : recorder.onDisk) {
                EXPECT_EQ(seen["dt"][1]["n"], total) << "saved before the listeners heard";
            }
        }
        manager->removeListener(&recorder);
    }
}

TEST_F(DailyTaskManagerTest, AClaimPaysThroughTheCoinStoreOnce) {
    DailyTaskManager* manager = DailyTaskManager::shared();
    // 10000 points finish tasks 1 and 2 but not 3. The recorder is added afterwards, so its only
    // snapshot up to the size check is the one taken at the claim.
    manager->onGotScore(10000);
    TaskRecorder recorder;
    recorder.path = taskFile();
    CoinRecorder coins;
    manager->addListener(&recorder);
    CoinManager::shared()->addListener(&coins);

    EXPECT_FALSE(task(manager, 3)->collectReward()) << "not finished";
    ASSERT_TRUE(task(manager, 2)->collectReward());
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 100);
    EXPECT_EQ(coins.heard, (std::vector<std::pair<int, float>>{{kCoins, 1.2f}}));
    EXPECT_EQ(recorder.claimed, (std::vector<int>{2}));
    ASSERT_EQ(recorder.onDisk.size(), 1u);
    EXPECT_EQ(recorder.onDisk[0]["dt"][2]["c"], true) << "the claim is on disk before the listeners hear";
    EXPECT_FALSE(task(manager, 2)->collectReward()) << "claimed already";
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 100);

    ASSERT_TRUE(task(manager, 1)->collectReward());
    EXPECT_EQ(CoinManager::shared()->getCount(kRotate), 4) << "two rotate props";
    EXPECT_TRUE(manager->isHaveUnclaimedReward()) << "the log-in task is still unclaimed";
    ASSERT_TRUE(task(manager, 0)->collectReward());
    EXPECT_FALSE(manager->isHaveUnclaimedReward());
    manager->removeListener(&recorder);
    CoinManager::shared()->removeListener(&coins);

    manager = restart();
    EXPECT_TRUE(task(manager, 2)->claimed);
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 100);
    EXPECT_EQ(CoinManager::shared()->getCount(kRotate), 5);
    // Task 3 is the first one not claimed, though its goal has not been reached: the index does
    // not require a finished task.
    EXPECT_EQ(manager->getFrontUnclaimedIndex(), 3);
    EXPECT_FALSE(manager->isAllTaskFinished());
}

TEST_F(DailyTaskManagerTest, WithEveryTaskClaimedTheDayIsDone) {
    DailyTaskManager* manager = DailyTaskManager::shared();
    manager->onGotScore(100000);
    for (Task* t : manager->getTasks()) {
        ASSERT_TRUE(t->collectReward());
    }
    EXPECT_TRUE(manager->isAllTaskFinished());
    // With nothing left to claim the index is 0, the same as for an unclaimed first task, so
    // isAllTaskFinished() is needed to tell the two apart.
    EXPECT_EQ(manager->getFrontUnclaimedIndex(), 0);
    EXPECT_FALSE(manager->isHaveUnclaimedReward());
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 50 + 50 + 80 + 100 + 150);
}

TEST_F(DailyTaskManagerTest, ANewLocalDayDealsAFreshSetAtTheNextRefresh) {
    setNow(localTime(2024, 3, 10, 23, 50));
    DailyTaskManager* manager = DailyTaskManager::shared();
    manager->onGotScore(6000);
    ASSERT_TRUE(task(manager, 1)->collectReward());

    // The cases build on each other and must keep their order. 09:00 on the 10th is dealt only
    // because the second case left a set dated the 11th; any other local date counts, earlier or
    // later.
    struct Case {
        const char* name;
        std::time_t now;
        bool dealt;
    };
    // 00:10 in Tokyo is still the same UTC date as 23:50 the evening before: only the local date counts.
    const Case kCases[] = {
        {"same local day", localTime(2024, 3, 10, 23, 59), false},
        {"after local midnight", localTime(2024, 3, 11, 0, 10), true},
        {"clock set back a day", localTime(2024, 3, 10, 9), true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        setNow(c.now);
        manager->onGotScore(10); // points before a refresh count towards the set on screen
        const int before = task(manager, 1)->progress;
        manager->checkDailyTaskRefresh();
        if (c.dealt) {
            EXPECT_EQ(progress(manager), (std::vector<int>{1, 0, 0, 0, 0, 0}));
            EXPECT_FALSE(task(manager, 1)->claimed);
            EXPECT_EQ(manager->getRefreshTime(), c.now);
            EXPECT_EQ(restart()->getRefreshTime(), c.now) << "the new set is on disk";
            manager = DailyTaskManager::shared();
            manager->onGotScore(6000);
            ASSERT_TRUE(task(manager, 1)->collectReward());
        } else {
            EXPECT_EQ(task(manager, 1)->progress, before);
            EXPECT_TRUE(task(manager, 1)->claimed);
        }
    }
}

TEST_F(DailyTaskManagerTest, StoredTasksAreReadLeniently) {
    struct Case {
        const char* name;
        json dt;
        std::vector<int> indices;
        std::vector<int> progress;
    };
    // Task 0 ends one above its stored value because of the onLoginGame() call: 3 becomes 4, and
    // an absent progress, read as 0, becomes 1. The middle case has no task 0, so 7 and 5 stay as
    // written.
    const Case kCases[] = {
        {"indices outside the table are dropped",
         json::array({{{"i", 0}, {"n", 3}}, {{"i", 6}, {"n", 9}}, {{"i", -1}}, {{"i", 2}, {"n", 15000}, {"c", true}}}),
         {0, 2},
         {4, 15000}},
        {"an object's values in key order", {{"b", {{"i", 1}, {"n", 5}}}, {"a", {{"i", 3}, {"n", 7}}}}, {3, 1}, {7, 5}},
        {"absent keys take their defaults", json::array({json::object()}), {0}, {1}},
    };
    engine::testing::LogCapture quiet;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // 08:00 falls on the same local day as the pinned noon, so no day change gets in the way
        // of the stored set.
        writeState({{"t", localTime(2024, 3, 10, 8)}, {"dt", c.dt}});
        DailyTaskManager* manager = restart();
        manager->onLoginGame();
        std::vector<int> indices;
        for (const Task* t : manager->getTasks()) {
            indices.push_back(t->index);
            EXPECT_EQ(t->data.goal, DAILY_TASKS_DATA[static_cast<size_t>(t->index)].goal);
        }
        EXPECT_EQ(indices, c.indices);
        EXPECT_EQ(progress(manager), c.progress);
    }
}

TEST_F(DailyTaskManagerTest, AnUnreadableFileIsKeptAsideAndAFreshSetDealt) {
    economytest::writeBytes(taskFile(), "\x82\xa1t");
    engine::testing::LogCapture log;
    DailyTaskManager* manager = DailyTaskManager::shared();
    EXPECT_EQ(progress(manager), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(economytest::readBytes(dir.file("dailyTask.corrupt")), "\x82\xa1t");
    EXPECT_TRUE(log.contains("kept as"));
    EXPECT_EQ(fileState()["dt"].size(), 6u);
}

TEST_F(DailyTaskManagerTest, AFailedWriteIsLoggedAndProgressStaysInMemory) {
    // Put in the file's place after the start: one found at the start is moved aside.
    DailyTaskManager* manager = DailyTaskManager::shared();
    (void)engine::WriteBehind::flushAll();
    // The write from the start has to land before this, or it would still be pending once the
    // directory is in place. A directory with something in it cannot be overwritten by a file, so
    // the next save fails.
    std::filesystem::remove(dir.file("dailyTask"));
    std::filesystem::create_directories(dir.file("dailyTask/blocker"));
    engine::testing::LogCapture log;
    manager->onGotScore(300);
    (void)engine::WriteBehind::flushAll();
    EXPECT_TRUE(log.contains("could not write"));
    EXPECT_EQ(task(manager, 1)->progress, 300);
}

TEST_F(DailyTaskManagerTest, ClearDataStartsOverWithTheLogInCounted) {
    DailyTaskManager* manager = DailyTaskManager::shared();
    manager->onGotScore(50000);
    ASSERT_TRUE(task(manager, 4)->collectReward());
    setNow(localTime(2024, 3, 10, 18));
    TaskRecorder recorder;
    manager->addListener(&recorder);
    manager->clearData();
    manager->removeListener(&recorder);
    // Unlike the deal at creation, this one happens with a listener attached, so finishing task 0
    // again is heard.
    EXPECT_EQ(recorder.finished, (std::vector<int>{0}));
    EXPECT_EQ(progress(manager), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(manager->getRefreshTime(), localTime(2024, 3, 10, 18));
    manager = restart();
    EXPECT_EQ(progress(manager), (std::vector<int>{1, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(task(manager, 4)->claimed);
}

TEST_F(DailyTaskManagerTest, ListenersMayLeaveWhileBeingTold) {
    DailyTaskManager* manager = DailyTaskManager::shared();
    // Removes itself and the listener behind it from inside the callback, where a plain loop over
    // the listener list could skip entries or call a removed one.
    struct Leaver final : DailyTaskListener {
        DailyTaskManager* manager = nullptr;
        DailyTaskListener* other = nullptr;
        int told = 0;
        void onTaskFinished(Task*) override {
            ++told;
            manager->removeListener(this);
            manager->removeListener(other);
        }
        void onTaskClaimed(Task*) override {}
    };
    TaskRecorder after;
    Leaver leaver;
    leaver.manager = manager;
    leaver.other = &after;
    manager->addListener(&leaver);
    manager->addListener(&after);
    // 10000 points finish two tasks, so a count of 1 shows that the removal also holds for the
    // second. `after` was added behind the leaver and must miss even the first.
    manager->onGotScore(10000);
    EXPECT_EQ(leaver.told, 1);
    EXPECT_TRUE(after.finished.empty());
}

TEST(TaskTest, ProgressCrossesTheGoalOnceAndStaysWithin32Bits) {
    engine::RefPtr<Task> t(new Task(1));
    // The RefPtr holds a reference of its own, so this drops the one from new and leaves the
    // pointer as sole owner.
    t->release();
    EXPECT_FALSE(t->increase(4999));
    EXPECT_TRUE(t->increase(1));
    EXPECT_FALSE(t->increase(1));
    // 5001 plus the largest int would not fit in 32 bits; progress stops at the maximum, and the
    // goal does not count as crossed again.
    EXPECT_FALSE(t->increase(std::numeric_limits<int>::max()));
    EXPECT_EQ(t->progress, std::numeric_limits<int32_t>::max());
}

TEST(TaskTest, DescriptionsComeFromTheStringTable) {
    engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/"});
    tessera::setLang(engine::LanguageType::English); // an earlier test may have left another language
    tessera::loadStrings();
    const std::pair<int, std::string> kCases[] = {
        {0, "Log in %d time"}, {1, "Score %d points"}, {5, "Score %d points"}, {6, ""}, {-1, ""}};
    for (const auto& [index, text] : kCases) {
        SCOPED_TRACE(index);
        EXPECT_EQ(getDailyTaskDesc(index), text);
    }
    engine::RefPtr<Task> t(new Task(0));
    t->release();
    EXPECT_EQ(t->getDesc(), "Log in %d time");
    engine::FileUtils::shared().setSearchPaths({});
}

} // namespace
