#include "shell/Settings.h"

#include "engine/base/Log.h"

#include <map>
#include <variant>

namespace {

using Value = std::variant<bool, int, std::string>;

std::map<std::string, Value>& values() {
    static std::map<std::string, Value> stored;
    static bool warned = false;
    if (!warned) {
        warned = true;
        engine::logAt(engine::LogLevel::Warning, "Settings: no key-value store yet; values last for this run only");
    }
    return stored;
}

template <typename T>
T read(const std::string& key, T defaultValue) {
    auto& stored = values();
    auto it = stored.find(key);
    if (it == stored.end() || !std::holds_alternative<T>(it->second)) {
        return defaultValue;
    }
    return std::get<T>(it->second);
}

} // namespace

bool Settings::getBool(const std::string& key, bool defaultValue) {
    return read<bool>(key, defaultValue);
}

int Settings::getInt(const std::string& key, int defaultValue) {
    return read<int>(key, defaultValue);
}

std::string Settings::getString(const std::string& key) {
    return read<std::string>(key, std::string());
}

void Settings::set(const std::string& key, bool value) {
    values()[key] = value;
}

void Settings::set(const std::string& key, int value) {
    values()[key] = value;
}

void Settings::set(const std::string& key, const std::string& value) {
    values()[key] = value;
}

void Settings::clearAllData() {
    values().clear();
}
