/*
 * Turns the saved game into a JSON object and back. Reading is tolerant key by key: a number must
 * be an integer in range, a list must hold one kind of element, and whatever fails leaves the
 * field as the caller passed it. The packing of the position into 16 bits is shared by both
 * directions, so the two pack functions must change together.
 */
#include "tetris/TetrisSavedData.h"

#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace {

nlohmann::json shapeJson(const TetrisShapeSaveData& shape) {
    return {{"dec", shape.decor}, {"raw", shape.raw}};
}

// Integers only, within the int range; anything else keeps the field.
void readInt(const nlohmann::json& object, const char* key, int& out) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) {
        return;
    }
    // The unsigned case comes first because a value above the int64 range would turn negative if
    // read as int64_t and could then pass the lower check.
    if (it->is_number_unsigned()) {
        const auto v = it->get<uint64_t>();
        if (v <= INT32_MAX) {
            out = static_cast<int>(v);
        }
        return;
    }
    const auto v = it->get<int64_t>();
    if (v >= INT32_MIN && v <= INT32_MAX) {
        out = static_cast<int>(v);
    }
}

// Far above any game's score, and far enough below the int limit for the points of many rows.
constexpr int kMaxPoints = 2000000000;

/// A level, experience or score outside [low, high] is damage: the field keeps its default, with a log line.
void readBounded(const nlohmann::json& object, const char* key, int& out, int low, int high) {
    // Starts from the field's current value, so a missing or non-integer key ends with the field
    // unchanged.
    int value = out;
    readInt(object, key, value);
    if (value < low || value > high) {
        engine::logAt(engine::LogLevel::Warning, "TetrisSavedData: saved '%s' = %d is outside %d..%d; using %d", key,
                      value, low, high, out);
        return;
    }
    out = value;
}

void readShape(const nlohmann::json& object, TetrisShapeSaveData& out) {
    if (!object.is_object()) {
        return;
    }
    readInt(object, "dec", out.decor);
    if (const auto it = object.find("raw"); it != object.end() && it->is_string()) {
        out.raw = it->get<std::string>();
    }
}

} // namespace

int packPosition(IVec2 position) {
    // Masking keeps one byte per axis: column 3, row 2 gives 3 + 512 = 515, and (-1, -1) gives
    // 0xFFFF, stored as -1.
    const auto bits = static_cast<uint16_t>((static_cast<unsigned>(position.x) & 0xFFu) |
                                            ((static_cast<unsigned>(position.y) & 0xFFu) << 8));
    return static_cast<int16_t>(bits);
}

IVec2 unpackPosition(int packed) {
    // Only the low 16 bits count, so 515 splits into column 515 & 0xFF = 3 and row 515 >> 8 = 2.
    const auto bits = static_cast<uint16_t>(static_cast<int16_t>(packed));
    return {bits & 0xFF, (bits >> 8) & 0xFF};
}

nlohmann::json toJson(const TetrisSavedData& data) {
    nlohmann::json queue = nlohmann::json::array();
    for (const TetrisShapeSaveData& shape : data.shapeData) {
        queue.push_back(shapeJson(shape));
    }
    nlohmann::json j = {{"clv", data.level},
                        {"cex", data.exp},
                        {"hsc", data.bestScore},
                        {"csc", data.score},
                        {"csp", packPosition(data.position)},
                        {"csd", shapeJson(data.fallingShape)},
                        {"fid", data.fillData},
                        {"dec", data.fillDecors},
                        {"shd", std::move(queue)}};
    // A double, so that the wide writer keeps it 64-bit.
    j["dur"] = static_cast<double>(data.duration);
    return j;
}

bool readSavedData(const nlohmann::json& value, TetrisSavedData& data) {
    if (!value.is_object()) {
        return false;
    }
    readBounded(value, "clv", data.level, 1, kMaxPoints);
    readBounded(value, "cex", data.exp, 0, kMaxPoints);
    readBounded(value, "hsc", data.bestScore, 0, kMaxPoints);
    readBounded(value, "csc", data.score, 0, kMaxPoints);
    if (const auto it = value.find("dur"); it != value.end() && it->is_number()) {
        data.duration = static_cast<float>(it->get<double>());
    }
    // An integer outside the int range leaves packed at 0, which unpacks to (0, 0).
    int packed = 0;
    if (const auto it = value.find("csp"); it != value.end() && it->is_number_integer()) {
        readInt(value, "csp", packed);
        data.position = unpackPosition(packed);
    }
    if (const auto it = value.find("csd"); it != value.end() && it->is_object()) {
        readShape(*it, data.fallingShape);
    }
    // A list with an element of another kind is no board: the whole key is left out.
    if (const auto it = value.find("fid"); it != value.end() && it->is_array()) {
        std::vector<bool> flags;
        bool ok = true;
        for (const auto& v : *it) {
            ok = ok && v.is_boolean();
            // The test of ok must come first: get<bool>() throws on an element that is no boolean.
            flags.push_back(ok && v.get<bool>());
        }
        if (ok) {
            data.fillData = std::move(flags);
        }
    }
    if (const auto it = value.find("dec"); it != value.end() && it->is_array()) {
        std::vector<int> decors;
        bool ok = true;
        for (const auto& v : *it) {
            int decor = 0;
            ok = ok && v.is_number_integer();
            // Wrapping the element in a one-key object reuses the range check of readInt; an
            // integer that does not fit an int becomes decor 0 and the list is still accepted.
            readInt(nlohmann::json{{"v", v}}, "v", decor);
            decors.push_back(decor);
        }
        if (ok) {
            data.fillDecors = std::move(decors);
        }
    }
    if (const auto it = value.find("shd"); it != value.end() && it->is_array()) {
        // An array replaces the queue even when it is empty. An entry that is no object still adds
        // a default shape, so the later entries keep their places.
        data.shapeData.clear();
        for (const auto& entry : *it) {
            TetrisShapeSaveData shape;
            readShape(entry, shape);
            data.shapeData.push_back(std::move(shape));
        }
    }
    return true;
}
