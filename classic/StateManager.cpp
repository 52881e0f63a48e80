#include "classic/StateManager.h"

#include "classic/ShapeData.h"
#include "engine/base/Log.h"

namespace {

template <typename T>
void readNumber(const nlohmann::json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) {
        return;
    }
    if constexpr (std::is_floating_point_v<T>) {
        out = static_cast<T>(it->get<double>());
    } else {
        const double d = it->get<double>();
        if (d >= -2147483648.0 && d <= 2147483647.0) {
            out = static_cast<T>(it->is_number_float() ? static_cast<int64_t>(d) : it->get<int64_t>());
        }
    }
}

} // namespace

void to_json(nlohmann::json& j, const SavedData& d) {
    nlohmann::json shapes = nlohmann::json::array();
    for (const ShapeSaveData& s : d.shapeData) {
        shapes.push_back({{"pos", s.slot}, {"dec", s.decor}, {"spe", s.specialDecor}, {"raw", s.cells}});
    }
    j = {{"plv", d.pointLevel},     {"pexp", d.pointExp},       {"hsc", d.highScore},     {"csc", d.curScore},
         {"shct", d.shapeCount},    {"hold", d.holderUsed},     {"rota", d.rotateUsed},   {"exhg", d.exchangeUsed},
         {"resm", d.resumeCount},   {"cb2", d.combo2},          {"cb3", d.combo3},        {"cb4", d.combo4},
         {"cb5", d.combo5},         {"cb6", d.combo6},          {"ctn", d.continueUsed},  {"fid", d.fillData},
         {"dec", d.fillDecors},     {"shd", std::move(shapes)}};
    // Doubles, so that the file writer (classic_detail::toMsgpackWide) keeps them 64-bit.
    j["dur"] = static_cast<double>(d.duration);
    j["ldur"] = static_cast<double>(d.levelDuration);
}

bool readSavedData(const nlohmann::json& j, SavedData& d) {
    if (!j.is_object()) {
        return false;
    }
    readNumber(j, "plv", d.pointLevel);
    readNumber(j, "pexp", d.pointExp);
    readNumber(j, "hsc", d.highScore);
    readNumber(j, "csc", d.curScore);
    readNumber(j, "shct", d.shapeCount);
    readNumber(j, "hold", d.holderUsed);
    readNumber(j, "rota", d.rotateUsed);
    readNumber(j, "exhg", d.exchangeUsed);
    readNumber(j, "resm", d.resumeCount);
    readNumber(j, "cb2", d.combo2);
    readNumber(j, "cb3", d.combo3);
    readNumber(j, "cb4", d.combo4);
    readNumber(j, "cb5", d.combo5);
    readNumber(j, "cb6", d.combo6);
    readNumber(j, "dur", d.duration);
    readNumber(j, "ldur", d.levelDuration);
    if (auto it = j.find("ctn"); it != j.end() && it->is_boolean()) {
        d.continueUsed = it->get<bool>();
    }
    if (auto it = j.find("fid"); it != j.end() && it->is_array()) {
        d.fillData.clear();
        for (const auto& v : *it) {
            d.fillData.push_back(v.is_boolean() && v.get<bool>());
        }
    }
    if (auto it = j.find("dec"); it != j.end() && it->is_array()) {
        d.fillDecors.clear();
        for (const auto& v : *it) {
            int decor = 0;
            readNumber(nlohmann::json{{"v", v}}, "v", decor);
            d.fillDecors.push_back(decor);
        }
    }
    if (auto it = j.find("shd"); it != j.end() && it->is_array()) {
        d.shapeData.clear();
        for (const auto& entry : *it) {
            ShapeSaveData s;
            if (!entry.is_object() || !entry.contains("raw") || !entry["raw"].is_string() ||
                !isValidCellsText(entry["raw"].get<std::string>())) {
                engine::logAt(engine::LogLevel::Warning, "[State] a saved tray piece has no valid cells text; dropped");
                continue;
            }
            s.cells = entry["raw"].get<std::string>();
            readNumber(entry, "pos", s.slot);
            readNumber(entry, "dec", s.decor);
            readNumber(entry, "spe", s.specialDecor);
            d.shapeData.push_back(std::move(s));
        }
    }
    return true;
}

StateManager* StateManager::shared() {
    static auto* instance = new StateManager();
    return instance;
}

const SavedData& StateManager::getSavedData() const { return m_data; }

nlohmann::json StateManager::getSavedDataJson() const { return m_data; }

void StateManager::setSavedData(const nlohmann::json& data) {
    clearGameState();
    if (!readSavedData(data, m_data)) {
        engine::log("Invalid state.");
    }
}

void StateManager::clearGameState() {
    const int highScore = m_data.highScore;
    const float levelDuration = m_data.levelDuration;
    m_data = SavedData();
    m_data.highScore = highScore;
    m_data.levelDuration = levelDuration;
}
