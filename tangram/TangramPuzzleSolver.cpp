/*
 * Checks by search whether a puzzle's pieces can fill its silhouette. initConfig builds the grid
 * and the shape list from the solved layout, then solving sorts the shapes and places them in that
 * order, stepping back when one has no position left. putShape and revokeShape keep the grid, each
 * shape's current and tried positions, and the history in step, so cells should change through
 * them alone. The stored answer is not consulted, so the placement found may differ from it.
 */
#include "tangram/TangramPuzzleSolver.h"

#include "engine/base/Log.h"
#include "tangram/TangramPuzzleData.h"

#include <algorithm>
#include <climits>

TangramPuzzleSolver::TangramPuzzleSolver(TangramGameScene* scene, TangramPuzzleData* puzzle)
    : m_puzzle(puzzle), m_scene(scene) {
    initConfig();
}

bool TangramPuzzleSolver::solvingPuzzle(TangramGameScene* scene, TangramPuzzleData* puzzle) {
    TangramPuzzleSolver solver;
    solver.m_scene = scene;
    solver.m_puzzle = puzzle;
    solver.initConfig();
    return solver.solving();
}

// Must run before solving, and again before a repeated search, because solving itself resets
// neither the grid nor the shapes' positions and tried lists. With a null puzzle the state stays
// as it was; in a new solver that means no shapes, and solving returns false.
void TangramPuzzleSolver::initConfig() {
    if (m_puzzle == nullptr) {
        return;
    }
    int maxX = 0;
    int maxY = 0;
    for (const TangramShapeData& piece : m_puzzle->getPieces()) {
        for (const BlockData& b : piece.cells) {
            maxX = std::max(maxX, piece.offset.x + b.x);
            maxY = std::max(maxY, piece.offset.y + b.y);
        }
    }
    // The grid starts at cell (0, 0), not at the silhouette's corner, and begins as all wall. A
    // largest column of 4 and row of 2 give 3 rows of 5.
    m_grid.assign(static_cast<size_t>(maxY) + 1, std::vector<int>(static_cast<size_t>(maxX) + 1, 0));
    m_shapes.clear();
    m_history.clear();
    m_solved = false;
    m_steps = 0;
    int index = 0;
    for (const TangramShapeData& piece : m_puzzle->getPieces()) {
        SolverShape shape;
        shape.index = index++;
        shape.answer = piece.offset;
        // Points into the puzzle's own list, so the puzzle must outlive the solver and its pieces
        // must not be added to or removed meanwhile.
        shape.piece = &piece;
        for (const BlockData& b : piece.cells) {
            shape.blocks.push_back(b.toIVec2());
            const int x = piece.offset.x + b.x;
            const int y = piece.offset.y + b.y;
            if (x >= 0 && y >= 0) {
                // Opens the cell; whatever no piece covers in the solved layout stays wall.
                m_grid[static_cast<size_t>(y)][static_cast<size_t>(x)] = -1;
            }
        }
        m_shapes.push_back(std::move(shape));
    }
}

// Does no range check; callers test the coordinates first.
int TangramPuzzleSolver::cell(int x, int y) const {
    return m_grid[static_cast<size_t>(y)][static_cast<size_t>(x)];
}

bool TangramPuzzleSolver::fits(const SolverShape& shape, const IVec2& position) const {
    // A position already tried counts as not fitting, which is what moves a revoked shape on to
    // its next choice.
    if (std::find(shape.tried.begin(), shape.tried.end(), position) != shape.tried.end()) {
        return false;
    }
    const int rows = static_cast<int>(m_grid.size());
    for (const IVec2& b : shape.blocks) {
        const int x = position.x + b.x;
        const int y = position.y + b.y;
        if (y < 0 || y >= rows || x < 0 || x >= static_cast<int>(m_grid[static_cast<size_t>(y)].size()) ||
            cell(x, y) != -1) {
            return false;
        }
    }
    return true;
}

bool TangramPuzzleSolver::canPut(const SolverShape& shape, const IVec2& position) const {
    // (-1, -1) marks a shape that is not placed, so it is refused before the grid is looked at.
    return position != IVec2{-1, -1} && fits(shape, position);
}

int TangramPuzzleSolver::calculationScore(const SolverShape& shape, const IVec2& position) const {
    const int rows = static_cast<int>(m_grid.size());
    auto blocked = [&](int x, int y) {
        // Outside the grid, wall (0) and covered (1) all block; only free (-1) does not. The range
        // tests must come first, as they guard the access in cell.
        return y < 0 || y >= rows || x < 0 || x >= static_cast<int>(m_grid[static_cast<size_t>(y)].size()) ||
               cell(x, y) >= 0;
    };
    int score = 1;
    for (const IVec2& b : shape.blocks) {
        const int cx = position.x + b.x;
        const int cy = position.y + b.y;
        // Counts blocked sides block by block. The shape's own cells are still free at this point,
        // so they add nothing. A single block in a 1 x 1 grid scores (1 + 4) * 2 = 10.
        score += blocked(cx, cy + 1) + blocked(cx + 1, cy) + blocked(cx, cy - 1) + blocked(cx - 1, cy);
    }
    return score * 2;
}

