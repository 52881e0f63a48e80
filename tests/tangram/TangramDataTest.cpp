/*
 * Checks how puzzle and picture data are read from JSON, refused, queried and written back, with
 * no scene or harness involved. A test builds a small document or object by hand, passes documents
 * to a fromJson, and then looks either for null or at what the getters return. Some tests hold a
 * LogCapture while reading, and two of them search the captured lines for zlib's return code. The
 * last test sends a whole big puzzle through MessagePack, so the links from pieces and sub-puzzles
 * to their owners are checked as well.
 */
#include "TangramFixtures.h"

#include "engine/testing/LogCapture.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramImage.h"
#include "tangram/TangramPuzzleData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <zlib.h>

using nlohmann::json;

namespace {

// Packs pixels as the "c" key holds them. compressBound gives the worst-case length and compress
// overwrites size with the real one, so the buffer has to be cut afterwards or trailing zeros
// would be stored. The returned vector turns into a JSON array of numbers, not a binary value.
json compressed(const std::vector<uint8_t>& pixels) {
    uLongf size = compressBound(static_cast<uLong>(pixels.size()));
    std::vector<uint8_t> out(size);
    EXPECT_EQ(compress(out.data(), &size, pixels.data(), static_cast<uLong>(pixels.size())), Z_OK);
    out.resize(size);
    return out;
}

TEST(TangramDataTest, CellAndOriginBytesPutColumnLowAndRowHigh) {
    // 0x35 splits into row 3 in the high four bits and column 5 in the low four.
    EXPECT_EQ(BlockData::fromByte(0x35), (BlockData{5, 3}));
    EXPECT_EQ((BlockData{5, 3}).toByte(), 0x35);
    // The origin works the same way with a whole byte for each part: 0x0203 is row 2, column 3. An
    // empty "s" is a valid puzzle without pieces.
    auto puzzle = TangramPuzzleData::fromJson(json{{"o", 0x0203}, {"s", json::array()}});
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->getOrigin(), (IVec2{3, 2}));
}

TEST(TangramDataTest, SkillLevelComesFromPieceCountUnlessStored) {
    struct Case {
        size_t pieces;
        int stored;
        int level;
    };
    // The level rises with the count: 4 pieces give 0, 5 give 1, 6 and 7 give 2, 8 give 3, and 9
    // and 12 both give 4. In the last row a stored 4 wins over the 2 that seven pieces would give.
    const Case kCases[] = {{4, -1, 0}, {5, -1, 1}, {6, -1, 2}, {7, -1, 2}, {8, -1, 3}, {9, -1, 4}, {12, -1, 4},
                           {7, 4, 4}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.pieces << " pieces, stored " << c.stored);
        json shapes = json::array();
        for (size_t i = 0; i < c.pieces; ++i) {
            shapes.push_back(json{{"o", i}, {"b", {0}}});
        }
        json value{{"s", shapes}};
        // A stored value of -1 leaves "h" out altogether, so these rows test the missing key and
        // not a negative one.
        if (c.stored >= 0) {
            value["h"] = c.stored;
        }
        auto puzzle = TangramPuzzleData::fromJson(value);
        ASSERT_NE(puzzle, nullptr);
        EXPECT_EQ(puzzle->getSkillLevel(), c.level);
    }
}

TEST(TangramDataTest, BoundsCoverTheSolvedSilhouette) {
    auto puzzle = tangram_test::puzzleFromArt({"..aab", "..abb"});
    // The letters fill columns 2 to 4 and rows 0 to 1, hence x 2, y 0, width 3, height 2. The two
    // empty columns on the left are not part of the bounds.
    EXPECT_EQ(computeBounds(*puzzle), (IRect{2, 0, 3, 2}));
    // A single piece is measured in its own cells without its offset: piece b sits at (3, 0) on
    // the board, yet its bounds start at (0, 0).
    EXPECT_EQ(computeBounds(puzzle->getPieces()[1]), (IRect{0, 0, 2, 2}));
    // A piece without cells gives the default rectangle, so callers get no leftover minimum or
    // maximum.
    EXPECT_EQ(computeBounds(TangramShapeData{}), (IRect{}));
}

TEST(TangramDataTest, MalformedPuzzlesAreRejected) {
    struct Case {
        const char* name;
        json value;
    };
    // Each row breaks one rule and the whole puzzle is refused for it. 256 is the first number
    // that no longer fits the byte of a cell. In the last row the empty piece list is valid, so
    // only the picture can be the cause.
    const Case kCases[] = {
        {"piece without offset", json{{"s", {json{{"b", {0}}}}}}},
        {"piece without cells", json{{"s", {json{{"o", 0}}}}}},
        {"cell past a byte", json{{"s", {json{{"o", 0}, {"b", {256}}}}}}},
        {"cell of text", json{{"s", {json{{"o", 0}, {"b", {"x"}}}}}}},
        {"own image of width 0", json{{"s", json::array()}, {"i", json{{"w", 0}, {"h", 1}, {"n", 1}}}}},
    };
    engine::testing::LogCapture quiet;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TangramPuzzleData::fromJson(c.value), nullptr);
    }
}

