#include "shell/Settings.h"

#include <map>
#include <variant>

namespace {

using Value = std::variant<bool, int, std::string>;

std::map<std::string, Value>& store() {
    static auto* values = new std::map<std::string, Value>();
    return *values;
}

template <typename T>
T read(const std::string& key, T fallback) {
    auto it = store().find(key);
    if (it == store().end()) {
        return fallback;
    }
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : fallback;
}

} // namespace

bool Settings::getBool(const std::string& key, bool defaultValue) { return read(key, defaultValue); }

int Settings::getInt(const std::string& key, int defaultValue) { return read(key, defaultValue); }

std::string Settings::getString(const std::string& key) { return read(key, std::string()); }

void Settings::set(const std::string& key, bool value) { store()[key] = value; }

void Settings::set(const std::string& key, int value) { store()[key] = value; }

void Settings::set(const std::string& key, const std::string& value) { store()[key] = value; }

void Settings::clearAllData() { store().clear(); }