template <typename F>
void TangramPuzzleSolver::forEachPosition(const SolverShape& shape, F&& visit) const {
    // Every position at which all blocks can land inside the grid, row by row from y = 0.
    int minBx = 0;
    int minBy = 0;
    int maxBx = 0;
    int maxBy = 0;
    if (!shape.blocks.empty()) {
        minBx = maxBx = shape.blocks.front().x;
        minBy = maxBy = shape.blocks.front().y;
        for (const IVec2& b : shape.blocks) {
            minBx = std::min(minBx, b.x);
            maxBx = std::max(maxBx, b.x);
            minBy = std::min(minBy, b.y);
            maxBy = std::max(maxBy, b.y);
        }
    }
    const int rows = static_cast<int>(m_grid.size());
    const int cols = rows > 0 ? static_cast<int>(m_grid.front().size()) : 0;
    // The limits keep the outermost blocks inside: blocks in columns 0..1 of a 5-column grid allow
    // x from 0 to 3.
    for (int y = -minBy; y < rows - maxBy; ++y) {
        for (int x = -minBx; x < cols - maxBx; ++x) {
            visit(IVec2{x, y});
        }
    }
}

int TangramPuzzleSolver::bestScore(const SolverShape& shape) const {
    // Any fitting position scores at least 2, so 0 means that the shape fits nowhere.
    int best = 0;
    forEachPosition(shape, [&](const IVec2& p) {
        if (fits(shape, p)) {
            best = std::max(best, calculationScore(shape, p));
        }
    });
    return best;
}

// Bubble sort, highest best score first; equal scores keep their order. solving calls it before
// anything is placed, so shapes are compared against the walls alone. Afterwards a shape's place
// in m_shapes no longer matches its index, which still refers to the puzzle's list.
void TangramPuzzleSolver::sort() {
    const size_t n = m_shapes.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j + 1 + i < n; ++j) {
            if (bestScore(m_shapes[j]) < bestScore(m_shapes[j + 1])) {
                std::swap(m_shapes[j], m_shapes[j + 1]);
            }
        }
    }
}

void TangramPuzzleSolver::setCells(const SolverShape& shape, const IVec2& position, int value) {
    for (const IVec2& b : shape.blocks) {
        // Writes without a range check, so the position must have passed fits.
        m_grid[static_cast<size_t>(position.y + b.y)][static_cast<size_t>(position.x + b.x)] = value;
    }
}

bool TangramPuzzleSolver::putShape(SolverShape& shape) {
    bool found = false;
    int best = INT_MIN;
    IVec2 bestPosition;
    forEachPosition(shape, [&](const IVec2& p) {
        if (!fits(shape, p)) {
            return;
        }
        const int score = calculationScore(shape, p);
        // The strict comparison keeps the first of equal scores: the lowest row, then the leftmost
        // column.
        if (!found || score > best) {
            found = true;
            best = score;
            bestPosition = p;
        }
    });
    if (!found) {
        return false;
    }
    shape.current = bestPosition;
    // Remembered even after a revoke, so the next call for this shape picks a different position.
    shape.tried.push_back(bestPosition);
    setCells(shape, bestPosition, 1);
    engine::logAt(engine::LogLevel::Debug, ">>> [put] shape(%d) pos(%d, %d)", shape.index, bestPosition.x,
                  bestPosition.y);
    m_history.push_back({SolverAction::kPut, shape.index, bestPosition});
    return true;
}

void TangramPuzzleSolver::revokeShape(SolverShape& shape) {
    if (shape.current == IVec2{-1, -1}) {
        return;
    }
    const IVec2 old = shape.current;
    // Back to free is right for every cell, since fits accepted the position only when all of them
    // were free. The tried list is left alone on purpose.
    setCells(shape, old, -1);
    engine::logAt(engine::LogLevel::Debug, ">>> [revoke] shape(%d) pos(%d, %d)", shape.index, old.x, old.y);
    m_history.push_back({SolverAction::kRevoke, shape.index, old});
    shape.current = {-1, -1};
}

bool TangramPuzzleSolver::isAllPut() const {
    return std::none_of(m_shapes.begin(), m_shapes.end(),
                        [](const SolverShape& s) { return s.current == IVec2{-1, -1}; });
}

bool TangramPuzzleSolver::solving() {
    m_solved = false;
    m_steps = 0;
    // Nothing to place is no solution: callers ask whether the pieces fill the silhouette.
    if (m_shapes.empty()) {
        engine::log(">>> [fail] %d step", 0);
        return false;
    }
    sort();
    size_t i = 0;
    // Before each step, shapes 0 to i - 1 are placed and shape i is next. A failed put together
    // with the revoke that follows counts as one step.
    for (int step = 1; step <= kMaxSteps; ++step) {
        m_steps = step;
        if (putShape(m_shapes[i])) {
            // i cannot run past the list here: once the last shape is placed, isAllPut ends the
            // search before the next access.
            ++i;
        } else if (i == 0) {
            // The first shape has used up all its positions, so there is nothing left to step back
            // to.
            engine::log(">>> [fail] %d step", step);
            return false;
        } else {
            revokeShape(m_shapes[i - 1]);
            // The predecessor is moving, so every position is open to this piece again.
            m_shapes[i].tried.clear();
            --i;
        }
        if (isAllPut()) {
            engine::log(">>> [successful] %d step", step);
            m_solved = true;
            return true;
        }
    }
    engine::log(">>> [fail] try too much");
    return false;
}

void TangramPuzzleSolver::playRecord() {}
