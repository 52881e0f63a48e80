/*
 * Finds an exact cover of a puzzle's silhouette by backtracking over one grid. A run rebuilds the
 * grid from the pieces' stored places, lays the placements that have no rival, then searches the
 * rest recursively. Each placement changes the grid, the move list and the list of unplaced pieces
 * together, and a failed branch reverses all three, so they must stay in step. Moves point into
 * the puzzle's pieces, so the puzzle has to outlive them.
 */
#include "tangram/TangramResolver.h"

#include "engine/base/Log.h"
#include "tangram/TangramPuzzleData.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace {
bool g_gridDump = true;
} // namespace

TangramResolver::TangramResolver(const TangramPuzzleData* puzzle) : m_puzzle(puzzle) {}

std::vector<TangramMove> TangramResolver::resolve(const TangramPuzzleData* puzzle) {
    TangramResolver resolver(puzzle);
    return resolver.resolvePuzzle();
}

int TangramResolver::getTryCount(const TangramPuzzleData* puzzle) {
    TangramResolver resolver(puzzle);
    resolver.resolvePuzzle();
    return resolver.m_tryCount;
}

// A run that gives up at the try limit also answers false, so false does not prove that the puzzle
// has no solution.
bool TangramResolver::canSolve(const TangramPuzzleData* puzzle) {
    TangramResolver resolver(puzzle);
    resolver.resolvePuzzle();
    return resolver.m_solved;
}

void TangramResolver::setGridDumpEnabled(bool enabled) {
    g_gridDump = enabled;
}

bool TangramResolver::isGridDumpEnabled() {
    return g_gridDump;
}

// Answers -1 if a block falls outside the grid or on a cell that is not free, otherwise 1 plus the
// number of block sides that meet the edge, a wall or a covered cell. The 1 keeps a legal
// placement without contact above zero, which callers test for. The piece's own blocks are not on
// the grid yet and do not count: a two-block bar filling a 2 by 1 grid scores 1 + 6 = 7.
int TangramResolver::scoreOn(const std::vector<int>& grid, const IVec2& position, const TangramShapeData* shape) const {
    auto at = [&](int x, int y) { return grid[static_cast<size_t>(x + y * m_width)]; };
    auto blocked = [&](int x, int y) { return x < 0 || y < 0 || x >= m_width || y >= m_height || at(x, y) >= 0; };
    for (const BlockData& b : shape->cells) {
        const int x = position.x + b.x;
        const int y = position.y + b.y;
        if (x < 0 || y < 0 || x >= m_width || y >= m_height || at(x, y) != -1) {
            return -1;
        }
    }
    int score = 1;
    for (const BlockData& b : shape->cells) {
        const int cx = position.x + b.x;
        const int cy = position.y + b.y;
        score += blocked(cx, cy - 1) + blocked(cx - 1, cy) + blocked(cx, cy + 1) + blocked(cx + 1, cy);
    }
    return score;
}

int TangramResolver::calculateScore(const IVec2& position, const TangramShapeData* shape) const {
    return scoreOn(m_grid, position, shape);
}

std::vector<TangramMove> TangramResolver::findCandidateMove(const IVec2& position, const Remaining& remaining) const {
    std::vector<TangramMove> moves;
    for (const TangramShapeData* shape : remaining) {
        const int score = calculateScore(position, shape);
        if (score > 0) {
            moves.push_back({shape, position, score, 0});
        }
    }
    return moves;
}

// Turns a free -1 straight into 1, because adding one would give 0, the mark of a wall. A second
// cover makes it 2, which hasDoubleCover finds. Forced placements count as tries too.
void TangramResolver::fillShape(const TangramMove& move) {
    for (const BlockData& b : move.shape->cells) {
        int& v = m_grid[static_cast<size_t>(move.position.x + b.x + (move.position.y + b.y) * m_width)];
        v = v < 0 ? 1 : v + 1;
    }
    ++m_tryCount;
    if (g_gridDump) {
        dumpGrid();
    }
}

void TangramResolver::dumpGrid() const {
    std::string text = "---------- \n";
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            text += m_grid[static_cast<size_t>(x + y * m_width)] >= 0 ? '1' : '0';
        }
        text += '\n';
    }
    text += "---------- \n";
    std::fputs(text.c_str(), stdout);
}

