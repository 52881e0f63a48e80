// One writable folder for the whole binary: the game database is a process-wide singleton, so it is
// opened once, on a version-2 file made here, and each fixture empties its tables instead.

#include "TangramFixtures.h"

#include "engine/io/FileUtils.h"
#include "engine/testing/TempDir.h"
#include "framework/i18n/Localization.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramPuzzleStore.h"
#include "tangram/TangramResolver.h"
#include "tangram/TangramUserData.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace tangram_test {
namespace {

// Filled once in SetUp, before the first test runs. Afterwards tests read it through
// upgradeSnapshot(), so it does not depend on their order.
UpgradeSnapshot g_snapshot;

// Returns void because ASSERT_EQ returns from the function on failure without a value.
void writeVersion2Database(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // Picture 1 gets six small rows and a row in tangram_big, picture 2 gets two small rows and
    // none there. The upgrade test relies on these numbers: 6 + 2 = 8 solved, picture 1 finished,
    // two solved in picture 2.
    const char* sql =
        "CREATE TABLE records (date DATE PRIMARY KEY, record INTEGER DEFAULT 0);"
        "CREATE TABLE tangram_small (big_id INTEGER NOT NULL, sub_idx INTEGER NOT NULL, best_time INTEGER DEFAULT 0,"
        " finish_at INTEGER DEFAULT 0, finish_count INTEGER DEFAULT 0, hint_used INTEGER DEFAULT 0,"
        " PRIMARY KEY(big_id, sub_idx));"
        "CREATE TABLE tangram_big (big_id INTEGER NOT NULL, finish_at INTEGER DEFAULT 0, PRIMARY KEY(big_id));"
        "INSERT INTO tangram_small VALUES (1,0,5,100,1,0),(1,1,5,100,1,0),(1,2,5,100,1,0),(1,3,5,100,1,0),"
        " (1,4,5,100,1,0),(1,5,5,100,1,0),(2,0,5,100,1,0),(2,1,5,100,1,0);"
        "INSERT INTO tangram_big VALUES (1, 100);"
        "PRAGMA user_version = 2;";
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error != nullptr ? error : "");
    // sqlite3_free accepts null, so the success path needs no branch.
    sqlite3_free(error);
    sqlite3_close(db);
}

class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        TangramResolver::setGridDumpEnabled(false);
        m_dir = std::make_unique<engine::testing::TempDir>(true);
        engine::FileUtils::shared().addSearchPath(std::string(TESSERA_SOURCE_DIR) + "/resources", true);
        // The file has to exist before the store or the user data first touches the database,
        // otherwise there would be nothing to upgrade.
        writeVersion2Database(m_dir->file("game.db"));
        TangramPuzzleStore* store = TangramPuzzleStore::shared();
        store->resetForTesting();
        store->loadLocalPuzzles(nullptr);
        TangramUserData* data = TangramUserData::shared();
        // The values are copied out now because the fixtures clear the tables before their tests
        // run.
        g_snapshot.unlocked.assign(data->getUnlockedIds().begin(), data->getUnlockedIds().end());
        g_snapshot.finished.assign(data->getFinishedIds().begin(), data->getFinishedIds().end());
        g_snapshot.total = data->getTotalFinished();
        g_snapshot.picture2Count = data->getFinishedCount(store->getBigPuzzleById(2));
    }
    void TearDown() override { m_dir.reset(); }

private:
    std::unique_ptr<engine::testing::TempDir> m_dir;
};

// GoogleTest takes ownership of the environment. Registering it from a static initialiser puts it
// in place before the tests are run, with no call from main.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new Environment());

} // namespace

const UpgradeSnapshot& upgradeSnapshot() {
    return g_snapshot;
}

} // namespace tangram_test
