#pragma once

#include <string>

/// One saved falling-block piece: its decor and its pattern text as last turned. Stored as {"dec", "raw"}.
struct TetrisShapeSaveData {
    int decor = 0;
    std::string raw;
};