// Frees the cells outright instead of counting down. Where forced moves of one batch overlap, the
// first undo already clears the shared cell, which is right only because the whole batch is taken
// back together.
void TangramResolver::undo(const TangramMove& move) {
    for (const BlockData& b : move.shape->cells) {
        m_grid[static_cast<size_t>(move.position.x + b.x + (move.position.y + b.y) * m_width)] = -1;
    }
}

bool TangramResolver::hasFreeCell() const {
    return std::find(m_grid.begin(), m_grid.end(), -1) != m_grid.end();
}

bool TangramResolver::hasDoubleCover() const {
    return std::any_of(m_grid.begin(), m_grid.end(), [](int v) { return v > 1; });
}

// Marks on a copy of the grid the cells that some legal placement of an unplaced piece would
// cover. A cell still at -1 cannot be filled any more, so the branch is lost: a single free hole
// with only a two-block bar left stays -1.
bool TangramResolver::hasDeadBlock(const Remaining& remaining) const {
    if (hasDoubleCover()) {
        return true;
    }
    std::vector<int> reach = m_grid;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            for (const TangramShapeData* shape : remaining) {
                if (calculateScore({x, y}, shape) <= 0) {
                    continue;
                }
                for (const BlockData& b : shape->cells) {
                    int& v = reach[static_cast<size_t>(x + b.x + (y + b.y) * m_width)];
                    v = v < 0 ? 1 : v + 1;
                }
            }
        }
    }
    return std::find(reach.begin(), reach.end(), -1) != reach.end();
}

// Finds the cells that exactly one placement can cover. The first placement to reach a cell is
// noted and a second strikes it out; the count is then above 1, so the cell cannot come back. Two
// pieces of the same shape count as two placements, so a cell both can reach forces neither.
std::set<TangramMove> TangramResolver::findSingleMoves(const Remaining& remaining) const {
    std::vector<int> reach = m_grid;
    std::map<size_t, TangramMove> only;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            for (const TangramShapeData* shape : remaining) {
                if (calculateScore({x, y}, shape) <= 0) {
                    continue;
                }
                for (const BlockData& b : shape->cells) {
                    const size_t c = static_cast<size_t>(x + b.x + (y + b.y) * m_width);
                    int& v = reach[c];
                    v = v < 0 ? 1 : v + 1;
                    if (v == 1) {
                        only.try_emplace(c, TangramMove{shape, {x, y}, 0, 0});
                    } else {
                        only.erase(c);
                    }
                }
            }
        }
    }
    std::set<TangramMove> forced;
    for (const auto& entry : only) {
        forced.insert(entry.second);
    }
    return forced;
}

namespace {
bool usesAPieceTwice(const std::set<TangramMove>& moves) {
    std::set<const TangramShapeData*> pieces;
    for (const TangramMove& m : moves) {
        pieces.insert(m.shape);
    }
    return pieces.size() < moves.size();
}
} // namespace

void TangramResolver::apply(const TangramMove& move, Remaining& remaining) {
    fillShape(move);
    auto it = std::find(remaining.begin(), remaining.end(), move.shape);
    if (it != remaining.end()) {
        remaining.erase(it);
    }
    m_moves.push_back(move);
}

void TangramResolver::takeBack(const TangramMove& move, Remaining& remaining) {
    undo(move);
    // Pieces live in one vector of the puzzle: address order is puzzle order.
    auto at = std::lower_bound(remaining.begin(), remaining.end(), move.shape, std::less<const TangramShapeData*>());
    remaining.insert(at, move.shape);
}

// Each round can leave other cells with a single choice, so it repeats until nothing is forced.
// The search does not take these placements back: after a failure they are what m_moves still
// holds.
void TangramResolver::fillConfirmedShape(Remaining& remaining) {
    for (;;) {
        std::set<TangramMove> forced = findSingleMoves(remaining);
        // A piece forced into two places has no solution; leave that for the search to report.
        if (forced.empty() || usesAPieceTwice(forced)) {
            return;
        }
        for (const TangramMove& m : forced) {
            apply(m, remaining);
        }
    }
}