TEST(TangramDataTest, KeysOfTheWrongKindKeepTheirDefaults) {
    // Unlike the broken pieces above, a wrong kind here is treated like a missing key: text for
    // the origin, a fraction for the level and null for the picture all leave the puzzle readable.
    // A stored level of -1 means none was given.
    auto puzzle = TangramPuzzleData::fromJson(json{{"o", "x"}, {"h", 2.5}, {"s", json::array()}, {"i", nullptr}});
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->getOrigin(), (IVec2{0, 0}));
    EXPECT_EQ(puzzle->getStoredSkillLevel(), -1);
    EXPECT_EQ(puzzle->getImage(), nullptr);
    // Without an image every cell is empty.
    EXPECT_EQ(puzzle->getColor({0, 0}), 0u);
}

TEST(TangramImageTest, BothStoredFormsReadTheSamePixels) {
    // A pixel of 0 is empty and any other value is the palette index plus one. Cell (1, 0) of
    // frame 0 holds 1 and so reads palette[0], 0xFFFF0000.
    const std::vector<uint8_t> pixels = {0, 1, 2, 1, 0, 0, 2, 2, 1, 1, 1, 0};  // 3 x 2, two frames
    const std::vector<uint32_t> palette = {0xFFFF0000, 0xFF00FF00};
    const json plain{{"w", 3}, {"h", 2}, {"frames", 2}, {"speed", 0.5}, {"palette", palette}, {"bitmap", pixels}};
    const json compact{{"w", 3}, {"h", 2}, {"n", 2}, {"d", 0.5}, {"p", palette}, {"c", compressed(pixels)}};
    // One capture spans both passes of the loop, because only the compact form holds zlib data and
    // the check after the loop looks for its result, 0 for success.
    engine::testing::LogCapture logs;
    for (const json& form : {plain, compact}) {
        auto image = TangramImage::fromJson(form);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->getPixels(), pixels);
        EXPECT_EQ(image->getColor(1, 0, 0), 0xFFFF0000u);
        EXPECT_EQ(image->getColor(IVec2{0, 0}, 1), 0xFF00FF00u);  // frame 1 starts at byte 6
        EXPECT_EQ(image->getColor(0, 0, 0), 0u);
        EXPECT_FLOAT_EQ(image->getSpeed(), 0.5f);
    }
    EXPECT_TRUE(logs.contains("ret => 0"));
}

TEST(TangramImageTest, MalformedPicturesAreRejected) {
    const std::vector<uint32_t> palette = {0xFFFF0000};
    struct Case {
        const char* name;
        json value;
    };
    // The overflow row matters because 65536 * 65536 * 2 is 2^33, which is 0 in 32 bits and would
    // look like a tiny picture. With one palette colour the valid pixels are 0 and 1, so a 2 or a
    // 3 is refused in either stored form.
    const Case kCases[] = {
        {"width 0", json{{"w", 0}, {"h", 2}, {"n", 1}, {"p", palette}, {"c", compressed({})}}},
        {"negative height", json{{"w", 2}, {"h", -2}, {"n", 1}, {"p", palette}}},
        {"zero frames", json{{"w", 2}, {"h", 2}, {"frames", 0}, {"palette", palette}, {"bitmap", {0, 0, 0, 0}}}},
        {"size past the bound", json{{"w", 100000}, {"h", 100000}, {"n", 1}, {"p", palette}}},
        {"product overflowing 32 bits", json{{"w", 65536}, {"h", 65536}, {"n", 2}, {"p", palette}}},
        {"short bitmap", json{{"w", 2}, {"h", 2}, {"frames", 1}, {"palette", palette}, {"bitmap", {0, 1, 1}}}},
        {"pixel past the palette", json{{"w", 2}, {"h", 1}, {"frames", 1}, {"palette", palette}, {"bitmap", {1, 2}}}},
        {"packed pixel past the palette", json{{"w", 2}, {"h", 1}, {"n", 1}, {"p", palette}, {"c", compressed({3, 0})}}},
        {"palette of text", json{{"w", 1}, {"h", 1}, {"n", 1}, {"p", "red"}, {"c", compressed({0})}}},
        {"not a map", json::array()},
    };
    engine::testing::LogCapture quiet;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TangramImage::fromJson(c.value), nullptr);
    }
}

