#pragma once

#include "classic/IVec2.h"

#include <deque>
#include <vector>

class TangramGameScene;
class TangramPuzzleData;
struct TangramShapeData;

/// One piece as the greedy solver sees it.
struct SolverShape {
    /// Position in the puzzle's piece list.
    int index = 0;
    std::vector<IVec2> blocks;
    /// The piece's solution origin, and the piece it came from (not owned).
    IVec2 answer;
    const TangramShapeData* piece = nullptr;
    /// (-1, -1) while not placed.
    IVec2 current{-1, -1};
    std::vector<IVec2> tried;
};

struct SolverAction {
    enum Type { kPut = 0, kRevoke = 1 };
    int type = kPut;
    /// `SolverShape::index` of the piece concerned.
    int shape = 0;
    IVec2 position;
};

/// Greedy depth-first placement with backtracking: each piece goes where it touches the most walls.
/// Capped at 9999 steps; a checking tool, not part of the game's flow. Logs each put and revoke at
/// debug level.
class TangramPuzzleSolver {
public:
    static constexpr int kMaxSteps = 9999;

    TangramPuzzleSolver() = default;
    /// Neither is owned; `scene` may be null.
    TangramPuzzleSolver(TangramGameScene* scene, TangramPuzzleData* puzzle);

    static bool solvingPuzzle(TangramGameScene* scene, TangramPuzzleData* puzzle);

    void initConfig();
    /// False for a puzzle without pieces.
    bool solving();
    [[nodiscard]] bool isSolved() const { return m_solved; }
    /// Steps the last search took (the logged figure).
    [[nodiscard]] int getStepCount() const { return m_steps; }

    [[nodiscard]] bool canPut(const SolverShape& shape, const IVec2& position) const;
    [[nodiscard]] int calculationScore(const SolverShape& shape, const IVec2& position) const;
    bool putShape(SolverShape& shape);
    void revokeShape(SolverShape& shape);
    [[nodiscard]] bool isAllPut() const;
    void sort();
    /// Replay hook for the history; does nothing.
    void playRecord();

    [[nodiscard]] const std::vector<SolverShape>& getShapes() const { return m_shapes; }
    [[nodiscard]] const std::deque<SolverAction>& getHistory() const { return m_history; }
    /// Row-major rows from y = 0: 0 wall, -1 free, 1 covered.
    [[nodiscard]] const std::vector<std::vector<int>>& getGrid() const { return m_grid; }

private:
    [[nodiscard]] bool fits(const SolverShape& shape, const IVec2& position) const;
    [[nodiscard]] int bestScore(const SolverShape& shape) const;
    [[nodiscard]] int cell(int x, int y) const;
    void setCells(const SolverShape& shape, const IVec2& position, int value);
    template <typename F>
    void forEachPosition(const SolverShape& shape, F&& visit) const;

    TangramPuzzleData* m_puzzle = nullptr;
    TangramGameScene* m_scene = nullptr;
    bool m_solved = false;
    int m_steps = 0;
    std::vector<SolverShape> m_shapes;
    std::vector<std::vector<int>> m_grid;
    std::deque<SolverAction> m_history;
};
