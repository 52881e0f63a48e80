#pragma once

#include "engine/base/RefPtr.h"
#include "tangram/TangramPuzzleData.h"

#include <map>
#include <string>
#include <vector>

namespace tangram_test {

/// A puzzle drawn as rows (top row first): each letter is one piece, "." an empty cell.
inline engine::RefPtr<TangramPuzzleData> puzzleFromArt(const std::vector<std::string>& rows) {
    std::map<char, std::vector<IVec2>> cells;
    const int height = static_cast<int>(rows.size());
    for (int r = 0; r < height; ++r) {
        for (size_t x = 0; x < rows[static_cast<size_t>(r)].size(); ++x) {
            const char c = rows[static_cast<size_t>(r)][x];
            if (c != '.') {
                cells[c].push_back({static_cast<int>(x), height - 1 - r});
            }
        }
    }
    engine::RefPtr<TangramPuzzleData> puzzle(new TangramPuzzleData());
    puzzle->release();
    for (const auto& [name, list] : cells) {
        int minX = 99;
        int minY = 99;
        for (const IVec2& c : list) {
            minX = std::min(minX, c.x);
            minY = std::min(minY, c.y);
        }
        TangramShapeData piece;
        piece.offset = {minX, minY};
        for (const IVec2& c : list) {
            piece.cells.push_back({c.x - minX, c.y - minY});
        }
        puzzle->addPiece(std::move(piece));
    }
    return puzzle;
}

/// A piece of the given cells at the given solution offset.
inline TangramShapeData piece(IVec2 offset, std::vector<BlockData> cells) {
    TangramShapeData p;
    p.offset = offset;
    p.cells = std::move(cells);
    return p;
}

/// Snapshot of the user data as loaded from an upgraded version-2 database at start-up.
struct UpgradeSnapshot {
    std::vector<int> unlocked;
    std::vector<int> finished;
    int total = 0;
    int picture2Count = 0;
};
const UpgradeSnapshot& upgradeSnapshot();

} // namespace tangram_test
