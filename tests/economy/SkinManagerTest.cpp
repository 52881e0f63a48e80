/*
 * Runs the skin manager against a small catalogue, checking unlocking by level, the viewed marks,
 * the stored choice and the Christmas window. The manager takes the catalogue from the resource
 * folder, earlier unlocks and views from the `skins` file, the chosen skin from Settings and the
 * level from LevelManager. Tests therefore prepare those sources first and then call shared() or
 * restart(), which builds the manager from them. Changes are written behind, so a test flushes
 * before it looks at the file or deletes it.
 */
#include "economy/SkinManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/WriteBehind.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include "classic/LevelManager.h"
#include "economy/detail/SkinManagerTesting.h"
#include "shell/Settings.h"
#include "shell/detail/SoundsTesting.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace {

// Skin 0 unlocks at once, 1 at level 5, 2 at level 7; 100 is the Christmas skin.
const char* kCatalogue = R"([
    {"id": 0, "config": {"name": "plain", "path": "res/skins/plain/"}},
    {"id": 1, "config": {"name": "five", "unlockLevel": "5"}},
    {"id": 2, "config": {"name": "seven", "unlockLevel": "7"}},
    {"id": 100, "config": {"name": "christmas", "unlockLevel": "1"}}
])";

struct Recorder final : SkinListener {
    std::vector<int> unlocked;
    void onSkinUnlocked(Skin* skin) override { unlocked.push_back(skin->getId()); }
};

// A resource folder of its own holding the catalogue, a fresh writable folder, the player level, the audio
// recorder; the manager is built on first use in each test.
class SkinManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldSearchPaths = engine::FileUtils::shared().getSearchPaths();
        // The search path has to point at the test's folder before a manager is built, or the test
        // catalogue would not be the one found.
        engine::FileUtils::shared().setSearchPaths({m_resources.path()});
        writeCatalogue(kCatalogue);
        setLevel(1);
        resetSkinManagerForTesting();
        resetSoundsForTesting();
        m_audio = engine::testing::AudioRecorder::install();
    }

    void TearDown() override {
        resetSkinManagerForTesting();
        resetSoundsForTesting();
        engine::AudioEngine::end();
        engine::FileUtils::shared().setSearchPaths(m_oldSearchPaths);
    }

    // A failed ASSERT_TRUE leaves only this helper; the calling test is marked as failed but
    // carries on.
    void writeCatalogue(const std::string& text) {
        ASSERT_TRUE(engine::FileUtils::shared().createDirectory(m_resources.file("config")));
        ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile(text, m_resources.file("config/skins.json")));
    }
    // The level sits in a singleton that outlives the test, which is why SetUp puts it back to 1.
    static void setLevel(int level) { LevelManager::shared()->curLevel = level; }

    // A restart: the manager reads catalogue, file and setting again.
    static SkinManager* restart() {
        resetSkinManagerForTesting();
        return SkinManager::shared();
    }

    nlohmann::json stateFile() const {
        (void)engine::WriteBehind::flushAll();
        const engine::Data bytes = engine::FileUtils::shared().getDataFromFile(m_writable.file("skins"));
        // Parsing does not throw: a damaged file gives a discarded value, which then fails the
        // comparison in the test.
        return nlohmann::json::from_msgpack(bytes.getBytes(), bytes.getBytes() + bytes.getSize(), true, false);
    }
    // For use before the manager is built, since that is when the file is read.
    void writeStateFile(const nlohmann::json& doc) const {
        const std::vector<uint8_t> bytes = nlohmann::json::to_msgpack(doc);
        ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile(std::string(bytes.begin(), bytes.end()),
                                                                  m_writable.file("skins")));
    }

    static std::vector<int> ids(const SkinManager* m) {
        std::vector<int> out;
        for (const Skin* s : m->getSkins().raw()) {
            out.push_back(s->getId());
        }
        return out;
    }
    static std::set<int> unlockedIds(const SkinManager* m) {
        std::set<int> out;
        for (const Skin* s : m->getSkins().raw()) {
            if (!m->isLocked(s)) {
                out.insert(s->getId());
            }
        }
        return out;
    }

    engine::testing::TempDir m_writable;
    engine::testing::TempDir m_resources{false};
    std::shared_ptr<engine::testing::AudioRecorder> m_audio;
    std::vector<std::string> m_oldSearchPaths;
};

} // namespace

