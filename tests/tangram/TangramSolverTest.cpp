/*
 * Runs two independent solvers, TangramResolver and TangramPuzzleSolver, over packaged puzzles and
 * small hand-made ones. Puzzles come from the shared store, from letter art in which each letter
 * is a piece, or from pieces added one by one. Resolver results are judged by expectExactCover(),
 * which accepts a valid cover whichever way like pieces are swapped. The greedy solver is judged
 * by its result, its step count and its history of puts and revokes. The fixture captures the log
 * for the length of each test, because some outcomes are also checked there.
 */
#include "TangramFixtures.h"

#include "engine/testing/LogCapture.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramPuzzleSolver.h"
#include "tangram/TangramPuzzleStore.h"
#include "tangram/TangramResolver.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using tangram_test::piece;
using tangram_test::puzzleFromArt;

/// Every silhouette cell covered exactly once, each piece used once, nothing outside the silhouette.
void expectExactCover(const TangramPuzzleData& puzzle, const std::vector<TangramMove>& moves) {
    // Counts start at zero for every solution cell. A cell claimed by two pieces is one key, so
    // overlapping pieces give a silhouette smaller than the sum of their cells.
    std::map<std::pair<int, int>, int> silhouette;
    for (const TangramShapeData& p : puzzle.getPieces()) {
        for (const BlockData& b : p.cells) {
            silhouette[{p.offset.x + b.x, p.offset.y + b.y}] = 0;
        }
    }
    std::set<const TangramShapeData*> used;
    for (const TangramMove& m : moves) {
        // Pieces are told apart by address, so the moves must point into this puzzle's own piece
        // list, and two pieces of the same form still count as two.
        EXPECT_TRUE(used.insert(m.shape).second) << "a piece placed twice";
        for (const BlockData& b : m.shape->cells) {
            auto it = silhouette.find({m.position.x + b.x, m.position.y + b.y});
            // ASSERT returns from this helper only; the calling test goes on. The check has to
            // stop here because the next line dereferences the iterator.
            ASSERT_NE(it, silhouette.end()) << "a cell outside the silhouette";
            ++it->second;
        }
    }
    EXPECT_EQ(used.size(), puzzle.getPieces().size());
    for (const auto& [cell, count] : silhouette) {
        EXPECT_EQ(count, 1) << "cell " << cell.first << "," << cell.second;
    }
}

// Reads the catalogue that the shared store already holds and loads each picture's data on the
// way. A picture without data is left out, which the caller notices through the expected total of
// 3 pictures * 6 puzzles = 18.
std::vector<engine::RefPtr<TangramPuzzleData>> packagedPuzzles() {
    std::vector<engine::RefPtr<TangramPuzzleData>> all;
    for (const auto& big : TangramPuzzleStore::shared()->getBigPuzzles()) {
        big->loadData(nullptr);
        if (big->getData() != nullptr) {
            for (const auto& p : big->getData()->getSubPuzzles()) {
                all.push_back(p);
            }
        }
    }
    return all;
}

class TangramSolverTest : public ::testing::Test {
protected:
    engine::testing::LogCapture m_logs;
};

TEST_F(TangramSolverTest, EveryPackagedPuzzleIsSolvedByBoth) {
    const auto puzzles = packagedPuzzles();
    ASSERT_EQ(puzzles.size(), 18u);
    for (const auto& puzzle : puzzles) {
        SCOPED_TRACE(puzzle->getTitle());
        TangramResolver resolver(puzzle.get());
        const std::vector<TangramMove> moves = resolver.resolvePuzzle();
        ASSERT_TRUE(resolver.isSolved());
        expectExactCover(*puzzle, moves);
        // Placing each piece takes at least one try, so the piece count is the lower bound.
        EXPECT_GE(resolver.getTryCount(), static_cast<int>(puzzle->getPieces().size()));
        EXPECT_TRUE(TangramPuzzleSolver::solvingPuzzle(nullptr, puzzle.get()));
    }
}

struct Unsolvable {
    const char* name;
    std::vector<TangramShapeData> pieces;
};

// The silhouette is the union of the pieces' solution cells, so an unsolvable puzzle is one whose pieces
// overlap there: their cells outnumber the silhouette's.
std::vector<Unsolvable> unsolvableFixtures() {
    // First case: cells 0, 1 and 1, 2 form a silhouette of 3 for pieces with 4 cells. Second case:
    // the square and the row of three share two cells, so 4 + 3 = 7 cells meet a silhouette of 5.
    return {
        {"two pieces claim one cell (a cell too many)",
         {piece({0, 0}, {{0, 0}, {1, 0}}), piece({1, 0}, {{0, 0}, {1, 0}})}},
        {"a piece too wide for the silhouette",
         {piece({0, 0}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}), piece({0, 0}, {{0, 0}, {1, 0}, {2, 0}})}},
    };
}

TEST_F(TangramSolverTest, OverlappingPiecesAreUnsolvable) {
    for (const Unsolvable& c : unsolvableFixtures()) {
        SCOPED_TRACE(c.name);
        engine::RefPtr<TangramPuzzleData> puzzle(new TangramPuzzleData());
        puzzle->release();
        for (const TangramShapeData& p : c.pieces) {
            puzzle->addPiece(p);
        }
        TangramResolver resolver(puzzle.get());
        resolver.resolvePuzzle();
        EXPECT_FALSE(resolver.isSolved());
        EXPECT_FALSE(TangramResolver::canSolve(puzzle.get()));
        EXPECT_FALSE(TangramPuzzleSolver::solvingPuzzle(nullptr, puzzle.get()));
    }
    EXPECT_TRUE(m_logs.contains(" : ERROR"));
}

