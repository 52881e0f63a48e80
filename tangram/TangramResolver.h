#pragma once

#include "classic/IVec2.h"

#include <set>
#include <vector>

class TangramPuzzleData;
struct TangramShapeData;

/// One placement: the piece's origin goes to `position`; block (bx, by) lands on position + (bx, by).
struct TangramMove {
    const TangramShapeData* shape = nullptr;
    IVec2 position;
    int score = 0;
    /// Candidate placements anchored at the same cell.
    int alternatives = 0;

    /// By position only (x, then y): a set of moves holds one move per position.
    bool operator<(const TangramMove& o) const {
        return position.x != o.position.x ? position.x < o.position.x : position.y < o.position.y;
    }
};

/// Solves a puzzle as an exact cover: every silhouette cell covered once, every piece used once.
/// Forced placements first, then branches over candidates by wall contact and scarcity; gives up after
/// 200,000 tries. A checking tool, not part of the game's flow.
class TangramResolver {
public:
    static constexpr int kMaxTries = 200000;

    /// Not owned; may be null (no cells, no pieces).
    explicit TangramResolver(const TangramPuzzleData* puzzle);

    /// The moves of a fresh run: the solution in placement order on success.
    static std::vector<TangramMove> resolve(const TangramPuzzleData* puzzle);
    /// The try count of a fresh run.
    static int getTryCount(const TangramPuzzleData* puzzle);
    /// Whether a fresh run finds an exact cover.
    static bool canSolve(const TangramPuzzleData* puzzle);

    /// Prints the grid to standard output on every fill (on by default); tests and benchmarks turn it off.
    static void setGridDumpEnabled(bool enabled);
    [[nodiscard]] static bool isGridDumpEnabled();

    /// Runs the search once; afterwards `isSolved` and `getTryCount` describe it.
    std::vector<TangramMove> resolvePuzzle();
    /// True only when every cell is covered exactly once and no piece is left over.
    [[nodiscard]] bool isSolved() const { return m_solved; }
    [[nodiscard]] int getTryCount() const { return m_tryCount; }

    /// The pieces not yet placed, in puzzle order.
    using Remaining = std::vector<const TangramShapeData*>;

    [[nodiscard]] int calculateScore(const IVec2& position, const TangramShapeData* shape) const;
    [[nodiscard]] std::vector<TangramMove> findCandidateMove(const IVec2& position, const Remaining& remaining) const;
    void fillShape(const TangramMove& move);
    void undo(const TangramMove& move);
    [[nodiscard]] bool hasDeadBlock(const Remaining& remaining) const;
    [[nodiscard]] std::set<TangramMove> findSingleMoves(const Remaining& remaining) const;
    void fillConfirmedShape(Remaining& remaining);
    bool canResolve(Remaining remaining);

    [[nodiscard]] int getWidth() const { return m_width; }
    [[nodiscard]] int getHeight() const { return m_height; }
    /// Row-major: 0 wall, -1 free, n >= 1 covered n times.
    [[nodiscard]] const std::vector<int>& getGrid() const { return m_grid; }
    [[nodiscard]] const std::vector<TangramMove>& getMoves() const { return m_moves; }

private:
    [[nodiscard]] int scoreOn(const std::vector<int>& grid, const IVec2& position, const TangramShapeData* shape) const;
    [[nodiscard]] bool hasFreeCell() const;
    [[nodiscard]] bool hasDoubleCover() const;
    void apply(const TangramMove& move, Remaining& remaining);
    void takeBack(const TangramMove& move, Remaining& remaining);
    void dumpGrid() const;

    const TangramPuzzleData* m_puzzle;
    int m_width = 0;
    int m_height = 0;
    int m_tryCount = 0;
    bool m_solved = false;
    std::vector<int> m_grid;
    std::vector<TangramMove> m_moves;
};
