#pragma once

#include <string>

/// The game's one entry to stored settings. A default is never stored; each reader passes its own.
/// Main thread only.
/// Until the engine's key-value store lands, values live in memory for the run.
class Settings {
public:
    static bool getBool(const std::string& key, bool defaultValue);
    static int getInt(const std::string& key, int defaultValue);
    /// Empty when absent.
    static std::string getString(const std::string& key);
    static void set(const std::string& key, bool value);
    static void set(const std::string& key, int value);
    static void set(const std::string& key, const std::string& value);
    static void clearAllData();

    static constexpr const char* kCurLevel = "cur_level";
    static constexpr const char* kCurLevelScore = "cur_level_score";
    static constexpr const char* kCurLevelConfig = "cur_level_config";
    static constexpr const char* kFirstTangram = "first_tangram";
};
