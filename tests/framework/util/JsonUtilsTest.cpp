/*
 * Checks the readers that turn text, JSON files and MessagePack files into json values, and the
 * list reader that fills a reference-counted vector from one. The first three report failure as a
 * null value instead of an exception, so a LogCapture is used to see which failures are also
 * logged. File tests write their input into a TempDir first and then read it back.
 */
#include "framework/util/JsonUtils.h"

#include "engine/base/Ref.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// The temporary stream is closed at the end of the statement, so the bytes are written out before
// a reader opens the file. Binary mode keeps newline bytes unchanged.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(JsonUtilsTest, ParseJsonLogsAndGivesNullForAnythingButOneDocument) {
    struct Case {
        const char* text;
        const char* expected; // null for an error
    };
    // The text null and a failed parse both return a null value; only the log line tells them
    // apart.
    const Case kCases[] = {
        {R"({"a":[1,2]})", R"({"a":[1,2]})"},
        {" 3 ", "3"},
        {"null", "null"},
        {"", nullptr},
        {"{} {}", nullptr},
        {"{} x", nullptr},
        {"{\"a\":", nullptr},
        {"[1,]", nullptr},
        {"\xff", nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        // A new capture for each row, so the count of one below belongs to this text alone.
        engine::testing::LogCapture log;
        const json value = tessera::parseJson(c.text);
        if (c.expected != nullptr) {
            EXPECT_EQ(value.dump(), c.expected);
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_TRUE(value.is_null());
            EXPECT_EQ(log.count(std::string("Invalid json: ") + c.text), 1u);
        }
    }
}

TEST(JsonUtilsTest, ParseJsonFileIsQuietOnlyAboutMissingOrEmptyFiles) {
    engine::testing::TempDir dir;
    std::ofstream(dir.file("good.json")) << R"({"k":"v"})";
    std::ofstream(dir.file("bad.json")) << R"({"k":)";
    // Opening the stream without writing creates a file of zero length.
    std::ofstream(dir.file("empty.json"));
    engine::testing::LogCapture log;
    EXPECT_EQ(tessera::parseJsonFile(dir.file("good.json")), json({{"k", "v"}}));
    EXPECT_TRUE(tessera::parseJsonFile(dir.file("missing.json")).is_null());
    EXPECT_TRUE(tessera::parseJsonFile(dir.file("empty.json")).is_null());
    // Has to stand before bad.json is read, because the same capture then receives its error.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(tessera::parseJsonFile(dir.file("bad.json")).is_null());
    EXPECT_EQ(log.count("Fail to parse: " + dir.file("bad.json")), 1u);
    // Names resolve like every resource: here against the writable directory.
    EXPECT_EQ(tessera::parseJsonFile("good.json"), json({{"k", "v"}}));
}

TEST(JsonUtilsTest, ParseMsgPackFileReadsExactlyOneValue) {
    engine::testing::TempDir dir;
    const json stored = {{"t", 1700000000}, {"dt", json::array({{{"i", 1}, {"c", true}}})}};
    std::vector<uint8_t> bytes = json::to_msgpack(stored);
    writeBytes(dir.file("state"), bytes);
    EXPECT_EQ(tessera::parseMsgPackFile(dir.file("state")), stored);

    std::vector<uint8_t> trailing = bytes;
    // This byte is a complete MessagePack nil, so the file holds two valid values and is refused
    // as a whole.
    trailing.push_back(0xc0);
    writeBytes(dir.file("trailing"), trailing);
    writeBytes(dir.file("truncated"), std::vector<uint8_t>(bytes.begin(), bytes.end() - 1));
    writeBytes(dir.file("reserved"), {0xc1});
    // The header announces 4294967295 bytes of text but one follows, so the reader must stop at
    // the end of the data.
    writeBytes(dir.file("huge string"), {0xdb, 0xff, 0xff, 0xff, 0xff, 'a'});
    writeBytes(dir.file("empty"), {});
    engine::testing::LogCapture log;
    for (const char* name : {"trailing", "truncated", "reserved", "huge string", "empty", "missing"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(tessera::parseMsgPackFile(dir.file(name)).is_null());
    }
    // Unlike broken JSON, broken MessagePack is not logged.
    EXPECT_TRUE(log.lines().empty());
}

TEST(JsonUtilsTest, ReadersNeverThrowOnGarbage) {
    engine::testing::TempDir dir;
    engine::testing::LogCapture quiet;
    // The fixed seed produces the same bytes in every run, so a failure can be repeated.
    std::mt19937 random(11);
    auto garbage = [&] {
        // Gives 1 to 64 bytes; the empty input has its own cases above.
        std::vector<uint8_t> bytes(1 + random() % 64);
        for (uint8_t& b : bytes) {
            b = static_cast<uint8_t>(random());
        }
        return bytes;
    };
    for (int i = 0; i < 300; ++i) {
        const std::vector<uint8_t> bytes = garbage();
        EXPECT_NO_THROW((void)tessera::parseJson(std::string(bytes.begin(), bytes.end())));
    }
    // Files cost a write each; fewer of them cover the file paths.
    for (int i = 0; i < 30; ++i) {
        writeBytes(dir.file("garbage"), garbage());
        EXPECT_NO_THROW({
            (void)tessera::parseMsgPackFile(dir.file("garbage"));
            (void)tessera::parseJsonFile(dir.file("garbage"));
        });
    }
}

// Counts its live instances, so a leaked or doubly released item shows up in s_alive. The initial
// -1 marks an item whose element was not an integer.
struct Item : engine::Ref {
    Item() { ++s_alive; }
    ~Item() override { --s_alive; }
    int value = -1;
    static inline int s_alive = 0;
};

// Found by argument-dependent lookup, so it has to stay in the namespace of Item.
void from_json(const json& j, Item& item) {
    if (j.is_number_integer()) {
        item.value = j.get<int>();
    }
}

TEST(JsonUtilsTest, ListReaderAppendsOneItemPerElementAndOwnsThem) {
    struct Case {
        const char* name;
        json input;
        std::vector<int> values;
    };
    // The leading 0 in each expected list is the item added beforehand; it shows that the reader
    // appends and does not clear. A json object iterates by sorted key, so b:2, a:1 yields 1, 2.
    const Case kCases[] = {
        {"array in order", json::array({3, 1, 2}), {0, 3, 1, 2}},
        {"object values in key order", json({{"b", 2}, {"a", 1}}), {0, 1, 2}},
        {"single value", json(5), {0, 5}},
        {"null has none", json(nullptr), {0}},
        {"empty array", json::array(), {0}},
        {"elements of another kind still count", json::array({"x", 4}), {0, -1, 4}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        {
            // The inner scope destroys the vector before s_alive is checked.
            engine::RefVector<Item> items;
            auto* first = new Item();
            first->value = 0;
            items.pushBack(first);
            // Gives up the reference from new, leaving the vector as sole owner. Without it the
            // count below would be 2 and the item would outlive the vector.
            first->release();
            ::from_json<Item>(c.input, items);
            std::vector<int> values;
            for (const Item* item : items) {
                values.push_back(item->value);
                EXPECT_EQ(item->getReferenceCount(), 1u);
            }
            EXPECT_EQ(values, c.values);
        }
        EXPECT_EQ(Item::s_alive, 0);
    }
}

} // namespace
