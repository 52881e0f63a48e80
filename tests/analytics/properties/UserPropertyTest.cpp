/*
 * Runs a key-value property store against a real SQLite file and checks it from three sides: the
 * values its methods return, the rows a second connection reads, and the in-memory copy that
 * getAll() gives. Two tests are tables of cases in which a lambda performs the operations and a
 * loop compares the outcome. The fixture holds one store at a time; dropping it and asking again
 * stands for an app restart, so what is seen afterwards came from the file. Further tests cover
 * large batches, a batch that fails midway, an unreadable file and the shared instance.
 */
#include "analytics/UserProperty.h"

#include "tests/services/db/DbFixture.h"
#include "tests/support/JavaSide.h"

#include "engine/base/Clock.h"
#include "engine/io/TaskPool.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;
using tessera::TimeLimitedValue;
using tessera::UserProperty;

constexpr int64_t kNow = 1714560000; // seconds

// Zero padding makes text order equal number order up to 9999: keyOf(7) is "k0007" and sorts
// before "k0010". The batch tests rely on this, because std::map hands the keys over in text
// order.
std::string keyOf(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "k%04d", n);
    return text;
}

class UserPropertyTest : public ::testing::Test {
public:
    void SetUp() override {
        testing_jni::JavaSide::setConfig(json::object());
        testing_jni::JavaSide::takeCalls();
        // The override is given milliseconds while kNow counts seconds, so the pinned clock reads
        // 1714560000000.
        engine::wallclock::setForTesting(kNow * 1000);
    }
    // The store goes first, then the clock override, and the IO queue is drained last. The
    // fixture's members are destroyed only after TearDown returns, so queued work still finds the
    // folder and the log capture alive.
    void TearDown() override {
        m_props.reset();
        engine::wallclock::setForTesting(std::nullopt);
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    }

    // Creates the store on first use, not in SetUp, so a test can write or delete the database
    // file before anything opens it. The reference is dead after restart() or TearDown, so call
    // props() again each time instead of keeping it.
    UserProperty& props() {
        if (!m_props) {
            m_props = std::make_unique<UserProperty>();
        }
        return *m_props;
    }
    /// The next props() is a new store on the same file.
    void restart() { m_props.reset(); }
    // Opens a connection of its own for each call, so it sees what has reached the file, not what
    // the store merely holds in memory.
    dbtest::RawDb raw() { return dbtest::RawDb(m_dir.file("properties.db")); }
    // A row comes back as its columns joined by "|", with NULL spelled out: an integer property x
    // of 6 reads "x|6|NULL". Sorting by key makes the result independent of the order of
    // insertion.
    std::vector<std::string> rows() {
        return raw().rows("SELECT key, int_value, string_value FROM properties ORDER BY key");
    }
    // An event is a JSON array whose first element is its name; the rest is ignored here.
    std::vector<std::string> eventNames() {
        std::vector<std::string> names;
        for (const json& event : testing_jni::JavaSide::takeEvents()) {
            names.push_back(event[0].get<std::string>());
        }
        return names;
    }

    // Members are destroyed in reverse order, so the store would go before the log capture and the
    // folder that holds its file.
    engine::testing::TempDir m_dir;
    engine::testing::LogCapture m_log;
    std::unique_ptr<UserProperty> m_props;
};

