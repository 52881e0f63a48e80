/*
 * Checks how solved puzzles, unlocks and downloaded progress reach the database and the counts
 * held in memory. Progress goes in through setFinished on a small puzzle, unlockBigPuzzle or
 * updateData, and comes back through the getters of the user data and through direct SQL, so a
 * difference between the two shows. The database, the user data, the settings and the catalogue
 * are shared by the whole process, which is why the fixture resets tables, memory and the
 * first-game flag around a test. Indexes of pictures and puzzles start at 0 while big_id starts at
 * 1, so picture(0) is big_id 1.
 */
#include "TangramFixtures.h"

#include "services/db/DbHelper.h"
#include "shell/Settings.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramPuzzleStore.h"
#include "tangram/TangramUserData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

/// The packaged catalogue with every picture loaded, empty tables, no tangram game started.
class TangramUserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        DbHelper::shared()->clearData();
        // Clearing the tables leaves the counts in memory, so both have to be reset, the tables
        // first.
        m_data->clearData();
        Settings::set(Settings::kFirstTangram, true);
        // sub() goes through getData() without a check, so the pictures are loaded before a test
        // asks for a puzzle.
        for (const auto& big : m_store->getBigPuzzles()) {
            big->loadData(nullptr);
        }
    }
    void TearDown() override {
        DbHelper::shared()->clearData();
        m_data->clearData();
        Settings::set(Settings::kFirstTangram, true);
    }

    TangramBigPuzzle* picture(size_t index) { return m_store->getBigPuzzles()[index].get(); }
    TangramPuzzleData* sub(size_t pictureIndex, size_t subIndex) {
        return picture(pictureIndex)->getData()->getSubPuzzles()[subIndex].get();
    }
    int rows(const std::string& table) { return DbHelper::shared()->queryInt("SELECT COUNT(1) FROM " + table); }

    TangramPuzzleStore* m_store = TangramPuzzleStore::shared();
    TangramUserData* m_data = TangramUserData::shared();
};

TEST_F(TangramUserDataTest, UpgradedVersion2DatabaseKeepsProgressAndUnlocks) {
    const tangram_test::UpgradeSnapshot& s = tangram_test::upgradeSnapshot();
    // Picture 2 has no row in tangram_big, yet its two solved puzzles are enough for it to count
    // as unlocked after the upgrade.
    EXPECT_EQ(s.unlocked, (std::vector<int>{1, 2}));
    EXPECT_EQ(s.finished, (std::vector<int>{1}));
    EXPECT_EQ(s.total, 8);
    EXPECT_EQ(s.picture2Count, 2);
}

TEST_F(TangramUserDataTest, FinishingInOrderCountsAndFinishesThePicture) {
    for (size_t i = 0; i < 5; ++i) {
        sub(0, i)->setFinished(10 + static_cast<int>(i), 1);
    }
    EXPECT_EQ(m_data->getFinishedCount(picture(0)), 5);
    EXPECT_TRUE(sub(0, 4)->isFinished());
    EXPECT_FALSE(sub(0, 5)->isFinished());
    EXPECT_FALSE(picture(0)->isFinished());
    // Five of six solved: the picture gets its row in tangram_big with the sixth puzzle and not
    // earlier.
    EXPECT_EQ(rows("tangram_big"), 0);

    sub(0, 5)->setFinished(20, 0);
    EXPECT_TRUE(picture(0)->isFinished());
    EXPECT_EQ(rows("tangram_small"), 6);
    EXPECT_EQ(DbHelper::shared()->queryInt("SELECT COUNT(1) FROM tangram_big WHERE big_id = 1 AND finish_at > 0"), 1);
    EXPECT_EQ(m_data->getTotalFinished(), 6);
    EXPECT_FALSE(picture(1)->isLocked());
    // Finishing picture 0 opens picture 1, so the next locked one is picture 2.
    EXPECT_EQ(m_data->getNextLockedBigPuzzle(), picture(2));

    // What the tables hold survives a reload.
    m_data->clearData();
    EXPECT_TRUE(picture(0)->isFinished());
    EXPECT_EQ(m_data->getTotalFinished(), 6);
}

TEST_F(TangramUserDataTest, ReplayWritesNothingAndKeepsTheFirstTime) {
    sub(0, 0)->setFinished(42, 0);
    // The replay is faster, 7 against 42, and still leaves the stored time alone.
    sub(0, 0)->setFinished(7, 3);
    EXPECT_EQ(rows("tangram_small"), 1);
    EXPECT_EQ(DbHelper::shared()->queryInt("SELECT best_time FROM tangram_small WHERE big_id = 1 AND sub_idx = 0"), 42);
    EXPECT_EQ(m_data->getFinishedCount(picture(0)), 1);
}

TEST_F(TangramUserDataTest, IgnoredInsertIsNotCounted) {
    // A row already in the table (an earlier session) that the in-memory count has not seen.
    EXPECT_EQ(m_data->getFinishedCount(picture(1)), 0);
    ASSERT_TRUE(DbHelper::shared()->execSql(
        "INSERT INTO tangram_small (big_id, sub_idx, best_time, finish_at, finish_count) VALUES (2, 3, 5, 5, 1)"));
    // The key (2, 3) is taken, so the insert adds no row. The count must follow rows really added
    // and stays at 0.
    sub(1, 3)->setFinished(9, 0);
    EXPECT_EQ(m_data->getFinishedCount(picture(1)), 0);
    EXPECT_EQ(m_data->getTotalFinished(), 0);
}

