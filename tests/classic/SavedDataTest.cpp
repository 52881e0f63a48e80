/*
 * Checks the saved game: its conversion to JSON and MessagePack and back, and the reading of
 * damaged input. On the way out a SavedData becomes JSON, then bytes through a separate writer
 * that is compared with the library's; on the way back the library parses the bytes and
 * readSavedData fills the fields. Reading is tolerant: a bad value leaves its field at the
 * default, and a bad list entry is dropped or zeroed. Input that is not a JSON object is refused
 * as a whole.
 */
#include "engine/testing/LogCapture.h"

#include "classic/StateManager.h"
#include "classic/detail/MsgPack.h"

#include <gtest/gtest.h>

TEST(SavedDataTest, MessagePackRoundTripKeepsEveryField) {
    SavedData d;
    d.pointLevel = 3;
    d.highScore = 70000;
    d.curScore = 1234;
    d.shapeCount = 17;
    d.combo6 = 2;
    d.duration = 12.5f;
    d.levelDuration = 3.25f;
    d.continueUsed = true;
    d.fillData.assign(100, false);
    // Only the last cell is set, so an array that loses its end on the way shows up.
    d.fillData[99] = true;
    d.fillDecors.assign(100, 0);
    d.fillDecors[99] = 100;
    d.shapeData = {{0, 3, 0, "10-11"}, {100, 5, 100, "1"}};
    const nlohmann::json j = d;
    // Pins the number of keys written, so adding or dropping a stored field is noticed here.
    EXPECT_EQ(j.size(), 20u);
    const std::vector<uint8_t> bytes = classic_detail::toMsgpackWide(j);
    // The floats go out as 64-bit MessagePack floats (0xcb) even when 32 bits would hold them.
    const std::vector<uint8_t> ldur{0xa4, 'l', 'd', 'u', 'r', 0xcb};
    // 0xa4 announces a string of four bytes, so the match is the key with its value's type byte
    // right behind it. The 3.25 stored there would fit 32 bits exactly.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), ldur.begin(), ldur.end()), bytes.end());
    SavedData back;
    // The two flags ask the parser to use up all bytes and to return a discarded value instead of
    // throwing.
    ASSERT_TRUE(readSavedData(nlohmann::json::from_msgpack(bytes, true, false), back));
    EXPECT_EQ(nlohmann::json::from_msgpack(bytes), nlohmann::json::from_msgpack(nlohmann::json::to_msgpack(j)));
    EXPECT_EQ(nlohmann::json(back), j);
}

TEST(SavedDataTest, ToleratesShortArraysWrongKindsAndExtraKeys) {
    engine::testing::LogCapture log;
    const nlohmann::json hand = {
        {"zzz", 1},
        {"csc", 99.0},
        {"shct", "7"},
        {"plv", 1e30},
        {"dur", 4},
        {"ctn", 1},
        {"fid", {true, 3}},
        {"dec", {2, "x"}},
        {"shd", {{{"raw", "11-1"}, {"pos", 0}}, {{"raw", "11"}, {"pos", 2}, {"spe", 100}}, 5}}};
    SavedData d;
    // The trip through text gives the numbers the kinds a parser picks: the 4 is signed as written
    // here and unsigned once parsed.
    ASSERT_TRUE(readSavedData(nlohmann::json::parse(hand.dump()), d));
    EXPECT_EQ(d.curScore, 99);
    EXPECT_EQ(d.shapeCount, 1); // a string is not a number
    EXPECT_EQ(d.pointLevel, 1); // out of range
    EXPECT_FLOAT_EQ(d.duration, 4);
    // A stored 1 does not count as a boolean, so the flag keeps its default.
    EXPECT_FALSE(d.continueUsed);
    EXPECT_EQ(d.fillData, (std::vector<bool>{true, false}));
    EXPECT_EQ(d.fillDecors, (std::vector<int>{2, 0}));
    ASSERT_EQ(d.shapeData.size(), 1u); // the ragged text and the non-object are dropped
    EXPECT_EQ(d.shapeData[0].slot, 2);
    EXPECT_EQ(d.shapeData[0].specialDecor, 100);
    EXPECT_EQ(log.count("dropped"), 2u);
    EXPECT_FALSE(readSavedData(nlohmann::json::array(), d));
}

