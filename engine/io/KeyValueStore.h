#pragma once

#include "engine/io/WriteBehind.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace engine {

/// Small persistent settings: booleans, 32-bit integers and strings by key. Values live in memory; a change
/// schedules one atomic rewrite of the whole file on the IO queue a short moment later (see WriteBehind), so
/// no caller waits for the disk. A missing file reads as empty; a corrupt one too, and it is renamed aside
/// ("<file>.corrupt") for inspection. Thread-safe.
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
    /// Removes every key (the empty store is then written behind).
    void removeAll();

    /// Starts the write of what changed now, without waiting for it; false while the last write failed
    /// (the values stay in memory and the next write tries again).
    bool flush();
    /// Writes what changed and returns once it is on disk, for a flow that reads the file next (another
    /// process, a relaunch); false when the write failed. WriteBehind::flushAll() covers every store.
    bool flushToDisk();

    [[nodiscard]] std::string getFilePath();

private:
    using Value = std::variant<bool, int32_t, std::string>;
    KeyValueStore() = default;
    void ensureLoaded();
    void load();
    [[nodiscard]] std::vector<uint8_t> encodeLocked() const;
    /// The write-behind job: a snapshot of the values, written outside the lock.
    bool writeSnapshot(std::string& error);
    void markDirtyLocked();
    void scheduleWrite(double delay);
    void setValue(const std::string& key, Value value);

    std::mutex m_mutex;
    std::string m_path;
    bool m_followsWritablePath = false;
    bool m_loaded = false;
    bool m_dirty = false;
    std::map<std::string, Value> m_values;
    // Last: its destructor writes what waits, which reads the members above.
    WriteBehind m_writer{"KeyValueStore"};
};

} // namespace engine
