#pragma once

#include <string>

/// Named keys over the engine's key-value store, typed reads with a default, writes flushed at once.
///
/// Not built yet: values live in memory for the run only (no key-value store in the engine yet). The
/// keys the tangram mode uses are declared; the settings issue adds the rest and the store.
class Settings {
public:
    static constexpr const char* kFirstTangram = "first_tangram";
    static constexpr const char* kCurLevel = "cur_level";

    static bool getBool(const std::string& key, bool defaultValue);
    static int getInt(const std::string& key, int defaultValue);
    static std::string getString(const std::string& key);
    static void set(const std::string& key, bool value);
    static void set(const std::string& key, int value);
    static void set(const std::string& key, const std::string& value);
    static void set(const std::string& key, const char* value) { set(key, std::string(value)); }
    /// Removes every stored value.
    static void clearAllData();
};