// The list comes by value, so each level edits its own copy, while the grid and the moves are
// shared and must be restored before answering false. The try count is not restored, so past the
// limit the open levels fail one after another and the search unwinds.
bool TangramResolver::canResolve(Remaining remaining) {
    if (m_tryCount > kMaxTries) {
        return false;
    }
    if (!hasFreeCell()) {
        // A full grid is a solution only as an exact cover with every piece used.
        return !hasDoubleCover() && remaining.empty();
    }
    if (hasDeadBlock(remaining)) {
        return false;
    }
    std::set<TangramMove> forced = findSingleMoves(remaining);
    if (!forced.empty()) {
        if (usesAPieceTwice(forced)) {
            return false;
        }
        for (const TangramMove& m : forced) {
            apply(m, remaining);
        }
        if (canResolve(remaining)) {
            return true;
        }
        // Deeper levels have already removed their own moves, so the last forced.size() entries
        // are exactly the batch placed above.
        for (size_t k = 0; k < forced.size(); ++k) {
            TangramMove m = m_moves.back();
            m_moves.pop_back();
            takeBack(m, remaining);
        }
        // No branching after a failed batch: each forced move was the only way to fill some cell.
        return false;
    }

    std::vector<TangramMove> candidates;
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            std::vector<TangramMove> here = findCandidateMove({x, y}, remaining);
            for (TangramMove& m : here) {
                m.alternatives = static_cast<int>(here.size());
                candidates.push_back(m);
            }
        }
    }
    // Most contact first, then the cell with fewer choices: score 7 with 3 alternatives, 7 with 1
    // and 5 with 1 are tried as 7/1, 7/3, 5/1. Ties keep the scan order, so the try count is
    // repeatable.
    std::stable_sort(candidates.begin(), candidates.end(), [](const TangramMove& a, const TangramMove& b) {
        return a.score != b.score ? a.score > b.score : a.alternatives < b.alternatives;
    });
    for (const TangramMove& m : candidates) {
        apply(m, remaining);
        if (canResolve(remaining)) {
            return true;
        }
        m_moves.pop_back();
        takeBack(m, remaining);
        if (m_tryCount > kMaxTries) {
            return false;
        }
    }
    return false;
}

std::vector<TangramMove> TangramResolver::resolvePuzzle() {
    m_width = 0;
    m_height = 0;
    m_tryCount = 0;
    m_solved = false;
    m_moves.clear();
    Remaining remaining;
    bool negative = false;
    if (m_puzzle != nullptr) {
        for (const TangramShapeData& piece : m_puzzle->getPieces()) {
            for (const BlockData& b : piece.cells) {
                negative = negative || piece.offset.x + b.x < 0 || piece.offset.y + b.y < 0;
                // The + 1 turns the highest index into a size: offset 3 and block 2 reach column
                // 5, so the width is at least 6.
                m_width = std::max(m_width, piece.offset.x + b.x + 1);
                m_height = std::max(m_height, piece.offset.y + b.y + 1);
            }
            remaining.push_back(&piece);
        }
    }
    if (negative) {
        // Stored cells are never negative; a hand-built puzzle with such cells is not on the grid.
        engine::logAt(engine::LogLevel::Error, "%s : ERROR (a cell lies left of or below the grid)",
                      m_puzzle->getTitle().c_str());
        m_width = m_height = 0;
        m_grid.clear();
        return m_moves;
    }
    // Starts as wall throughout, then opens the cells the pieces cover on their stored places.
    // Without a puzzle the grid is empty and canResolve succeeds at once with no tries.
    m_grid.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0);
    if (m_puzzle != nullptr) {
        for (const TangramShapeData& piece : m_puzzle->getPieces()) {
            for (const BlockData& b : piece.cells) {
                m_grid[static_cast<size_t>(piece.offset.x + b.x + (piece.offset.y + b.y) * m_width)] = -1;
            }
        }
    }
    fillConfirmedShape(remaining);
    m_solved = canResolve(remaining);
    const std::string title = m_puzzle != nullptr ? m_puzzle->getTitle() : std::string();
    if (m_solved) {
        engine::log("%s : %d", title.c_str(), m_tryCount);
    } else {
        engine::log("%s : ERROR", title.c_str());
    }
    return m_moves;
}