TEST_F(SkinManagerTest, CatalogueForms) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<int> ids;
    };
    // An entry needs a config object to become a skin, while its id may be absent or of the wrong
    // kind and then reads as 0. In the last case 5, the entry with id 6 and the one with id 8 all
    // drop out, leaving {0}.
    const Case kCases[] = {
        {"array in file order", R"([{"id": 3, "config": {}}, {"id": 0, "config": {}}])", {3, 0}},
        {"object in key order", R"({"b": {"id": 2, "config": {}}, "a": {"id": 0, "config": {}}})", {0, 2}},
        {"missing id is 0", R"([{"config": {"name": "x"}}, {"id": 4, "config": {}}])", {0, 4}},
        {"id of another kind stays 0", R"([{"id": "7", "config": {}}])", {0}},
        {"entries without a config object are skipped",
         R"([{"id": 0, "config": {}}, 5, {"id": 6}, {"id": 8, "config": "x"}])",
         {0}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        writeCatalogue(c.text);
        engine::testing::LogCapture quiet;
        EXPECT_EQ(ids(restart()), c.ids);
    }
}

TEST_F(SkinManagerTest, UnparsableCatalogueGivesAnEmptyBuiltInSkin) {
    writeCatalogue("[{\"id\": 0,");
    engine::testing::LogCapture log;
    SkinManager* m = restart();
    EXPECT_TRUE(log.contains("Fail to parse: config/skins.json"));
    EXPECT_TRUE(m->getSkins().empty());
    // Even with no skins at all the active skin is a real object, so callers can use it without a
    // null check; it is not part of getSkins().
    ASSERT_NE(m->getActiveSkin(), nullptr);
    EXPECT_EQ(m->getActiveSkin()->getId(), 0);
    EXPECT_EQ(m->getActiveSkin()->getString("name"), "");
    EXPECT_FALSE(m->hasUnviewedSkins());
}

TEST_F(SkinManagerTest, CatalogueWithoutSkinZeroFallsBackToItsFirstSkin) {
    writeCatalogue(R"([{"id": 3, "config": {"name": "three"}}, {"id": 4, "config": {"unlockLevel": "9"}}])");
    engine::testing::LogCapture log;
    SkinManager* m = restart();
    EXPECT_TRUE(log.contains("has no skin 0"));
    EXPECT_EQ(m->getActiveSkin()->getId(), 3);
    EXPECT_EQ(m->getSkinById(4)->getId(), 4);
    // An unknown id gives the default skin, here 3 as the first in the catalogue, and not null.
    EXPECT_EQ(m->getSkinById(77)->getId(), 3);
    EXPECT_FALSE(m->isLocked(m->getDefaultSkin()));
}

TEST_F(SkinManagerTest, FirstStartUnlocksLevelOneSkinsAndWritesTheState) {
    SkinManager* m = SkinManager::shared();
    EXPECT_EQ(unlockedIds(m), (std::set<int>{0, 100}));
    EXPECT_EQ(m->getActiveSkin()->getId(), 0);
    EXPECT_TRUE(m->isViewed(m->getSkinById(0)));
    // Skin 0 counts as viewed because the start activated it, whereas 100 was only unlocked by its
    // level of 1.
    EXPECT_EQ(stateFile(), (nlohmann::json{{"unLock", {0, 100}}, {"view", {0}}}));
    // The Christmas skin unlocked without being seen.
    EXPECT_TRUE(m->hasUnviewedSkins());
}

