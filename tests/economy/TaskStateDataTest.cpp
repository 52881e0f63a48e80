/*
 * Checks the daily task table and the JSON form of Task and TaskStateData, in memory and through a
 * MessagePack file. A task is stored as index, progress and claimed flag only; its goal and reward
 * are looked up in DAILY_TASKS_DATA by the index. Reading merges into the object passed in:
 * members that are missing or unusable leave the old values, and the tasks read are added to the
 * list. So most tests start from values that differ from the defaults and check what survives.
 */
#include "economy/TaskStateData.h"

#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include "framework/util/JsonUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// With exceptions off, malformed text gives a discarded value instead of a throw.
json parse(const char* text) {
    return json::parse(text, nullptr, false);
}

TEST(DailyTaskDataTest, TableHoldsTheDaysSixTasks) {
    struct Row {
        int kind, goal, item, amount;
    };
    // Columns are kind, goal, reward item and amount. Saved tasks keep just their index, so
    // changing the order of the rows would give stored progress another goal.
    const Row kRows[] = {{0, 1, 2, 1},      {1, 5000, 2, 2},    {1, 10000, 0, 50},
                         {1, 20000, 0, 80}, {1, 50000, 0, 100}, {1, 100000, 0, 150}};
    ASSERT_EQ(DAILY_TASKS_DATA.size(), std::size(kRows));
    for (size_t i = 0; i < DAILY_TASKS_DATA.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(DAILY_TASKS_DATA[i].kind, kRows[i].kind);
        EXPECT_EQ(DAILY_TASKS_DATA[i].goal, kRows[i].goal);
        EXPECT_EQ(DAILY_TASKS_DATA[i].rewardItem, kRows[i].item);
        EXPECT_EQ(DAILY_TASKS_DATA[i].rewardAmount, kRows[i].amount);
    }
}

TEST(TaskJsonTest, ReaderTakesMembersOfTheirTypeAndTheRowOfTheIndex) {
    struct Case {
        const char* name;
        const char* input;
        int index, progress;
        bool claimed;
    };
    // Every case starts from index 1, progress 9, not claimed.
    const Case kCases[] = {
        {"complete", R"({"i":2,"n":5,"c":true})", 2, 5, true},
        {"quoted progress is skipped", R"({"n":"5"})", 1, 9, false},
        {"float and number flag are skipped", R"({"i":3.0,"c":1})", 1, 9, false},
        {"unknown members ignored", R"({"x":1,"n":-3})", 1, -3, false},
        {"not an object", "[2,5,true]", 1, 9, false},
        {"huge progress clamps", R"({"n":99999999999})", 1, 2147483647, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Task task;
        task.index = 1;
        task.progress = 9;
        // The row matches index 1, so a case that leaves the index alone must still end with goal
        // 5000, while the complete case moves to index 2 and goal 10000.
        task.data = DAILY_TASKS_DATA[1];
        from_json(parse(c.input), task);
        EXPECT_EQ(task.index, c.index);
        EXPECT_EQ(task.progress, c.progress);
        EXPECT_EQ(task.claimed, c.claimed);
        EXPECT_EQ(task.data.goal, DAILY_TASKS_DATA[static_cast<size_t>(c.index)].goal);
    }
    Task fresh;
    // The row is not written, and the keys come out sorted by name.
    EXPECT_EQ(json(fresh).dump(), R"({"c":false,"i":0,"n":0})");
    EXPECT_EQ(fresh.data.goal, DAILY_TASKS_DATA[0].goal);
}

TEST(TaskJsonTest, ListOfTasksGetsTheirRows) {
    engine::RefVector<Task> tasks;
    from_json<Task>(parse(R"([{"i":2,"n":5,"c":true}])"), tasks);
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0]->index, 2);
    EXPECT_EQ(tasks[0]->progress, 5);
    EXPECT_TRUE(tasks[0]->claimed);
    EXPECT_EQ(tasks[0]->data.goal, 10000);
    EXPECT_EQ(tasks[0]->data.rewardAmount, 50);
}

