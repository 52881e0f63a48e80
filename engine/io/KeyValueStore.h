#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace engine {

/// Small persistent settings: booleans, 32-bit integers and strings by key. Values live in memory and
/// reach the file on flush(), which rewrites it atomically and does nothing when nothing changed. A missing
/// file reads as empty; a corrupt one too, and it is renamed aside ("<file>.corrupt") for inspection.
/// Thread-safe.
class KeyValueStore {
public:
    /// The store in "keyvalue.bin" of the writable directory. When the writable directory changes
    /// (a test's fresh folder) the store flushes and then reloads from the new folder on next use.
    static KeyValueStore& shared();

    /// A store over its own file (tests of a restart; tools).
    explicit KeyValueStore(std::string filePath);
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    ~KeyValueStore();

    /// The default when absent. A boolean read of an integer is "non-zero" and an integer read of a
    /// boolean 0 or 1; other type mismatches give the default.
    [[nodiscard]] bool getBoolForKey(const std::string& key, bool defaultValue = false);
    [[nodiscard]] int32_t getIntegerForKey(const std::string& key, int32_t defaultValue = 0);
    [[nodiscard]] std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    [[nodiscard]] bool hasKey(const std::string& key);

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int32_t value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);
    /// Removes every key (flush() then writes the empty store).
    void removeAll();

    /// Writes the file when something changed since the last flush; false when the write failed
    /// (the values stay in memory and the next flush tries again).
    bool flush();

    [[nodiscard]] std::string getFilePath();

private:
    using Value = std::variant<bool, int32_t, std::string>;
    KeyValueStore() = default;
    void ensureLoaded();
    void load();
    bool flushLocked();
    void setValue(const std::string& key, Value value);

    std::mutex m_mutex;
    std::string m_path;
    bool m_followsWritablePath = false;
    bool m_loaded = false;
    bool m_dirty = false;
    std::map<std::string, Value> m_values;
};

} // namespace engine
