// The game's stores started on each damaged file a crash, a kill or a bad disk can leave: the store
// starts from its defaults with a log line, the damaged file is set aside or ignored, the other stores
// lose nothing, and the next save writes a good file.
#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/TaskPool.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include "services/db/DbHelper.h"

#include "analytics/ExperimentDB.h"
#include "analytics/UserPropertyDB.h"
#include "classic/FillData.h"
#include "classic/LevelManager.h"
#include "classic/StateManager.h"
#include "economy/CoinManager.h"
#include "economy/DailyCheckInManagerBase.h"
#include "economy/DailyTaskManager.h"
#include "economy/SkinManager.h"
#include "economy/Task.h"
#include "economy/detail/SkinManagerTesting.h"
#include "shell/detail/SoundsTesting.h"
#include "social/AccountStore.h"
#include "social/detail/AccountStoreTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// 1710331200 seconds are whole days of 86400 plus 43200, so this is 12:00 UTC, twelve hours from
// either change of day.
constexpr int64_t kNoonMs = 1710331200000;

// Derives from the manager to reach its record, which the store table needs to read back a claim.
class CheckIn final : public tessera::DailyCheckInManagerBase {
public:
    ~CheckIn() = default;
    [[nodiscard]] int latestDay() const {
        int latest = 0;
        // Unclaimed days count as 0, so with days 1 and 2 claimed and 3 open the answer is 2, and
        // with no claim it is 0. The keys are text, so they are compared as numbers: as text "10"
        // would sort before "2".
        for (const auto& [day, claimed] : m_record.common) {
            latest = std::max(latest, claimed ? std::stoi(day) : 0);
        }
        return latest;
    }
};

// The first task of kind 1, the one whose progress onGotScore moves here. The callers use the
// result without a null check, so the task list must hold such a task.
Task* scoreTask() {
    for (Task* task : DailyTaskManager::shared()->getTasks()) {
        if (task->data.kind == 1) {
            return task;
        }
    }
    return nullptr;
}

/// One store: its file, what a start reads back, and one save of a value. A start after damage must read
/// `fresh`, the value of a new player. Each database is followed by a store of another kind, whose file is
/// its "another store's file" damage.
struct Store {
    const char* file;
    int fresh;
    // Must drop what the process still holds in memory before it reads; otherwise a start after
    // damage would answer the old value and never touch the file.
    std::function<int()> start;
    std::function<void(int)> save;
    /// An empty file is a new, valid store of its kind: nothing to notice.
    bool emptyIsNew = false;
};

