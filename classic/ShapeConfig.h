#pragma once

#include "classic/ShapeData.h"

#include <map>
#include <string>
#include <vector>

/// One catalogue entry.
struct ShapeItemConfig {
    std::string cells;
    int group = 0;
};

/// One point of a group's weight curve; `z` is kept but unused.
struct GroupConfig {
    float x = 0;
    float y = 0;
    float z = 1;
};

/// A chance rule: percent = x + y * ln(round).
struct Config {
    float x = 0;
    float y = 0;
};

/// The process-wide piece catalogue, loaded from "config/shape_config.json" on first use and never freed.
/// Main thread only.
class ShapeConfig {
public:
    static ShapeConfig* shared();

    /// Rereads "config/shape_config.json". A missing or malformed file leaves an empty catalogue (logged).
    void load();
    /// The body of load(), on a JSON text. Entries with a malformed cells text, or whose group has no curve of at
    /// least five points, are skipped with a log line.
    void loadFromText(const std::string& json);

    /// The parsed grid of an entry of `shapes`; null for any other item, or an entry changed since the load.
    [[nodiscard]] const ShapeData* getGrid(const ShapeItemConfig& item) const;
    /// Empty when the group is not in the catalogue.
    [[nodiscard]] const std::vector<GroupConfig>& getGroupConfig(int group) const;
    /// The falling-block pieces, read from "config/tetris_shape_config.json" on first call. Entries that are not
    /// tight cells texts are skipped; when none remain the seven four-cell pieces stand in (logged).
    std::vector<ShapeItemConfig>& getTetrisShapes();
    /// The body of getTetrisShapes' loading, on a JSON text; replaces the list.
    void loadTetrisShapesFromText(const std::string& json);

    std::vector<ShapeItemConfig> shapes;
    /// `shapes` parsed once when the catalogue loads, in the same order (grids and board masks).
    std::vector<ShapeData> grids;
    std::vector<ShapeItemConfig> tetrisShapes;
    /// Keyed by the group number in decimal.
    std::map<std::string, std::vector<GroupConfig>> groups;
    Config rule1;
    Config rule2;

    /// Curve points a group needs: four difficulty levels and the unlimited one.
    static constexpr size_t kCurvePoints = 5;
};
