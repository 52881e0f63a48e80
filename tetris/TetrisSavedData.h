#pragma once

#include "classic/IVec2.h"
#include "tetris/TetrisShapeSaveData.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

/// The saved falling-block game. Stored as one MessagePack object with the keys "clv", "cex", "hsc", "csc",
/// "dur", "csp" (column | row << 8 as a signed 16-bit number), "csd", "fid", "dec" and "shd".
struct TetrisSavedData {
    int level = 1;
    int exp = 0;
    int bestScore = 0;
    int score = 0;
    float duration = 0;
    /// The cell under the centre of the falling piece's box; (-1, -1) when none (it reads back as (255, 255)).
    IVec2 position{0, 0};
    /// Empty raw when there is no falling piece.
    TetrisShapeSaveData fallingShape;
    /// Column + row * 12.
    std::vector<bool> fillData;
    std::vector<int> fillDecors;
    std::vector<TetrisShapeSaveData> shapeData;
};

/// The stored object; "dur" is a 64-bit float.
nlohmann::json toJson(const TetrisSavedData& data);
/// Reads every key on its own: a missing key or one of the wrong kind keeps its field. False, with the record
/// untouched, when `value` is no object.
bool readSavedData(const nlohmann::json& value, TetrisSavedData& data);
/// column | row << 8 as a signed 16-bit number, and back (each byte read unsigned).
int packPosition(IVec2 position);
IVec2 unpackPosition(int packed);