// Only the first entry uses `dir`; the others name their file alone and rely on the current
// writable folder. Building the table runs none of the lambdas, so it may be built just to count
// its entries.
std::vector<Store> stores(const std::string& dir) {
    return {
        {"keyvalue.bin", 0, [dir] { return engine::KeyValueStore(dir + "keyvalue.bin").getIntegerForKey("n"); },
         [dir](int v) {
             // A new object for each save and each start, so the value can only travel through the
             // file.
             engine::KeyValueStore store(dir + "keyvalue.bin");
             store.setIntegerForKey("n", v);
             (void)store.flush();
         }},
        {"data", 50,
         [] {
             // A new player owns 50 coins, so here the default differs from 0 and a start that
             // merely answered zero would fail.
             CoinManager::resetForTesting();
             return CoinManager::shared()->getCount(kCoins);
         },
         [](int v) { CoinManager::shared()->setInt("coins", v); }},
        {"abtesting.db", 0, [] { return ExperimentDB().queryPrefs("cacheEnd"); },
         [](int v) { ExperimentDB().updatePrefs("cacheEnd", v); }, true},
        {"skins", 0,
         [] {
             // A skin is only locked or unlocked, so this store knows just 0 and 1: saving 1 and
             // saving 2 both leave it at 1.
             resetSkinManagerForTesting();
             SkinManager* skins = SkinManager::shared();
             return skins->isLocked(skins->getSkinById(1)) ? 0 : 1;
         },
         [](int v) {
             if (v != 0) {
                 SkinManager::shared()->unlockSkin(SkinManager::shared()->getSkinById(1));
             }
         }},
        {"dailyTask", 0,
         [] {
             // The matching save adds a difference, not a total: with progress 1, saving 2 reports
             // a score of 1. The manager must therefore have been started before a save.
             DailyTaskManager::resetForTesting();
             return scoreTask()->progress;
         },
         [](int v) { DailyTaskManager::shared()->onGotScore(v - scoreTask()->progress); }},
        {"properties.db", 0, [] { return tessera::UserPropertyDB().getIntValue("n"); },
         [](int v) { tessera::UserPropertyDB().setIntValue("n", v); }, true},
        {"dailyCheckInRecord", 0,
         [] {
             CheckIn checkIn;
             checkIn.loadRecords();
             return checkIn.latestDay();
         },
         [](int v) { CheckIn().claimRewards(v, CheckIn::kCommon); }},
        {"state", 0,
         [] {
             StateManager::shared()->loadData();
             return StateManager::shared()->getSavedData().curScore;
         },
         [](int v) {
             StateManager::shared()->saveGameState(FillData(), {}, 1, v);
             // The save is finished on the IO queue. Without this wait the next start, or the
             // damage done to the file, could come before the write.
             engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
         }},
        {"game.db", 0,
         [] {
             DbHelper db;
             db.open("game.db");
             // Each save adds a row of its own, "d1" with 1 and then "d2" with 2, so the maximum
             // is the latest value saved. An empty table has no maximum and must read as 0.
             return db.queryInt("SELECT MAX(record) FROM records");
         },
         [](int v) {
             DbHelper db;
             db.open("game.db");
             (void)db.execSql("INSERT INTO records (date, record) VALUES (?, ?)", "d" + std::to_string(v), v);
         },
         true},
        {"guid", 0,
         [] {
             // A start: the record is blank until the file is read.
             setAccountRecordForTesting(AccountInfo{});
             AccountStore::shared()->loadData();
             return AccountStore::shared()->getAccountId();
         },
         [](int v) {
             AccountInfo info;
             info.id = v;
             info.token = "t" + std::to_string(v);
             setAccountRecordForTesting(info);
             AccountStore::shared()->saveData();
         }},
    };
}

// A file that is missing or cannot be opened reads as an empty string, not as an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class DamagedFileTest : public ::testing::Test {
protected:
    // The fixed clock and time zone keep the day from changing between a save and the start that
    // reads it, which the daily stores would notice.
    void SetUp() override {
        engine::timezone::set("UTC");
        engine::wallclock::setForTesting(kNoonMs);
        m_oldSearchPaths = engine::FileUtils::shared().getSearchPaths();
        engine::FileUtils::shared().setSearchPaths({m_resources.path()});
        ASSERT_TRUE(engine::FileUtils::shared().createDirectory(m_resources.file("config")));
        // Skin 1 asks for level 50 while the level is set to 1 below, so it stays locked until the
        // skins store's save unlocks it.
        ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile(
            R"([{"id": 0, "config": {"name": "plain"}}, {"id": 1, "config": {"unlockLevel": "50"}}])",
            m_resources.file("config/skins.json")));
        LevelManager::shared()->curLevel = 1;
        resetSoundsForTesting();
        m_audio = engine::testing::AudioRecorder::install();
    }
    // The managers outlive a test, so their state is dropped here, and the search paths stop
    // naming the temporary resources before that folder goes.
    void TearDown() override {
        CoinManager::resetForTesting();
        DailyTaskManager::resetForTesting();
        resetSkinManagerForTesting();
        resetSoundsForTesting();
        engine::FileUtils::shared().setSearchPaths(m_oldSearchPaths);
        engine::wallclock::setForTesting(std::nullopt);
    }

    engine::testing::TempDir m_resources{false};
    std::vector<std::string> m_oldSearchPaths;
    std::shared_ptr<engine::testing::AudioRecorder> m_audio;
};

