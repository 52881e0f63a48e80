/*
 * Passes typed reads and writes through to the engine's shared key-value store, and adds the few
 * rules that the store lacks: a range check, a null check for text, and music that follows its
 * switch.
 */
#include "shell/Settings.h"

#include "engine/base/Log.h"
#include "engine/io/KeyValueStore.h"

#include "shell/Sounds.h"

namespace {

engine::KeyValueStore& store() {
    return engine::KeyValueStore::shared();
}

} // namespace

bool Settings::getBool(const std::string& key, bool defaultValue) {
    return store().getBoolForKey(key, defaultValue);
}

int Settings::getInt(const std::string& key, int defaultValue) {
    return store().getIntegerForKey(key, defaultValue);
}

int Settings::getInt(const std::string& key, int defaultValue, int minValue, int maxValue) {
    // An absent key brings the default through the same check. With a range of 0..9 and a default
    // of 0, a stored 12 is logged and read as 0; the stored 12 stays, so the next read logs again.
    const int stored = getInt(key, defaultValue);
    if (stored >= minValue && stored <= maxValue) {
        return stored;
    }
    engine::logAt(engine::LogLevel::Warning, "Settings: stored \"%s\" = %d is outside %d..%d; using %d", key.c_str(),
                  stored, minValue, maxValue, defaultValue);
    return defaultValue;
}

std::string Settings::getString(const std::string& key) {
    return store().getStringForKey(key, "");
}

void Settings::set(const std::string& key, bool value) {
    store().setBoolForKey(key, value);
}

void Settings::set(const std::string& key, int value) {
    store().setIntegerForKey(key, value);
}

void Settings::set(const std::string& key, const std::string& value) {
    store().setStringForKey(key, value);
}

void Settings::set(const std::string& key, const char* value) {
    set(key, std::string(value ? value : ""));
}

bool Settings::isMusicOn(bool defaultValue) {
    return getBool(kMusicOn, defaultValue);
}

void Settings::setMusicOn(bool on) {
    set(kMusicOn, on);
    // The value is stored first because playBackgroundMusic reads it back and returns without
    // playing while it is off.
    if (on) {
        Sounds::playBackgroundMusic(false);
    } else {
        Sounds::stopBackgroundMusic();
    }
}

void Settings::clearAllData() {
    store().removeAll();
    // A deletion restarts the game: the empty store must be on disk before anything reads it again.
    (void)store().flushToDisk();
}