TEST_F(TangramUserDataTest, PuzzleOutsideAPictureIsFinishedAndNeverWritten) {
    // A puzzle built from art belongs to no picture, so there is no key under which a row could be
    // stored.
    auto loose = tangram_test::puzzleFromArt({"ab"});
    EXPECT_TRUE(loose->isFinished());
    loose->setFinished(5, 0);
    EXPECT_EQ(rows("tangram_small"), 0);
}

TEST_F(TangramUserDataTest, UnlockRecordsOnlyANewRow) {
    for (size_t i = 0; i < 6; ++i) {
        sub(0, i)->setFinished(1, 0);
    }
    m_data->unlockBigPuzzle(picture(0));  // row exists since it was finished
    m_data->unlockBigPuzzle(picture(2));
    // Finishing created this row with unlocked at 0, and the later unlock does not change it.
    EXPECT_EQ(DbHelper::shared()->queryInt("SELECT unlocked FROM tangram_big WHERE big_id = 1"), 0);
    EXPECT_EQ(DbHelper::shared()->queryInt("SELECT unlocked FROM tangram_big WHERE big_id = 3"), 1);
    // Id 2 is absent although picture 1 is open by now: it opened through progress, without an
    // unlock being recorded.
    EXPECT_EQ(m_data->getUnlockedIds(), (std::set<int>{1, 3}));
    // Keys do not open a picture whose predecessor is unfinished.
    EXPECT_TRUE(picture(2)->isLocked());
}

TEST_F(TangramUserDataTest, SyncValueFollowsTheFirstTangramGame) {
    // While the first-game flag is still set there is nothing to upload, and the value is null
    // instead of an empty record.
    EXPECT_TRUE(m_data->getSavedDataByJson().is_null());
    Settings::set(Settings::kFirstTangram, false);
    for (size_t i = 0; i < 3; ++i) {
        sub(0, i)->setFinished(1, 0);
    }
    // Puzzles 0 to 2 are solved, so maxCurrentSubIndex is 3: the number solved, which is also the
    // index of the next one.
    EXPECT_EQ(m_data->getSavedDataByJson(),
              (json{{"finishedBigIds", json::array()}, {"currentBigId", 1}, {"maxCurrentSubIndex", 3}}));
    for (size_t i = 3; i < 6; ++i) {
        sub(0, i)->setFinished(1, 0);
    }
    sub(1, 0)->setFinished(1, 0);
    EXPECT_EQ(m_data->getSavedDataByJson(),
              (json{{"finishedBigIds", {1}}, {"currentBigId", 2}, {"maxCurrentSubIndex", 1}}));
}

TEST_F(TangramUserDataTest, DownloadOnAFreshInstallRestoresProgress) {
    m_data->updateData(json{{"finishedBigIds", {1}}, {"currentBigId", 2}, {"maxCurrentSubIndex", 2}});
    // The default is true, so a flag that was not written fails the check too.
    EXPECT_FALSE(Settings::getBool(Settings::kFirstTangram, true));
    EXPECT_TRUE(picture(0)->isFinished());
    EXPECT_EQ(m_data->getFinishedCount(picture(1)), 2);
    EXPECT_TRUE(sub(1, 1)->isFinished());
    EXPECT_FALSE(sub(1, 2)->isFinished());
    // The finished picture is expanded into its six rows and the current one adds two, which makes
    // 8.
    EXPECT_EQ(rows("tangram_small"), 8);
    EXPECT_EQ(m_data->getTotalFinished(), 8);
}

TEST_F(TangramUserDataTest, DownloadKeepsLocalProgressAndItsCounts) {
    // Locally four puzzles of the first picture are done; the server knows two.
    for (size_t i = 0; i < 4; ++i) {
        sub(0, i)->setFinished(60, 0);
    }
    m_data->updateData(json{{"finishedBigIds", json::array()}, {"currentBigId", 1}, {"maxCurrentSubIndex", 2}});
    EXPECT_EQ(m_data->getFinishedCount(picture(0)), 4);
    EXPECT_EQ(m_data->getTotalFinished(), 4);
    // Index 1 lies within the two puzzles the server reports, so this shows that a local time is
    // not overwritten.
    EXPECT_EQ(DbHelper::shared()->queryInt("SELECT best_time FROM tangram_small WHERE big_id = 1 AND sub_idx = 1"), 60);

    // The server is ahead: the missing rows are added, the local ones stay, the count is the table's.
    m_data->updateData(json{{"currentBigId", 1}, {"maxCurrentSubIndex", 5}});
    // Four local rows and five from the server overlap in four, so one row is added and the count
    // is 5, not 9.
    EXPECT_EQ(m_data->getFinishedCount(picture(0)), 5);
    EXPECT_EQ(m_data->getTotalFinished(), 5);
}

TEST_F(TangramUserDataTest, MalformedDownloadsAreReadAsFarAsTheyGo) {
    // Covers a wrong top-level type, a list that is a string, an unknown id beside a non-number,
    // an id given as text, a missing index and a negative one.
    const json kValues[] = {
        json(nullptr),
        json::array(),
        json{{"finishedBigIds", "1"}},
        json{{"finishedBigIds", {99, "x"}}},
        json{{"currentBigId", "2"}, {"maxCurrentSubIndex", 3}},
        json{{"currentBigId", 2}},
        json{{"currentBigId", 1}, {"maxCurrentSubIndex", -4}},
    };
    // Nothing is cleared between the values, so a row written for one of them still shows in the
    // totals after the loop. An exception would fail the test as well.
    for (const json& value : kValues) {
        SCOPED_TRACE(value.dump());
        m_data->updateData(value);
    }
    EXPECT_EQ(rows("tangram_small"), 0);
    EXPECT_EQ(m_data->getTotalFinished(), 0);
}

} // namespace
