/*
 * Checks how two small record types, EventAsset and TimeLimitedValue, are written to JSON and read
 * back, singly and as lists. The readers are tolerant: a member that is missing or of the wrong
 * kind leaves its field as it was. The tests therefore fill the record with known values before
 * reading into it.
 */
#include "framework/util/EventAsset.h"
#include "framework/util/TimeLimitedValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

json parse(const char* text) {
    // The false turns exceptions off, so malformed text gives a discarded value instead of
    // throwing.
    return json::parse(text, nullptr, false);
}

TEST(EventAssetJsonTest, WritesAllFourMembers) {
    tessera::EventAsset asset;
    asset.id = 7;
    asset.state = 3;
    json j = asset;
    // The state is stored under st, unset strings are written as empty ones, and the members come
    // out in key order.
    EXPECT_EQ(j.dump(), R"({"id":7,"name":"","resource":"","st":3})");
}

TEST(EventAssetJsonTest, ReaderKeepsFieldsOfMissingOrMistypedMembers) {
    struct Case {
        const char* name;
        const char* input;
        int id;
        const char* assetName;
        const char* resource;
        int state;
    };
    // Every case starts from id 10, name "old", resource "old://", state 20.
    const Case kCases[] = {
        {"complete", R"({"id":5,"name":"n","resource":"r","st":3})", 5, "n", "r", 3},
        {"quoted number", R"({"id":"5"})", 10, "old", "old://", 20},
        {"name not a string", R"({"name":12,"resource":null})", 10, "old", "old://", 20},
        {"bool id and float state", R"({"id":true,"st":2.9})", 1, "old", "old://", 2},
        {"st as bool is skipped", R"({"st":false})", 10, "old", "old://", 20},
        {"huge numbers clamp", R"({"id":1e300,"st":-99999999999})", INT_MAX, "old", "old://", INT_MIN},
        {"unsigned beyond int", R"({"id":18446744073709551615})", INT_MAX, "old", "old://", 20},
        {"not an object", R"([1,2,3])", 10, "old", "old://", 20},
        {"null", "null", 10, "old", "old://", 20},
        {"empty object", "{}", 10, "old", "old://", 20},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        tessera::EventAsset asset;
        asset.id = 10;
        asset.name = "old";
        asset.resource = "old://";
        asset.state = 20;
        const json j = parse(c.input);
        ASSERT_FALSE(j.is_discarded());
        // Reads into the prepared object; get<EventAsset>() would start from a new one and could
        // not show which fields were kept.
        EXPECT_NO_THROW(tessera::from_json(j, asset));
        EXPECT_EQ(asset.id, c.id);
        EXPECT_EQ(asset.name, c.assetName);
        EXPECT_EQ(asset.resource, c.resource);
        EXPECT_EQ(asset.state, c.state);
    }
}

TEST(EventAssetJsonTest, ListRoundTripsAndHoldsOneReferenceEach) {
    engine::RefVector<tessera::EventAsset> assets;
    // The string in the middle still takes up a place, so the positions in the list match those in
    // the array.
    tessera::from_json(parse(R"([{"id":1,"name":"a","st":3},"junk",{"id":2,"resource":"http://x/p.zip"}])"), assets);
    ASSERT_EQ(assets.size(), 3u);
    EXPECT_EQ(assets.at(0)->name, "a");
    EXPECT_EQ(assets.at(1)->id, 0) << "a non-object element gives an empty asset";
    EXPECT_EQ(assets.at(1)->name, "");
    EXPECT_EQ(assets.at(2)->resource, "http://x/p.zip");
    for (const tessera::EventAsset* asset : assets) {
        // One reference means the vector is the sole owner and the reader has given up its own.
        EXPECT_EQ(asset->getReferenceCount(), 1u);
    }

    json written;
    tessera::to_json(written, assets);
    engine::RefVector<tessera::EventAsset> reread;
    tessera::from_json(written, reread);
    // The empty asset made from the string is written as an ordinary object, so the count stays at
    // three.
    ASSERT_EQ(reread.size(), 3u);
    EXPECT_EQ(reread.at(2)->id, 2);
    EXPECT_EQ(reread.at(0)->state, 3);
}

TEST(EventAssetJsonTest, ListReaderTakesObjectValuesAndIgnoresScalars) {
    engine::RefVector<tessera::EventAsset> assets;
    // The keys x and y are dropped and only their values become assets, in key order.
    tessera::from_json(parse(R"({"x":{"id":4},"y":{"id":5}})"), assets);
    ASSERT_EQ(assets.size(), 2u);
    EXPECT_EQ(assets.at(0)->id, 4);

    engine::RefVector<tessera::EventAsset> none;
    tessera::from_json(json(), none);
    // A lone number adds nothing here, whereas the generic list reader makes one item of it.
    tessera::from_json(json(42), none);
    EXPECT_TRUE(none.empty());
}

TEST(TimeLimitedValueJsonTest, ListOfValuesRoundTrips) {
    const auto values = parse(R"([{"c":3,"t":-1}])").get<std::vector<tessera::TimeLimitedValue>>();
    // ASSERT ends the test on a wrong size, before values[0] is accessed.
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].count, 3);
    EXPECT_EQ(values[0].expiry, -1);
    EXPECT_EQ(json(std::vector<tessera::TimeLimitedValue>{{2, -1}, {5, 1700000000}}).dump(),
              R"([{"c":2,"t":-1},{"c":5,"t":1700000000}])");
}

TEST(TimeLimitedValueJsonTest, ReaderSkipsMistypedMembers) {
    const struct {
        const char* input;
        int count;
        int expiry;
    } kCases[] = {
        {R"({"c":"3","t":[1]})", 9, 99},
        {R"({"c":true})", 1, 99},
        {R"({"t":12.7})", 9, 12},
        {"7", 9, 99},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.input);
        // The start values 9 and 99 reappear wherever a member was skipped: a quoted 3 leaves
        // count at 9, while true becomes 1 and 12.7 becomes 12.
        tessera::TimeLimitedValue v{9, 99};
        tessera::from_json(parse(c.input), v);
        EXPECT_EQ(v.count, c.count);
        EXPECT_EQ(v.expiry, c.expiry);
    }
}

} // namespace