TEST_F(TangramSolverTest, ResolverDoesNotCallAFullGridSolvedWhilePiecesRemain) {
    // Piece b covers the whole silhouette alone; a is a copy that can never be placed afterwards.
    engine::RefPtr<TangramPuzzleData> puzzle(new TangramPuzzleData());
    puzzle->release();
    puzzle->addPiece(piece({0, 0}, {{0, 0}, {1, 0}}));
    puzzle->addPiece(piece({0, 0}, {{0, 0}, {1, 0}}));
    TangramResolver resolver(puzzle.get());
    const auto moves = resolver.resolvePuzzle();
    EXPECT_FALSE(resolver.isSolved());
    // One domino fills both cells of the grid, so at most one of the two pieces can be in the
    // moves. A check for a full grid alone would report success here.
    EXPECT_LT(moves.size(), 2u);
}

TEST_F(TangramSolverTest, UniqueTilingIsSolvedByForcedMovesAlone) {
    // Each domino has one place only: the try count equals the piece count.
    auto puzzle = puzzleFromArt({"aab", "c.b", "cdd"});
    // Four pieces in four tries leaves no room for a placement that had to be taken back.
    EXPECT_EQ(TangramResolver::getTryCount(puzzle.get()), 4);
    const auto moves = TangramResolver::resolve(puzzle.get());
    expectExactCover(*puzzle, moves);
}

TEST_F(TangramSolverTest, ResolverFindsCoversThatNeedBranching) {
    // All six dominoes have the same form and can trade places, so the test checks the cover and
    // not which piece lies where.
    auto puzzle = puzzleFromArt({"aabb", "ccdd", "eeff"});
    TangramResolver resolver(puzzle.get());
    const auto moves = resolver.resolvePuzzle();
    ASSERT_TRUE(resolver.isSolved());
    expectExactCover(*puzzle, moves);
    EXPECT_TRUE(m_logs.contains(" : " + std::to_string(resolver.getTryCount())));
}

TEST_F(TangramSolverTest, ResolverGridDumpCanBeSilenced) {
    auto puzzle = puzzleFromArt({"ab"});
    // The switch is static and outlives this test, so it is turned off again before the first
    // check.
    TangramResolver::setGridDumpEnabled(true);
    testing::internal::CaptureStdout();
    TangramResolver::resolve(puzzle.get());
    const std::string dumped = testing::internal::GetCapturedStdout();
    TangramResolver::setGridDumpEnabled(false);
    // The art is one row of two cells, and the dump prints it as one row of two characters.
    EXPECT_NE(dumped.find("---------- \n11\n---------- \n"), std::string::npos);
    testing::internal::CaptureStdout();
    TangramResolver::resolve(puzzle.get());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(TangramSolverTest, GreedySolverOnSmallCases) {
    struct Case {
        const char* name;
        std::vector<std::string> art;
        bool solved;
        int steps;
    };
    // The step count equals the piece count in both rows, so neither puzzle needs a revoke.
    const Case kCases[] = {
        {"one piece", {"aa"}, true, 1},
        {"two dominoes", {"ab", "ab"}, true, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto puzzle = puzzleFromArt(c.art);
        TangramPuzzleSolver solver(nullptr, puzzle.get());
        EXPECT_EQ(solver.solving(), c.solved);
        EXPECT_EQ(solver.getStepCount(), c.steps);
    }
    EXPECT_TRUE(m_logs.contains(">>> [successful] 1 step"));
}

TEST_F(TangramSolverTest, GreedySolverWithoutPiecesIsUnsolved) {
    engine::RefPtr<TangramPuzzleData> empty(new TangramPuzzleData());
    empty->release();
    // With no pieces there is nothing left to place, yet the answer is false; a null puzzle is
    // answered the same way.
    EXPECT_FALSE(TangramPuzzleSolver::solvingPuzzle(nullptr, empty.get()));
    EXPECT_FALSE(TangramPuzzleSolver::solvingPuzzle(nullptr, nullptr));
}

TEST_F(TangramSolverTest, GreedySortKeepsPuzzleOrderOnEqualScores) {
    auto puzzle = puzzleFromArt({"ab"});
    TangramPuzzleSolver solver(nullptr, puzzle.get());
    solver.sort();
    // Both pieces are single cells and score the same, so only a stable order keeps 0 before 1.
    EXPECT_EQ(solver.getShapes()[0].index, 0);
    EXPECT_EQ(solver.getShapes()[1].index, 1);
}

TEST_F(TangramSolverTest, GreedyBacktrackMovesThePredecessorToAFreshPosition) {
    // The first piece's tried list is never cleared, so each of its puts must be at a new position.
    // The greedy first choice strands a single cell; one revoke is needed.
    auto puzzle = puzzleFromArt({"bab", "aac"});
    TangramPuzzleSolver solver(nullptr, puzzle.get());
    ASSERT_TRUE(solver.solving());
    const int first = solver.getShapes()[0].index;
    std::set<std::pair<int, int>> seen;
    int revokes = 0;
    for (const SolverAction& a : solver.getHistory()) {
        revokes += a.type == SolverAction::kRevoke;
        if (a.type == SolverAction::kPut && a.shape == first) {
            EXPECT_TRUE(seen.insert({a.position.x, a.position.y}).second) << "a position reused";
        }
    }
    // Without at least one revoke the check on repeated positions would prove nothing.
    EXPECT_GT(revokes, 0);
}

} // namespace