TEST_F(SkinManagerTest, CheckNewSkinUnlocksOneAtATimeInCatalogueOrder) {
    SkinManager* m = SkinManager::shared();
    Recorder listener;
    m->listeners.push_back(&listener);
    setLevel(7);
    Skin* first = m->checkNewSkin();
    // Level 7 is enough for skins 1 and 2, yet one call unlocks only the first. checkNewSkins()
    // then takes the rest, and a further checkNewSkin() returns null.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getId(), 1);
    EXPECT_TRUE(m->getSkinById(2)->isLocked());
    m->checkNewSkins();
    EXPECT_EQ(listener.unlocked, (std::vector<int>{1, 2}));
    EXPECT_EQ(m->checkNewSkin(), nullptr);
    // Ids are stored in ascending order, not in the order of unlocking: 100 was there before 1 and
    // 2.
    EXPECT_EQ(stateFile()["unLock"], (nlohmann::json{0, 1, 2, 100}));
    // The manager keeps a raw pointer and lives on until TearDown, so the local listener has to be
    // taken out before it goes out of scope.
    m->listeners.clear();
}

TEST_F(SkinManagerTest, UnviewedUntilActivatedOnce) {
    SkinManager* m = SkinManager::shared();
    // Skin 100 starts out unlocked and unviewed. Activating it once clears that mark, so the later
    // checks depend on skin 1 alone.
    m->setActive(m->getChristmasSkin());
    m->setDefaultSkin();
    EXPECT_FALSE(m->hasUnviewedSkins());
    setLevel(5);
    m->checkNewSkin();
    EXPECT_TRUE(m->hasUnviewedSkins());
    m->setDefaultSkin();
    EXPECT_TRUE(m->hasUnviewedSkins());
    m->setActive(m->getSkinById(1));
    EXPECT_FALSE(m->hasUnviewedSkins());
}

TEST_F(SkinManagerTest, UnlockedIdsOutsideTheCatalogueRaiseNoRedDot) {
    // 42 is unlocked and not viewed but has no catalogue entry, so the player could never open it
    // to clear the mark.
    writeStateFile({{"unLock", {0, 42, 100}}, {"view", {0, 100}}});
    EXPECT_FALSE(SkinManager::shared()->hasUnviewedSkins());
}

TEST_F(SkinManagerTest, StoredChoiceIsActivatedAtStartOrTheDefaultWhenGone) {
    struct Case {
        const char* name;
        int stored;
        int active;
    };
    const Case kCases[] = {{"in the catalogue", 100, 100}, {"no longer in the catalogue", 9, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Settings::set(Settings::kSkin, c.stored);
        SkinManager* m = restart();
        EXPECT_EQ(m->getActiveSkin()->getId(), c.active);
        // Moves the active skin without touching the stored choice; otherwise restoreSkin() could
        // not bring back 100 in the first case.
        m->setDefaultSkin();
        m->restoreSkin();
        EXPECT_EQ(m->getActiveSkin()->getId(), c.active);
    }
}

TEST_F(SkinManagerTest, ChoiceAndStateSurviveARestart) {
    SkinManager* m = SkinManager::shared();
    setLevel(5);
    m->checkNewSkins();
    m->setPermanent(m->getSkinById(1));
    EXPECT_EQ(Settings::getInt(Settings::kSkin, 0), 1);
    // Level 1 alone would unlock only 0 and 100, so finding skin 1 unlocked after the restart
    // shows that it came from the file.
    setLevel(1); // a lower level does not lock a skin again
    m = restart();
    EXPECT_EQ(m->getActiveSkin()->getId(), 1);
    EXPECT_EQ(unlockedIds(m), (std::set<int>{0, 1, 100}));
    EXPECT_TRUE(m->isViewed(m->getSkinById(1)));
}

TEST_F(SkinManagerTest, DamagedStateFileCountsAsEmpty) {
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile("\xc1garbage", m_writable.file("skins")));
    setLevel(5);
    engine::testing::LogCapture quiet;
    SkinManager* m = restart();
    // Unlocks are worked out again from level 5, but the viewed marks cannot be: only skin 0 has
    // one, from being activated at the start.
    EXPECT_EQ(unlockedIds(m), (std::set<int>{0, 1, 100}));
    EXPECT_FALSE(m->isViewed(m->getSkinById(1)));
    EXPECT_EQ(stateFile(), (nlohmann::json{{"unLock", {0, 1, 100}}, {"view", {0}}}));
}