// Runs each damage against each store in a new folder: fill all stores, damage one file, start
// that store, check the others, save again. Six damages on ten stores make 60 rounds, or 50 for
// the superuser.
TEST_F(DamagedFileTest, EveryStoreStartsOnEveryDamage) {
    enum class Damage { Empty, Half, Random, OtherStore, Directory, Unreadable };
    const std::pair<Damage, const char*> kDamages[] = {
        {Damage::Empty, "empty"},           {Damage::Half, "truncated at half"},
        {Damage::Random, "random bytes"},   {Damage::OtherStore, "another store's file"},
        {Damage::Directory, "a directory"}, {Damage::Unreadable, "no read permission"},
    };
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(63);
    for (const auto& [damage, damageName] : kDamages) {
        if (damage == Damage::Unreadable && ::geteuid() == 0) {
            // Permissions do not bind the superuser: the file stays readable and the case proves nothing.
            continue;
        }
        for (size_t target = 0; target < stores("").size(); ++target) {
            engine::testing::TempDir dir;
            const std::vector<Store> all = stores(dir.path());
            const Store& store = all[target];
            SCOPED_TRACE(std::string(store.file) + ", " + damageName);
            engine::testing::LogCapture log;

            // Every store holds a good file first; the others must still read it afterwards.
            for (const Store& s : all) {
                (void)s.start();
                s.save(1);
                ASSERT_EQ(s.start(), 1) << s.file;
            }
            const std::string path = dir.file(store.file);
            const std::string good = readFile(path);
            // Guards the table itself: with a wrong file name the damage would hit nothing and the
            // round would prove nothing.
            ASSERT_FALSE(good.empty());
            switch (damage) {
            case Damage::Empty:
                writeFile(path, "");
                break;
            case Damage::Half:
                // The division rounds down: of 101 bytes the first 50 stay.
                writeFile(path, good.substr(0, good.size() / 2));
                break;
            case Damage::Random: {
                std::string bytes(64, '\0');
                for (char& c : bytes) {
                    c = static_cast<char>(random());
                }
                writeFile(path, bytes);
                break;
            }
            case Damage::OtherStore:
                // The last store wraps around to the first: (9 + 1) % 10 is 0, so "guid" receives
                // the content of "keyvalue.bin".
                writeFile(path, readFile(dir.file(all[(target + 1) % all.size()].file)));
                break;
            case Damage::Directory:
                std::filesystem::remove(path);
                // The entry inside keeps the directory from being empty, so a plain remove cannot
                // clear it out of the way.
                std::filesystem::create_directories(path + "/inside");
                break;
            case Damage::Unreadable:
                std::filesystem::permissions(path, std::filesystem::perms::none);
                break;
            }
            // Drops the lines logged while the good files were made, so those counted below come
            // from the damaged start alone.
            log.clear();
            const int started = store.start();
            // Some damage still decodes as a record of the right kind (another store's map): then the
            // store reads what it can, never more than the good value.
            EXPECT_TRUE(started == store.fresh || (damage == Damage::OtherStore && started <= 1)) << started;
            const bool quiet = damage == Damage::OtherStore || (damage == Damage::Empty && store.emptyIsNew);
            EXPECT_GE(log.lines().size(), quiet ? 0u : 1u) << "the damage went unnoticed";
            for (size_t other = 0; other < all.size(); ++other) {
                if (other != target) {
                    EXPECT_EQ(all[other].start(), 1) << all[other].file << " lost its content";
                }
            }
            // Saves 2 and not 1, so the good value from before the damage cannot pass for the new
            // one.
            store.save(2);
            EXPECT_EQ(store.start(), store.file == std::string("skins") ? 1 : 2) << "the next save did not stick";
            // Gives the owner access again to whatever now stands at the path, as the unreadable
            // case took it away.
            std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        }
    }
}

} // namespace
