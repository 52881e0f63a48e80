/*
 * Writes and reads settings through the static Settings calls, then checks the result in one of
 * two ways. Some expectations ask Settings again; the others open a second store over the same
 * file in the fixture's temporary folder, so they depend on what was written out and not on values
 * held in memory. The second store is asked by literal key strings, which pins the names used in
 * the file as well as the values.
 */
#include "shell/Settings.h"

#include "engine/io/KeyValueStore.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    // A store of its own over the same file sees only what reached the disk.
    engine::KeyValueStore reopen() { return engine::KeyValueStore(m_dir.file("keyvalue.bin")); }

    // googletest builds a new fixture object for each test, so each test gets its own folder
    // object.
    engine::testing::TempDir m_dir;
};

} // namespace

TEST_F(SettingsTest, EmptyStoreGivesTheCallersDefaults) {
    struct Case {
        const char* key;
        bool defaultValue;
    };
    // The last two rows ask for one key with opposite defaults, so a default fixed per key inside
    // Settings would fail one of them.
    const Case kBools[] = {{Settings::kSoundOn, true},
                           {Settings::kMusicOn, true},
                           {Settings::kVibrateOn, true},
                           {Settings::kFirstUse, true},
                           {Settings::kFirstUse, false}};
    for (const Case& c : kBools) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Settings::getBool(c.key, c.defaultValue), c.defaultValue);
    }
    EXPECT_EQ(Settings::getInt(Settings::kCurLevel, 1), 1);
    EXPECT_EQ(Settings::getInt(Settings::kSkin, 0), 0);
    EXPECT_EQ(Settings::getString(Settings::kFirstInstallVersion), "");
    // Reading never stores the default.
    EXPECT_FALSE(reopen().hasKey(Settings::kSoundOn));
}

TEST_F(SettingsTest, EverySetReachesTheDiskAtOnce) {
    Settings::set(Settings::kSoundOn, false);
    EXPECT_FALSE(reopen().getBoolForKey("sound", true));
    Settings::set(Settings::kCurLevel, 7);
    EXPECT_EQ(reopen().getIntegerForKey("cur_level", 1), 7);
    Settings::set(Settings::kFirstInstallVersion, std::string("2.4.1"));
    EXPECT_EQ(reopen().getStringForKey("first_install_version"), "2.4.1");
}

TEST_F(SettingsTest, StringLiteralIsStoredAsText) {
    // A literal is a const char pointer, which C++ converts to bool in preference to std::string,
    // so an overload set without a match for it would store a flag instead of the text.
    Settings::set(Settings::kFirstInstallVersion, "1.0");
    EXPECT_EQ(Settings::getString(Settings::kFirstInstallVersion), "1.0");
    EXPECT_TRUE(Settings::getBool(Settings::kFirstInstallVersion, true));
}

TEST_F(SettingsTest, StoredKeyIsTheKeyStringNotTheConstantName) {
    Settings::set(Settings::kFirstUse, false);
    engine::KeyValueStore disk = reopen();
    EXPECT_TRUE(disk.hasKey("first"));
    EXPECT_FALSE(disk.hasKey("kFirstUse"));
}

TEST_F(SettingsTest, ClearAllDataBringsBackDefaultsAlsoOnDisk) {
    Settings::set(Settings::kMusicOn, false);
    Settings::set(Settings::kCurLevel, 12);
    // A key given as a plain string, to show that clearing reaches beyond the named constants.
    Settings::set("lang", 3);
    Settings::clearAllData();
    // The stored value was false, so true here can only be the default passed in.
    EXPECT_TRUE(Settings::getBool(Settings::kMusicOn, true));
    EXPECT_EQ(Settings::getInt(Settings::kCurLevel, 1), 1);
    engine::KeyValueStore disk = reopen();
    EXPECT_FALSE(disk.hasKey("music"));
    EXPECT_FALSE(disk.hasKey("cur_level"));
    EXPECT_FALSE(disk.hasKey("lang"));
}