TEST(SavedDataTest, CorruptBytesDoNotParse) {
    // 0x8f announces a map of 15 entries and 0xa3 a key of three bytes, but the input ends after
    // two of them.
    const std::vector<uint8_t> corrupt{0x8f, 0xa3, 'c', 's'};
    EXPECT_TRUE(nlohmann::json::from_msgpack(corrupt, true, false).is_discarded());
}

TEST(SavedDataTest, WideWriterMatchesTheLibraryExceptForFloats) {
    // The values sit on both sides of the limits where MessagePack changes its encoding, such as
    // 127 and 128, -32 and -33, or strings of 31 and 32 bytes.
    const nlohmann::json kValues[] = {
        {{"a", 0}, {"b", 127}, {"c", 128}, {"d", 255}, {"e", 256}, {"f", 65535}, {"g", 65536}, {"h", 4294967296LL}},
        {{"n1", -1}, {"n32", -32}, {"n33", -33}, {"n128", -128}, {"n129", -129}, {"n32k", -32769}, {"big", INT64_MIN}},
        {{"t", true}, {"f", false}, {"z", nullptr}, {"s31", std::string(31, 'x')}, {"s32", std::string(32, 'x')}},
        {{"s255", std::string(255, 'y')}, {"s256", std::string(256, 'y')}, {"s64k", std::string(65536, 'z')}},
        nlohmann::json::array({nlohmann::json::array(), nlohmann::json::object(), std::vector<int>(16, 1)}),
        {{"u", static_cast<uint64_t>(UINT64_MAX)}, {"shd", {{{"raw", "10-11"}, {"pos", 100}}}}},
    };
    for (const nlohmann::json& v : kValues) {
        // Cut short because one row holds a string of 65536 characters.
        SCOPED_TRACE(v.dump().substr(0, 80));
        EXPECT_EQ(classic_detail::toMsgpackWide(v), nlohmann::json::to_msgpack(v));
    }
}

// Scores and counts grow by addition: a damaged value keeps the field's default instead of overflowing later.
TEST(SavedDataTest, ScoresAndCountsOutsideTheirRangeKeepTheDefault) {
    engine::testing::LogCapture log;
    struct Case {
        const char* key;
        int64_t stored;
        int SavedData::*field;
        int read;
    };
    // A refused value leaves the default, which is 1 for plv and shct and 0 for the other keys.
    const Case kCases[] = {
        {"csc", INT32_MAX, &SavedData::curScore, 0},     {"csc", -1, &SavedData::curScore, 0},
        {"csc", 4200, &SavedData::curScore, 4200},       {"hsc", INT32_MIN, &SavedData::highScore, 0},
        {"plv", 0, &SavedData::pointLevel, 1},           {"plv", 12, &SavedData::pointLevel, 12},
        {"pexp", INT32_MAX, &SavedData::pointExp, 0},    {"shct", -5, &SavedData::shapeCount, 1},
        {"resm", INT32_MAX, &SavedData::resumeCount, 0}, {"cb4", -1, &SavedData::combo4, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.key << " = " << c.stored);
        log.clear();
        SavedData d;
        ASSERT_TRUE(readSavedData(nlohmann::json{{c.key, c.stored}}, d));
        EXPECT_EQ(d.*c.field, c.read);
        // An accepted value reads back as stored, so a difference means it was refused, and that
        // has to log exactly one line.
        EXPECT_EQ(log.count("outside"), c.read == c.stored ? 0u : 1u);
    }
}