TEST_F(SkinManagerTest, ActivatingTheActiveSkinChangesNothing) {
    SkinManager* m = SkinManager::shared();
    (void)engine::WriteBehind::flushAll();
    // The write from the first start is flushed before the removal so that it cannot recreate the
    // file. The second flush would bring out any write made by setActive(), so a missing file
    // means none was requested.
    ASSERT_TRUE(engine::FileUtils::shared().removeFile(m_writable.file("skins")));
    m->setActive(m->getActiveSkin());
    (void)engine::WriteBehind::flushAll();
    EXPECT_FALSE(engine::FileUtils::shared().isFileExist(m_writable.file("skins")));
    EXPECT_TRUE(m_audio->events().empty());
}

TEST_F(SkinManagerTest, ClearDataForgetsUnlocksAndReactivatesTheChoice) {
    SkinManager* m = SkinManager::shared();
    setLevel(7);
    m->checkNewSkins();
    m->setPermanent(m->getSkinById(2));
    setLevel(5);
    Skin* before = m->getActiveSkin();
    m->clearData();
    // Skin 2 needs level 7 and is locked again at level 5, yet it stays active below because the
    // stored choice is kept and activated without regard to the lock.
    EXPECT_EQ(unlockedIds(m), (std::set<int>{0, 1, 100}));
    // The choice stays; the re-read catalogue has new objects.
    EXPECT_EQ(m->getActiveSkin()->getId(), 2);
    EXPECT_NE(m->getActiveSkin(), before);
    EXPECT_FALSE(m->isViewed(m->getSkinById(1)));
}

TEST_F(SkinManagerTest, ChristmasWindowFollowsTheLocalDate) {
    struct Case {
        const char* name;
        const char* zone;
        int year, month, day, hour;
        bool inside;
    };
    // The window runs from 26 November to 25 January with both days included, across the turn of
    // the year.
    const Case kCases[] = {
        {"25 November", "UTC", 2024, 11, 25, 23, false},
        {"26 November", "UTC", 2024, 11, 26, 0, true},
        {"New Year's Eve", "UTC", 2024, 12, 31, 23, true},
        {"New Year's Day", "UTC", 2025, 1, 1, 0, true},
        {"25 January", "UTC", 2025, 1, 25, 23, true},
        {"26 January", "UTC", 2025, 1, 26, 0, false},
        {"summer", "UTC", 2025, 7, 1, 12, false},
        // 25 January 20:00 in UTC is already the 26th in Tokyo.
        {"local date, not UTC", "Asia/Tokyo", 2025, 1, 25, 20, false},
    };
    SkinManager* m = SkinManager::shared();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The date is turned into an instant in UTC and only then read in the case's zone. For the
        // last case 20:00 on the 25th becomes 05:00 on the 26th, nine hours ahead in Tokyo, which
        // is outside.
        engine::timezone::set("UTC");
        std::tm tm{};
        // std::tm counts years from 1900 and months from 0, so December 2024 is stored as 124 and
        // 11.
        tm.tm_year = c.year - 1900;
        tm.tm_mon = c.month - 1;
        tm.tm_mday = c.day;
        tm.tm_hour = c.hour;
        // fromLocal() gives seconds and the wall clock takes milliseconds, hence the factor of
        // 1000.
        engine::wallclock::setForTesting(static_cast<int64_t>(engine::timezone::fromLocal(tm)) * 1000);
        engine::timezone::set(c.zone);
        EXPECT_EQ(m->isChristmasActive(), c.inside);
    }
    // This fixture's TearDown restores neither clock nor zone, so the test has to, or later tests
    // would run in the last case's time.
    engine::wallclock::setForTesting(std::nullopt);
    engine::timezone::set("UTC");
}

TEST_F(SkinManagerTest, ChristmasSkinIsTheDefaultWhenTheCatalogueHasNone) {
    writeCatalogue(R"([{"id": 0, "config": {}}])");
    SkinManager* m = restart();
    EXPECT_EQ(m->getChristmasSkin(), m->getDefaultSkin());
    m->setActive(m->getChristmasSkin());
    // The fallback skin is active here, and it is what getChristmasSkin() returns, yet it must not
    // pass for the Christmas skin.
    EXPECT_FALSE(m->isChristmasSkin());
}