TEST(TangramImageTest, NilPaletteAndBadZlibGiveEmptyColours) {
    engine::testing::LogCapture logs;
    // A null palette is accepted, whereas a palette of text is refused. The pixels are kept, but
    // with no colours to look up they read as empty.
    auto noPalette = TangramImage::fromJson(json{{"w", 2}, {"h", 1}, {"n", 1}, {"p", nullptr}, {"c", compressed({1, 2})}});
    ASSERT_NE(noPalette, nullptr);
    EXPECT_EQ(noPalette->getPalette(), nullptr);
    EXPECT_EQ(noPalette->getColor(0, 0), 0u);

    // Bytes that do not inflate still give a picture of the right size, filled with zeros. The
    // failure shows only in the log, as zlib's data error -3.
    auto garbage = TangramImage::fromJson(
        json{{"w", 2}, {"h", 1}, {"n", 1}, {"p", {0xFF0000FF}}, {"c", std::vector<uint8_t>{1, 2, 3}}});
    ASSERT_NE(garbage, nullptr);
    EXPECT_EQ(garbage->getPixels(), (std::vector<uint8_t>{0, 0}));
    EXPECT_TRUE(logs.contains("ret => -3"));
}

TEST(TangramImageTest, ColoursOutsideThePictureAreEmpty) {
    TangramImage image(2, 2, 1);
    image.setColor(IVec2{1, 1}, 0xFF123456u);
    image.setColor(IVec2{5, 5}, 0xFF654321u);  // ignored
    struct Case {
        int x, y, frame;
        uint32_t color;
    };
    // The rows are the painted cell, an untouched cell, a column past either side, and a frame
    // past either end. Every one except the first has to read 0.
    const Case kCases[] = {{1, 1, 0, 0xFF123456u}, {0, 0, 0, 0u}, {2, 0, 0, 0u}, {-1, 1, 0, 0u}, {1, 1, 1, 0u},
                           {1, 1, -1, 0u}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " frame " << c.frame);
        EXPECT_EQ(image.getColor(c.x, c.y, c.frame), c.color);
    }
    // The ignored write at (5, 5) must not leave its colour in the palette either.
    EXPECT_EQ(image.getPalette()->size(), 1u);
}

TEST(TangramImageTest, SetColorReusesPaletteEntries) {
    TangramImage image(3, 1, 1);
    image.setColor(IVec2{0, 0}, 0xFFAA0000u);
    image.setColor(IVec2{1, 0}, 0xFF00BB00u);
    image.setColor(IVec2{2, 0}, 0xFFAA0000u);
    // The first colour becomes entry 1 and the second entry 2. The third write finds the first
    // colour again and reuses 1 without adding an entry.
    EXPECT_EQ(image.getPixels(), (std::vector<uint8_t>{1, 2, 1}));
    image.setColor(IVec2{1, 0}, static_cast<unsigned char>(0));
    EXPECT_EQ(image.getColor(1, 0), 0u);
}

TEST(TangramImageTest, WrittenPictureReadsBack) {
    auto puzzle = tangram_test::puzzleFromArt({"ab", "ab"});
    engine::RefPtr<TangramBigPuzzleData> data(new TangramBigPuzzleData());
    // The RefPtr holds its own reference, so the one that came with new is given back here and the
    // object goes away with the pointer.
    data->release();
    engine::RefPtr<TangramImage> image(new TangramImage(4, 3, 1));
    image->release();
    image->setColor(IVec2{3, 2}, 0xFF010203u);
    data->setImage(image.get());
    puzzle->setOrigin({2, 1});
    data->addSubPuzzle(puzzle.get());

    engine::testing::LogCapture quiet;
    auto back = TangramBigPuzzleData::fromJson(json::from_msgpack(json::to_msgpack(json(*data))));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->getSubPuzzles().size(), 1u);
    const TangramPuzzleData& read = *back->getSubPuzzles()[0];
    // These links are not plain values in the stored data. Reading has to point the sub-puzzle at
    // the new picture, and each piece at the puzzle that now holds it.
    EXPECT_EQ(read.getPicture(), back.get());
    EXPECT_EQ(read.getOrigin(), (IVec2{2, 1}));
    ASSERT_EQ(read.getPieces().size(), 2u);
    EXPECT_EQ(read.getPieces()[1].offset, (IVec2{1, 0}));
    EXPECT_EQ(read.getPieces()[1].puzzle, &read);
    // The cell (1, 1) of the board is picture cell (3, 2).
    EXPECT_EQ(read.getColor(read.getOrigin() + IVec2{1, 1}), 0xFF010203u);
    // (40, 40) lies outside the 4 x 3 picture and reads as empty.
    EXPECT_EQ(read.getColor({40, 40}), 0u);
}

} // namespace
