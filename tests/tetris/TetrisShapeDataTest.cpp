/*
 * Checks how a pattern text becomes a piece and how the piece turns. Rows are joined by '-', and a
 * '1' marks a filled cell. A turn changes the text, the size and the cells together and keeps the
 * decor, while a malformed text leaves the piece empty.
 */
#include "tetris/TetrisShapeData.h"

#include "engine/testing/LogCapture.h"

#include <gtest/gtest.h>

TEST(TetrisShapeDataTest, EachPieceThroughFourTurns) {
    struct Case {
        const char* start;
        const char* turns[4];
        bool canRotate;
    };
    // Turns go clockwise: the old cell (x, y) moves to (height - 1 - y, x). The nose of "010-111"
    // at (1, 0) goes to (1, 1), which gives "10-11-10".
    const Case kCases[] = {
        {"1111", {"1-1-1-1", "1111", "1-1-1-1", "1111"}, true},
        {"11-11", {"11-11", "11-11", "11-11", "11-11"}, false},
        {"010-111", {"10-11-10", "111-010", "01-11-01", "010-111"}, true},
        {"100-111", {"11-10-10", "111-001", "01-01-11", "100-111"}, true},
        {"001-111", {"10-10-11", "111-100", "11-01-01", "001-111"}, true},
        {"011-110", {"10-11-01", "011-110", "10-11-01", "011-110"}, true},
        {"110-011", {"01-11-10", "110-011", "01-11-10", "110-011"}, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.start);
        TetrisShapeData piece(c.start, 3);
        EXPECT_EQ(piece.canRotate, c.canRotate);
        for (const char* expected : c.turns) {
            // Read before the turn, because rotate() swaps the two.
            const int w = piece.width;
            const int h = piece.height;
            piece.rotate();
            EXPECT_EQ(piece.raw, expected);
            EXPECT_EQ(piece.width, h);
            EXPECT_EQ(piece.height, w);
            EXPECT_EQ(piece.cells, TetrisShapeData(expected, 0).cells);
        }
        EXPECT_EQ(piece.decor, 3);
    }
}

TEST(TetrisShapeDataTest, CanRotateOnlyWhenATurnChangesThePattern) {
    for (auto [text, expected] : {std::pair{"1", false}, {"010-111-010", false}, {"11-11", false},
                                  {"010-111", true}, {"10-11", true}}) {
        SCOPED_TRACE(text);
        TetrisShapeData piece(text, 0);
        EXPECT_EQ(piece.canRotate, expected);
        EXPECT_EQ(piece.checkIfCanRotate(), expected);
    }
}

TEST(TetrisShapeDataTest, MalformedPatternsGiveNoPiece) {
    engine::testing::LogCapture log;
    // Rows of unequal length and empty rows from a stray '-' are refused. So is a row or column
    // without a filled cell, such as column 0 of "01-01", so a valid pattern fits its box tightly.
    for (const char* text : {"", "111-11", "11-", "-11", "000", "0-0", "100-000-001", "110-110-000", "01-01"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(TetrisShapeData::isValidPattern(text));
        TetrisShapeData piece;
        EXPECT_FALSE(piece.init(text, 1));
        EXPECT_EQ(piece.width * piece.height, 0);
        EXPECT_TRUE(piece.cells.empty());
        EXPECT_TRUE(piece.raw.empty());
        EXPECT_FALSE(piece.getValue(0, 0));
    }
    // The constructor cannot report failure, so here too the result is a piece without cells.
    EXPECT_FALSE(TetrisShapeData("111-11", 0).getValue(2, 1));
    EXPECT_TRUE(log.contains("malformed"));
}