TEST(TaskStateDataJsonTest, RoundTripsThroughTheMessagePackFile) {
    TaskStateData state;
    // Larger than 2147483647, so a signed 32-bit int on the way would change it.
    state.refreshTime = 4102444800; // Beyond 32 bits.
    for (int i = 0; i < 6; ++i) {
        auto* task = new Task();
        task->index = i;
        task->progress = i * 1000;
        task->claimed = i % 2 == 1;
        state.tasks.pushBack(task);
        // The list holds its own reference after pushBack, so the one from new is given up here
        // and the list is left as sole owner.
        task->release();
    }
    const json written = state;
    EXPECT_EQ(written["dt"][3].dump(), R"({"c":true,"i":3,"n":3000})");

    engine::testing::TempDir dir;
    const std::vector<uint8_t> bytes = json::to_msgpack(written);
    // The stream is a temporary: it is flushed and closed at the end of this statement, before the
    // file is read back.
    std::ofstream(dir.file("dailyTask"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    TaskStateData read;
    from_json(tessera::parseMsgPackFile(dir.file("dailyTask")), read);
    EXPECT_EQ(read.refreshTime, state.refreshTime);
    ASSERT_EQ(read.tasks.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const Task* task = read.tasks[static_cast<size_t>(i)];
        EXPECT_EQ(task->index, i);
        EXPECT_EQ(task->progress, i * 1000);
        EXPECT_EQ(task->claimed, i % 2 == 1);
        EXPECT_EQ(task->data.goal, DAILY_TASKS_DATA[static_cast<size_t>(i)].goal);
        // Tasks made by the reader must likewise belong to the list alone; a count of 2 would mean
        // a leak.
        EXPECT_EQ(task->getReferenceCount(), 1u);
    }
}

TEST(TaskStateDataJsonTest, TasksWithoutATableRowAreDropped) {
    engine::testing::LogCapture log;
    TaskStateData state;
    // Valid indices are 0 to 5. So -1, 6 and 2147483647 are dropped with one log line each, while
    // the entry without "i" keeps the default index 0 and stays.
    from_json(parse(R"({"t":5,"dt":[{"i":-1},{"i":1,"n":7},{"i":6},{"i":2147483647},{"n":3}]})"), state);
    std::vector<int> indices;
    for (const Task* task : state.tasks) {
        indices.push_back(task->index);
    }
    EXPECT_EQ(indices, (std::vector<int>{1, 0}));
    EXPECT_EQ(state.tasks[0]->progress, 7);
    EXPECT_EQ(log.count("dropping a task"), 3u);
}

TEST(TaskStateDataJsonTest, ReaderSkipsMembersOfTheWrongTypeAndAppends) {
    struct Case {
        const char* name;
        const char* input;
        int64_t time;
        std::vector<int> indices;
    };
    // Every case starts from time 100 and one task of index 5.
    const Case kCases[] = {
        {"dt as an object, values in key order", R"({"t":7,"dt":{"b":{"i":2},"a":{"i":3}}})", 7, {5, 3, 2}},
        {"time as text", R"({"t":"7","dt":[]})", 100, {5}},
        {"time as a float", R"({"t":7.9})", 7, {5}},
        {"dt as a number", R"({"dt":3})", 100, {5}},
        {"dt of non-objects", R"({"dt":[1,"x"]})", 100, {5, 0, 0}},
        {"not an object", "[1]", 100, {5}},
        {"null", "null", 100, {5}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TaskStateData state;
        state.refreshTime = 100;
        auto* task = new Task();
        // Index 5 appears first in each expected list, which shows that reading adds to the list
        // and does not replace it. Non-object entries still add a default task of index 0, and the
        // time, unlike a task's index, accepts a float and cuts 7.9 to 7.
        task->index = 5;
        state.tasks.pushBack(task);
        task->release();
        from_json(parse(c.input), state);
        EXPECT_EQ(state.refreshTime, c.time);
        std::vector<int> indices;
        for (const Task* t : state.tasks) {
            indices.push_back(t->index);
        }
        EXPECT_EQ(indices, c.indices);
    }
}

} // namespace