// Each case: operations on a fresh file, their results joined by ",", then the rows and the in-memory copy.
TEST_F(UserPropertyTest, OperationSequences) {
    using Ops = std::function<std::string(UserPropertyTest&)>;
    struct Case {
        const char* name;
        Ops ops;
        std::string results;
        std::vector<std::string> rows;
        // What getAll() must return. It can differ from the rows: a key that was merely read may
        // sit in memory without having a row.
        json cache;
    };
    // Bools go through the same helper and print as 1 or 0, which is why the expected texts hold
    // numbers for isEmpty() and isExist().
    const auto str = [](auto v) { return std::to_string(v); };
    // Pasted into SQL text, the quote would end the literal and the DELETE would run. The last
    // case expects the full key back as data and the row "other" still present.
    const std::string hostile = "k'); DELETE FROM properties; --";
    const Case kCases[] = {
        {"a fresh file",
         [&](UserPropertyTest& t) {
             // Reading a missing key gives 0 or an empty text and writes no row. The string read
             // does leave an empty entry in memory, yet isExist() still answers 0 for it.
             return str(t.props().isEmpty()) + "," + str(t.props().getInt("x")) + "," + t.props().getString("x") + "," +
                    str(t.props().isExist("x"));
         },
         "1,0,,0",
         {},
         {{"x", ""}}},
        {"add twice",
         [&](UserPropertyTest& t) {
             // A missing key counts from 0, so the two calls give 0 + 3 + 3 = 6, and the restart
             // proves that the sum was stored.
             t.props().add("x", 3);
             t.props().add("x", 3);
             t.restart();
             return str(t.props().getInt("x")) + "," + str(t.props().isEmpty());
         },
         "6,0",
         {"x|6|NULL"},
         {{"x", 6}}},
        {"a string survives a restart as a string",
         [&](UserPropertyTest& t) {
             // A bare literal, not a std::string: the expected row shows that it is stored as text
             // and not turned into a number or a bool.
             t.props().set("s", "abc");
             t.restart();
             return t.props().getString("s") + "," + str(t.props().getInt("s"));
         },
         "abc,0",
         {"s|NULL|abc"},
         {{"s", "abc"}}},
        {"a missing key read as a string, then added to",
         [&](UserPropertyTest& t) {
             // The read leaves an empty text in memory under k. The first add must replace that
             // with a number and create the row, the second must find it: 0 + 2 + 2 = 4.
             const std::string before = t.props().getString("k");
             t.props().add("k", 2);
             t.props().add("k", 2);
             return "[" + before + "]," + str(t.props().getInt("k"));
         },
         "[],4",
         {"k|4|NULL"},
         {{"k", 4}}},
        {"a string property added to counts from 0 and stays an integer after a restart",
         [&](UserPropertyTest& t) {
             // Text counts as 0 when added to. The write must also empty string_value, or the row
             // would hold both kinds and a reload could bring "abc" back.
             t.props().set("k", std::string("abc"));
             t.props().add("k", 2);
             t.restart();
             return str(t.props().getInt("k")) + "," + t.props().getString("k");
         },
         "2,",
         {"k|2|NULL"},
         {{"k", 2}}},
        {"a row holds the kind written last, also after a restart",
         [&](UserPropertyTest& t) {
             // The four keys cover both changes of kind, text to integer and integer to text, once
             // through set() and once through a batch. Each write has to null the column of the
             // other kind.
             t.props().set("i", std::string("abc"));
             t.props().set("i", 5);
             t.props().set("s", 5);
             t.props().set("s", std::string("abc"));
             t.props().set("b", std::string("abc"));
             t.props().updateProperties(std::map<std::string, int>{{"b", 7}});
             t.props().set("t", 1);
             t.props().updateProperties(std::map<std::string, std::string>{{"t", "x"}});
             t.restart();
             return str(t.props().getInt("i")) + "," + t.props().getString("s") + "," + str(t.props().getInt("b")) +
                    "," + t.props().getString("t");
         },
         "5,abc,7,x",
         {"b|7|NULL", "i|5|NULL", "s|NULL|abc", "t|NULL|x"},
         {{"b", 7}, {"i", 5}, {"s", "abc"}, {"t", "x"}}},
        {"an integer read as a string and a bool",
         [&](UserPropertyTest& t) {
             // getBool() is true for 1 and false for 7, so it does not mean "not zero". An integer
             // read as a string gives an empty text, not its digits.
             t.props().set("b", true);
             t.props().set("n", 7);
             return "[" + t.props().getString("n") + "]," + str(t.props().getBool("b")) + "," +
                    str(t.props().getBool("n"));
         },
         "[],1,0",
         {"b|1|NULL", "n|7|NULL"},
         {{"b", 1}, {"n", 7}}},
        {"initialising keeps an existing value",
         [&](UserPropertyTest& t) {
             // The second value is ignored for x, which was set before, and for y, which the first
             // initialising call created.
             t.props().set("x", 1);
             t.props().initValueIfNotExist("x", 5);
             t.props().initValueIfNotExist("y", std::string("v"));
             t.props().initValueIfNotExist("y", std::string("w"));
             return str(t.props().getInt("x")) + "," + t.props().getString("y");
         },
         "1,v",
         {"x|1|NULL", "y|NULL|v"},
         {{"x", 1}, {"y", "v"}}},
        {"a batch updates the known key and inserts the new one",
         [&](UserPropertyTest& t) {
             // One call has to update the row of a and insert one for b; the restart checks both
             // in the file.
             t.props().set("a", 1);
             const bool ok = t.props().updateProperties(std::map<std::string, int>{{"a", 10}, {"b", 20}});
             t.restart();
             return str(ok) + "," + str(t.props().getInt("a")) + "," + str(t.props().getInt("b"));
         },
         "1,10,20",
         {"a|10|NULL", "b|20|NULL"},
         {{"a", 10}, {"b", 20}}},
        {"a string batch",
         [&](UserPropertyTest& t) {
             t.props().set("a", std::string("old"));
             return str(t.props().updateProperties(std::map<std::string, std::string>{{"a", "new"}, {"c", "x"}}));
         },
         "1",
         {"a|NULL|new", "c|NULL|x"},
         {{"a", "new"}, {"c", "x"}}},
        {"a key only read before is inserted by a batch",
         [&](UserPropertyTest& t) {
             // After the read, g is known in memory but has no row. Treating it as known and
             // issuing an UPDATE would touch nothing, and the 5 would be gone after the restart.
             t.props().getString("g");
             const bool ok = t.props().updateProperties(std::map<std::string, int>{{"g", 5}});
             t.restart();
             return str(ok) + "," + str(t.props().getInt("g"));
         },
         "1,5",
         {"g|5|NULL"},
         {{"g", 5}}},
        {"an empty batch",
         [&](UserPropertyTest& t) { return str(t.props().updateProperties(std::map<std::string, int>{})); },
         "1",
         {},
         json::object()},
        {"clearing",
         [&](UserPropertyTest& t) {
             t.props().set("a", 1);
             t.props().set("b", std::string("x"));
             // Both the rows and the in-memory copy must go: the cache is checked on the same
             // store, without a restart that would hide a leftover entry.
             t.props().clearData();
             return str(t.props().isEmpty()) + "," + str(t.props().isExist("a"));
         },
         "1,0",
         {},
         json::object()},
        {"keys are bound, never spliced",
         [&](UserPropertyTest& t) {
             t.props().set("other", 1);
             t.props().set(hostile, std::string("v"));
             t.props().updateProperties(std::map<std::string, int>{{hostile + "2", 1}, {"other", 2}});
             return str(t.props().isExist(hostile));
         },
         "1",
         {hostile + "|NULL|v", hostile + "2|1|NULL", "other|2|NULL"},
         {{hostile, "v"}, {hostile + "2", 1}, {"other", 2}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The store is dropped before its file is deleted, so that none stays open on the removed
        // file. On the first round there is no file yet, and the failed remove is harmless.
        restart();
        std::remove(m_dir.file("properties.db").c_str());
        EXPECT_EQ(c.ops(*this), c.results);
        EXPECT_EQ(rows(), c.rows);
        // For a case that did not end in a restart this is the live cache after the operations;
        // otherwise it is what was loaded from the file.
        EXPECT_EQ(props().getAll(), c.cache);
    }
    EXPECT_TRUE(eventNames().empty());
}

TEST_F(UserPropertyTest, LargeBatchesAreWrittenInChunks) {
    std::map<std::string, int> values;
    std::map<std::string, std::string> texts;
    for (int i = 0; i < 5000; ++i) {
        values[keyOf(i)] = i;
        // The extra "t" keeps the text keys apart from the integer keys, so the two batches add up
        // to 10000 properties.
        texts["t" + keyOf(i)] = "v" + std::to_string(i);
    }
    ASSERT_TRUE(props().updateProperties(values));
    ASSERT_TRUE(props().updateProperties(texts));
    // Now each key already has a row, so the next batch consists of updates alone, where the first
    // two were inserts.
    for (auto& [key, value] : values) {
        value = -value;
    }
    ASSERT_TRUE(props().updateProperties(values));
    restart();
    EXPECT_EQ(props().getAll().size(), 10000u);
    EXPECT_EQ(props().getInt(keyOf(0)), 0);
    EXPECT_EQ(props().getInt(keyOf(4999)), -4999);
    EXPECT_EQ(props().getString("t" + keyOf(2500)), "v2500");
    // The numbers 0 to 4999 sum to 4999 * 5000 / 2 = 12497500, negative after the update. One lost
    // or doubled row would change the count or the sum.
    EXPECT_EQ(raw().rows("SELECT count(*), sum(int_value) FROM properties WHERE string_value IS NULL"),
              std::vector<std::string>{"5000|-12497500"});
}

TEST_F(UserPropertyTest, ABatchWhoseLaterChunkFailsStoresNothing) {
    std::map<std::string, int> first;
    for (int i = 0; i < 1000; ++i) {
        first[keyOf(i)] = 1;
    }
    ASSERT_TRUE(props().updateProperties(first));
    // Both keys lie in the second statement of their batch.
    raw().exec("CREATE TRIGGER no_insert BEFORE INSERT ON properties WHEN NEW.key = 'k1700' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END;"
               "CREATE TRIGGER no_update BEFORE UPDATE ON properties WHEN NEW.key = 'k0400' "
               "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const json cacheBefore = props().getAll();
    std::map<std::string, int> fresh;
    // k1700 is entry 700 of this map, counting from 0, so rows ahead of it have been written by
    // the time the trigger refuses it.
    for (int i = 1000; i < 2000; ++i) {
        fresh[keyOf(i)] = 2;
    }
    // The same keys with a new value, which makes this batch pure updates. k0400 is entry 400, so
    // here too earlier rows are changed before the failure.
    std::map<std::string, int> known = first;
    for (auto& [key, value] : known) {
        value = 3;
    }
    // New and known keys in one batch: 2000 entries, with inserts and updates that must be undone
    // together.
    std::map<std::string, int> mixed = fresh;
    mixed.insert(known.begin(), known.end());
    for (const auto* batch : {&fresh, &known, &mixed}) {
        EXPECT_FALSE(props().updateProperties(*batch));
        EXPECT_EQ(props().getAll(), cacheBefore);
        // 1000 rows of value 1. A new key that slipped through would raise the count, and an
        // updated one would raise the sum by 2.
        EXPECT_EQ(raw().rows("SELECT count(*), sum(int_value) FROM properties"), std::vector<std::string>{"1000|1000"});
    }
    EXPECT_TRUE(m_log.contains("refused"));
    // The store is usable afterwards: no transaction was left open.
    props().set("after", 1);
    restart();
    EXPECT_EQ(props().getInt("after"), 1);
}

TEST_F(UserPropertyTest, AFileThatIsNotADatabaseIsKeptAsideAndTheStoreStartsOver) {
    const std::string garbage(4096, 'x');
    // Written before the first props(), which would otherwise create a proper database there. The
    // temporary stream closes at the end of the statement, so the bytes are in the file when the
    // store opens it.
    std::ofstream(m_dir.file("properties.db"), std::ios::binary) << garbage;
    testing_jni::JavaSide::takeCalls();
    EXPECT_TRUE(props().isEmpty());
    EXPECT_EQ(m_log.count("kept as"), 1u);
    // Each way of writing is tried once on the replacement file, and the restart then shows that
    // all four values were stored.
    props().initValueIfNotExist("x", 5);
    props().add("y", 2);
    props().set("z", std::string("t"));
    EXPECT_TRUE(props().updateProperties(std::map<std::string, int>{{"a", 1}}));
    restart();
    EXPECT_EQ(props().getAll(), json({{"a", 1}, {"x", 5}, {"y", 2}, {"z", "t"}}));
    const std::vector<std::string> events = eventNames();
    EXPECT_NE(std::find(events.begin(), events.end(), "Db_error"), events.end()) << "the damage is reported";
    // The damaged file must survive under its new name with the same 4096 bytes.
    std::ifstream in(m_dir.file("properties.db.corrupt"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

// Renders each entry as {count,expiry}, so a list compares as one string; {2,-1} is a count of 2
// that never expires.
std::string text(const std::vector<TimeLimitedValue>& values) {
    std::string out;
    for (const TimeLimitedValue& v : values) {
        out += "{" + std::to_string(v.count) + "," + std::to_string(v.expiry) + "}";
    }
    return out;
}

// Each case: the stored text of "tl" (none when empty), operations under the pinned clock, their results, and
// the stored text afterwards. T is now; "T+100" in texts is spelled out as a number.
TEST_F(UserPropertyTest, TimeLimitedValues) {
    // Expiry times are passed as int. 1714560000 plus the offsets used here stays below the 32-bit
    // limit of 2147483647.
    const int T = static_cast<int>(kNow);
    const auto at = [T](int offset) { return std::to_string(T + offset); };
    using Ops = std::function<std::string(UserProperty&)>;
    struct Case {
        const char* name;
        std::string stored;
        Ops ops;
        std::string results;
        std::string storedAfter;
    };
    const std::string expiredAndForever = R"([{"c":5,"t":)" + at(-3600) + R"(},{"c":2,"t":-1}])";
    const Case kCases[] = {
        {"an expired entry is not counted", expiredAndForever,
         [](UserProperty& p) {
             // The first entry ran out an hour ago, so the first valid one is {2,-1} and the total
             // is 2, not 7. Reading does not rewrite the text: the expired entry is still stored
             // afterwards.
             const TimeLimitedValue first = p.getFirstTimeLimitedValue("tl");
             return std::to_string(p.getTimeLimitedTotalCount("tl")) + "," + text({first}) + "," +
                    text(p.getTimeLimitedProperty("tl"));
         },
         "2,{2,-1},{2,-1}", expiredAndForever},
        {"an entry expiring now still counts", R"([{"c":4,"t":)" + at(0) + "}]",
         [T](UserProperty& p) { return std::to_string(p.getTimeLimitedValue("tl", T)); }, "4",
         R"([{"c":4,"t":)" + at(0) + "}]"},
        {"a count of 0 removes an entry that expires and keeps one that never does",
         R"([{"c":1,"t":)" + at(100) + R"(},{"c":3,"t":-1}])",
         [T](UserProperty& p) {
             // Count 0 deletes the entry for T+100, but the one with expiry -1 stays with a count
             // of 0.
             p.set("tl", 0, T + 100);
             p.set("tl", 0, -1);
             return text(p.getTimeLimitedProperty("tl"));
         },
         "{0,-1}", R"([{"c":0,"t":-1}])"},
        {"new entries keep expiring ones in rising order ahead of the rest", "",
         [T](UserProperty& p) {
             // Set in the order 300, 100, never; stored as 100, 300, never. The total is 1 + 2 + 3
             // = 6.
             p.set("tl", 1, T + 300);
             p.set("tl", 2, T + 100);
             p.set("tl", 3, -1);
             return std::to_string(p.getTimeLimitedTotalCount("tl"));
         },
         "6", R"([{"c":2,"t":)" + at(100) + R"(},{"c":1,"t":)" + at(300) + R"(},{"c":3,"t":-1}])"},
        {"adding counts onto one expiry and drops expired entries from the text", expiredAndForever,
         [T](UserProperty& p) {
             // Two additions to the same expiry merge into one entry of 3 + 3 = 6, and this write
             // drops the expired entry. T+51 matches no entry exactly and gives 0.
             p.addTimeLimitedProperty("tl", 3, T + 50);
             p.addTimeLimitedProperty("tl", 3, T + 50);
             return std::to_string(p.getTimeLimitedValue("tl", T + 50)) + "," +
                    std::to_string(p.getTimeLimitedValue("tl", T + 51));
         },
         "6,0", R"([{"c":6,"t":)" + at(50) + R"(},{"c":2,"t":-1}])"},
        {"initialising a missing key as one entry", "",
         [T](UserProperty& p) {
             // The second call finds the key present, so its {9,-1} is ignored.
             p.initValueIfNotExist("tl", 5, T + 10);
             p.initValueIfNotExist("tl", std::vector<TimeLimitedValue>{{9, -1}});
             return text(p.getTimeLimitedProperty("tl"));
         },
         "{5," + at(10) + "}", R"([{"c":5,"t":)" + at(10) + "}]"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        restart();
        std::remove(m_dir.file("properties.db").c_str());
        if (!c.stored.empty()) {
            props().set("tl", c.stored);
            // Makes the operations start from text loaded from the file, not from what the writing
            // store still had in memory.
            restart();
        }
        EXPECT_EQ(c.ops(props()), c.results);
        EXPECT_EQ(props().getString("tl"), c.storedAfter);
    }
}

TEST_F(UserPropertyTest, TextThatIsNotAListOfCountsReadsAsEmpty) {
    // The texts fail in different ways: no JSON, no list, an entry that is no object, a missing
    // field, a count given as text, a time too large for an integer, and one bad entry after a
    // good one, which voids the whole list.
    const char* kTexts[] = {
        "abc", "{}", "[1]", R"([{"c":1}])", R"([{"c":"1","t":-1}])", R"([{"c":1,"t":1e20}])", R"([{"c":1,"t":-1},2])"};
    for (const char* stored : kTexts) {
        SCOPED_TRACE(stored);
        props().set("tl", std::string(stored));
        EXPECT_TRUE(props().getTimeLimitedProperty("tl").empty());
        EXPECT_EQ(props().getTimeLimitedTotalCount("tl"), 0);
        EXPECT_EQ(text({props().getFirstTimeLimitedValue("tl")}), "{0,-1}");
        EXPECT_EQ(props().getString("tl"), stored) << "reading leaves the text alone";
    }
}

TEST(UserPropertySharedTest, OneInstanceForEveryThread) {
    engine::testing::TempDir dir;
    // Sized before the threads start, so the slots never move. Each thread writes a slot of its
    // own and is joined before the reads, so no lock is needed.
    std::vector<UserProperty*> seen(4);
    std::vector<std::thread> threads;
    for (auto& slot : seen) {
        threads.emplace_back([&slot] { slot = UserProperty::shared(); });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (UserProperty* p : seen) {
        EXPECT_EQ(p, seen.front());
    }
}

} // namespace
