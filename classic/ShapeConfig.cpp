/*
 * Reads the JSON piece lists into memory and answers lookups on them. A catalogue load clears the
 * old lists, reads the group curves and then the shapes, since a shape is accepted only when its
 * group already has a curve, and last parses one grid per accepted shape at the same index.
 * getGrid depends on that pairing and on the entry's address, so the two lists must change
 * together. The falling-block pieces form a separate list, read on first request, with a built-in
 * set to fall back on.
 */
#include "classic/ShapeConfig.h"

#include "classic/ShapeData.h"
#include "classic/detail/ResourceText.h"
#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>

namespace {

constexpr const char* kCatalogueFile = "config/shape_config.json";
constexpr const char* kTetrisFile = "config/tetris_shape_config.json";
constexpr int kTallestTetrisPiece = 4;

// The JSON library's number conversion, without the undefined cast of an out-of-range float.
bool readInt(const nlohmann::json& value, int& out) {
    if (value.is_number_integer()) {
        const auto wide = value.get<int64_t>();
        // A number outside int is refused and leaves out untouched: 3000000000 as a group keeps
        // the caller's default of 0.
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) {
            return false;
        }
        out = static_cast<int>(wide);
        return true;
    }
    if (value.is_number_unsigned()) {
        const auto wide = value.get<uint64_t>();
        if (wide > static_cast<uint64_t>(std::numeric_limits<int>::max())) {
            return false;
        }
        out = static_cast<int>(wide);
        return true;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // The bounds lie one beyond int because the cast cuts towards zero: 2147483647.5 still
        // gives 2147483647, while 2147483648.0 is refused.
        if (!std::isfinite(d) || d <= std::numeric_limits<int>::min() - 1.0 || d >= std::numeric_limits<int>::max() + 1.0) {
            return false;
        }
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

// A missing or non-numeric key leaves out as it was, so a curve point without "z" keeps its
// default of 1.
void readFloat(const nlohmann::json& object, const char* key, float& out) {
    if (auto it = object.find(key); it != object.end() && it->is_number()) {
        out = it->get<float>();
    }
}

// An entry with a string "cells" that passes `accept`; others give nothing.
template <typename Accept>
std::vector<ShapeItemConfig> readShapes(const nlohmann::json& list, const char* file, Accept accept) {
    std::vector<ShapeItemConfig> out;
    if (!list.is_array()) {
        return out;
    }
    size_t index = 0;
    for (const nlohmann::json& entry : list) {
        ShapeItemConfig item;
        bool hasCells = false;
        if (entry.is_object()) {
            if (auto it = entry.find("cells"); it != entry.end() && it->is_string()) {
                item.cells = it->get<std::string>();
                hasCells = true;
            }
            if (auto it = entry.find("group"); it != entry.end()) {
                // The result is ignored on purpose of the default: an absent or unreadable group
                // stays 0, and accept decides whether that will do.
                readInt(*it, item.group);
            }
        }
        if (!hasCells) {
            engine::logAt(engine::LogLevel::Warning, "[Shapes] %s: entry %zu has no cells text; skipped", file, index);
        } else if (const char* why = accept(item)) {
            // accept returns null to take the entry, or the reason for refusing it, worded to
            // complete this log line.
            engine::logAt(engine::LogLevel::Warning, "[Shapes] %s: entry %zu \"%s\" %s; skipped", file, index,
                          item.cells.c_str(), why);
        } else {
            out.push_back(std::move(item));
        }
        // Skipped entries count too, so the number in a log line is the entry's position in the
        // JSON array.
        ++index;
    }
    return out;
}

// These do not pass through readShapes, so an edit here must itself keep them tight and at most
// four rows high.
std::vector<ShapeItemConfig> builtInTetrisShapes() {
    return {{"1111", 0}, {"11-11", 0}, {"010-111", 0}, {"100-111", 0},
            {"001-111", 0}, {"011-110", 0}, {"110-011", 0}};
}

} // namespace

ShapeConfig* ShapeConfig::shared() {
    // load runs inside the initialiser of the static, so nothing it calls may call shared() again:
    // re-entering an unfinished initialisation is undefined.
    static ShapeConfig* instance = [] {
        auto* config = new ShapeConfig();
        config->load();
        return config;
    }();
    return instance;
}

void ShapeConfig::load() {
    const std::optional<std::string> text = classic_detail::readResourceText(kCatalogueFile);
    if (!text) {
        engine::logAt(engine::LogLevel::Error, "[Shapes] cannot read %s; the catalogue is empty", kCatalogueFile);
        shapes.clear();
        grids.clear();
        groups.clear();
        return;
    }
    loadFromText(*text);
}

void ShapeConfig::loadFromText(const std::string& json) {
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object and so ends in the empty catalogue below.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    shapes.clear();
    grids.clear();
    groups.clear();
    if (!doc.is_object()) {
        engine::logAt(engine::LogLevel::Error, "[Shapes] %s is not a JSON object; the catalogue is empty",
                      kCatalogueFile);
        return;
    }
    if (auto it = doc.find("groups"); it != doc.end() && it->is_object()) {
        for (const auto& [key, points] : it->items()) {
            // The key is created even when its value is no array; the empty curve is then refused
            // by the shape check just as a missing group is.
            std::vector<GroupConfig>& curve = groups[key];
            if (!points.is_array()) {
                continue;
            }
            for (const nlohmann::json& point : points) {
                GroupConfig c;
                if (point.is_object()) {
                    readFloat(point, "x", c.x);
                    readFloat(point, "y", c.y);
                    readFloat(point, "z", c.z);
                }
                // A point that is no object still takes its place with default values, so the
                // points after it keep their index, by which getGenerateChance picks them.
                curve.push_back(c);
            }
        }
    }
    if (auto it = doc.find("shapes"); it != doc.end()) {
        shapes = readShapes(*it, kCatalogueFile, [this](const ShapeItemConfig& item) -> const char* {
            if (!isValidCellsText(item.cells)) {
                return "is not a cells text of equal, non-empty rows";
            }
            if (getGroupConfig(item.group).size() < kCurvePoints) {
                return "names a group without a curve of five points";
            }
            return nullptr;
        });
        grids.reserve(shapes.size());
        for (const ShapeItemConfig& item : shapes) {
            grids.emplace_back(item.cells);
        }
    }
    // The rules are not cleared with the lists above: a key absent from the text keeps the value
    // it had before.
    for (auto [key, rule] : {std::pair{"rule1", &rule1}, std::pair{"rule2", &rule2}}) {
        if (auto it = doc.find(key); it != doc.end() && it->is_object()) {
            readFloat(*it, "x", rule->x);
            readFloat(*it, "y", rule->y);
        }
    }
}

const ShapeData* ShapeConfig::getGrid(const ShapeItemConfig& item) const {
    // The item is recognised by address, not content, so a copy of an entry gives null. std::less
    // orders pointers from different arrays, which the plain operators do not promise.
    if (shapes.size() != grids.size() || shapes.empty() ||
        !std::less_equal<const ShapeItemConfig*>()(shapes.data(), &item) ||
        !std::less<const ShapeItemConfig*>()(&item, shapes.data() + shapes.size())) {
        return nullptr;
    }
    const ShapeData& grid = grids[static_cast<size_t>(&item - shapes.data())];
    // An entry changed by hand since the load has no parsed grid.
    return grid.text == item.cells ? &grid : nullptr;
}

const std::vector<GroupConfig>& ShapeConfig::getGroupConfig(int group) const {
    // The result is a reference, so the empty answer needs an object that outlives the call.
    static const std::vector<GroupConfig> kNone;
    auto it = groups.find(std::to_string(group));
    return it == groups.end() ? kNone : it->second;
}

std::vector<ShapeItemConfig>& ShapeConfig::getTetrisShapes() {
    // An empty list means not loaded yet; loading always leaves at least the built-in pieces, so
    // the file is read again only if a caller empties the list.
    if (tetrisShapes.empty()) {
        const std::optional<std::string> text = classic_detail::readResourceText(kTetrisFile);
        // An unreadable file becomes an empty text, which does not parse and so leads to the
        // built-in pieces.
        loadTetrisShapesFromText(text.value_or(std::string()));
    }
    return tetrisShapes;
}

void ShapeConfig::loadTetrisShapesFromText(const std::string& json) {
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    tetrisShapes.clear();
    if (doc.is_object()) {
        if (auto it = doc.find("shapes"); it != doc.end()) {
            tetrisShapes = readShapes(*it, kTetrisFile, [](const ShapeItemConfig& item) -> const char* {
                if (!isTightCellsText(item.cells)) {
                    return "has unequal rows or an empty row or column";
                }
                // A piece enters centred in its 5 x 5 box on the top row: from five rows high its top row lies
                // two rows above the board, the entry test always fails, and every game would end at once.
                if (ShapeData(item.cells).height > kTallestTetrisPiece) {
                    return "is more than four rows high and can never spawn";
                }
                return nullptr;
            });
        }
    }
    if (tetrisShapes.empty()) {
        engine::logAt(engine::LogLevel::Error, "[Shapes] %s gives no usable piece; using the seven built-in ones",
                      kTetrisFile);
        tetrisShapes = builtInTetrisShapes();
    }
}
