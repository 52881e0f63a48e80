/*
 * Keeps typed values in memory and saves them as one MessagePack object in a single file. Public
 * methods take m_mutex and call ensureLoaded(), which reads the file on first use or after the
 * path has changed. Changes set m_dirty and schedule writeSnapshot() on the writer, which encodes
 * under the lock and writes outside it. Helpers ending in "Locked", as well as ensureLoaded() and
 * load(), expect the mutex to be held.
 */
#include "engine/io/KeyValueStore.h"

#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace engine {

namespace {
constexpr const char* kFileName = "keyvalue.bin";
}

// The shared store takes its path from the writable directory at each access. It is never deleted,
// so the flush in the destructor does not run for it.
KeyValueStore& KeyValueStore::shared() {
    static auto* instance = [] {
        auto* store = new KeyValueStore();
        store->m_followsWritablePath = true;
        return store;
    }();
    return *instance;
}

KeyValueStore::KeyValueStore(std::string filePath) : m_path(std::move(filePath)) {
    // Another store over the same file may still have its write behind: this one must read it.
    (void)WriteBehind::flushAll();
}

KeyValueStore::~KeyValueStore() {
    (void)flushToDisk();
}

// Only the shared store checks for a moved path; one built on a given file keeps that file.
void KeyValueStore::ensureLoaded() {
    if (m_followsWritablePath) {
        std::string path = FileUtils::shared().getWritablePath() + kFileName;
        if (path != m_path) {
            // The old folder's values go to the old file now: a job scheduled later reads the new path.
            if (m_loaded && m_dirty) {
                const std::vector<uint8_t> bytes = encodeLocked();
                (void)writeFileAtomically(m_path, bytes.data(), bytes.size());
            }
            m_path = std::move(path);
            // The load() below then drops the old folder's values and clears m_dirty, so a job
            // still pending from before finds nothing to write.
            m_loaded = false;
        }
    }
    if (!m_loaded) {
        load();
    }
}

void KeyValueStore::load() {
    // Set before reading, so a missing file counts as an empty store and is not probed again on
    // each access.
    m_loaded = true;
    m_dirty = false;
    m_values.clear();
    // The probe keeps a first start quiet: getDataFromFile() would log a notice for a missing
    // file.
    std::FILE* probe = std::fopen(m_path.c_str(), "rb");
    if (probe == nullptr) {
        return;
    }
    std::fclose(probe);
    Data bytes = FileUtils::shared().getDataFromFile(m_path);
    // The last two arguments reject trailing bytes and turn off exceptions, so damaged input gives
    // a discarded value that fails is_object().
    nlohmann::json doc =
        nlohmann::json::from_msgpack(bytes.getBytes(), bytes.getBytes() + bytes.getSize(), true, false);
    bool ok = doc.is_object();
    if (ok) {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const nlohmann::json& v = it.value();
            if (v.is_boolean()) {
                m_values.emplace(it.key(), v.get<bool>());
            } else if (v.is_number_integer()) {
                m_values.emplace(it.key(), v.get<int32_t>());
            } else if (v.is_string()) {
                m_values.emplace(it.key(), v.get<std::string>());
            } else {
                // One value of another type, such as a float or an array, rejects the whole file:
                // the values read so far are cleared and the file is moved aside.
                ok = false;
                break;
            }
        }
    }
    if (!ok) {
        m_values.clear();
        keepFileAside(m_path, "KeyValueStore: '" + m_path + "' is not a valid store, starting empty");
    }
}

std::vector<uint8_t> KeyValueStore::encodeLocked() const {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& entry : m_values) {
        // Not a structured binding: clang before 16 cannot capture one in the lambda.
        std::visit([&](const auto& v) { doc[entry.first] = v; }, entry.second);
    }
    // MessagePack keeps strings byte for byte (JSON text would reject bytes that are not UTF-8).
    return nlohmann::json::to_msgpack(doc);
}

// Runs as the writer's job and takes m_mutex itself. With nothing changed it succeeds without
// touching the file.
bool KeyValueStore::writeSnapshot(std::string& error) {
    std::vector<uint8_t> bytes;
    std::string path;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_dirty) {
            return true;
        }
        bytes = encodeLocked();
        path = m_path;
        // Cleared before the write, not after it: a change made while the file is being written
        // sets the flag again and is not lost.
        m_dirty = false;
    }
    if (!writeFileAtomically(path, bytes.data(), bytes.size(), error)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The values are still unsaved, so a later flush must see them as dirty.
        m_dirty = true;
        return false;
    }
    return true;
}

// Callers hold m_mutex, and the job locks it too, so the job must not run inside this call.
void KeyValueStore::scheduleWrite(double delay) {
    m_writer.schedule([this](std::string& error) { return writeSnapshot(error); }, delay);
}

void KeyValueStore::markDirtyLocked() {
    m_dirty = true;
    scheduleWrite(WriteBehind::kDelay);
}

// Requests the write without delay and returns the writer's state at that moment; flushToDisk()
// goes through flushNow() instead.
bool KeyValueStore::flush() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    if (m_dirty) {
        scheduleWrite(0);
    }
    return m_writer.isWritten();
}

bool KeyValueStore::flushToDisk() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ensureLoaded();
        if (m_dirty) {
            scheduleWrite(WriteBehind::kDelay);
        }
    }
    // Called after the lock is released, because writeSnapshot() needs it.
    return m_writer.flushNow();
}

std::string KeyValueStore::getFilePath() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    return m_path;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        return defaultValue;
    }
    // Booleans and integers convert into each other: a stored 5 reads as true here, and a stored
    // true reads as 1 in getIntegerForKey(). A string gives the default.
    if (const bool* b = std::get_if<bool>(&it->second)) {
        return *b;
    }
    if (const int32_t* i = std::get_if<int32_t>(&it->second)) {
        return *i != 0;
    }
    return defaultValue;
}

int32_t KeyValueStore::getIntegerForKey(const std::string& key, int32_t defaultValue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        return defaultValue;
    }
    if (const int32_t* i = std::get_if<int32_t>(&it->second)) {
        return *i;
    }
    if (const bool* b = std::get_if<bool>(&it->second)) {
        return *b ? 1 : 0;
    }
    return defaultValue;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        return defaultValue;
    }
    if (const std::string* s = std::get_if<std::string>(&it->second)) {
        return *s;
    }
    return defaultValue;
}

bool KeyValueStore::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    return m_values.count(key) > 0;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    setValue(key, Value(value));
}

void KeyValueStore::setIntegerForKey(const std::string& key, int32_t value) {
    setValue(key, Value(value));
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    setValue(key, Value(value));
}

void KeyValueStore::setValue(const std::string& key, Value value) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    auto it = m_values.find(key);
    // An equal value causes no write. The comparison includes the type, so replacing true with the
    // integer 1 counts as a change.
    if (it != m_values.end() && it->second == value) {
        return;
    }
    m_values.insert_or_assign(key, std::move(value));
    markDirtyLocked();
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    // Deleting an absent key schedules nothing.
    if (m_values.erase(key) > 0) {
        markDirtyLocked();
    }
}

void KeyValueStore::removeAll() {
    std::lock_guard<std::mutex> lock(m_mutex);
    ensureLoaded();
    m_values.clear();
    markDirtyLocked();
}

} // namespace engine
