// Stored values are outside input: the game launched on a folder whose settings and stores hold -1,
// INT_MIN, INT_MAX or a value of the wrong kind starts, opens every screen and each dialog that reads those
// values, and stays playable. Each launch is a child process; a crash or a sanitizer report fails its case.
#include "engine/io/FileUtils.h"
#include "engine/testing/TempDir.h"

#include "framework/scene/DialogBase.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/scene/SceneStack.h"
#include "services/crypto/Xxtea.h"
#include "services/db/DbHelper.h"
#include "services/feedback/RateDialog.h"

#include "classic/ContinueDialog.h"
#include "classic/DoneDialog.h"
#include "classic/Drawer.h"
#include "classic/GameScene.h"
#include "classic/RecordsDialog.h"
#include "economy/CoinManager.h"
#include "economy/DailyGiftDialog.h"
#include "economy/DailyTaskDialog.h"
#include "economy/MorePropDialog.h"
#include "economy/PiggyBankDialog.h"
#include "economy/ShopDialog.h"
#include "economy/SkinListDialog.h"
#include "shell/BackConfirmDialog.h"
#include "shell/ChristmasDialog.h"
#include "shell/FacebookLikeDialog.h"
#include "shell/HomeScene.h"
#include "shell/Settings.h"
#include "shell/launch/LaunchFixture.h"
#include "social/AccountStore.h"
#include "social/LeaderboardDialog.h"
#include "social/LoginGuideDialog.h"
#include "social/detail/AccountStoreTesting.h"
#include "tangram/BigPictureDoneDialog.h"
#include "tangram/BigPuzzleScene.h"
#include "tangram/ChallengeMenuDialog.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramGameScene.h"
#include "tangram/TangramPuzzleStore.h"
#include "tangram/TangramUserData.h"
#include "tetris/TetrisDoneDialog.h"
#include "tetris/TetrisScene.h"
#include "tetris/TetrisStateManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

// POSIX leaves the declaration of this variable to the program; runLaunches copies it to build
// each child's environment.
extern char** environ;

namespace launchtest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// These three variables carry a Launch from runLaunches to the Child case in the new process. An
// empty role means an ordinary test run, in which Child skips itself.
constexpr const char* kRoleEnv = "VALUES_ROLE";
constexpr const char* kFolderEnv = "VALUES_FOLDER";
constexpr const char* kSkinsEnv = "VALUES_SKINS";

/// The stores a seeded folder holds; the damage goes into every numeric field of each.
const std::vector<std::string> kStoreFiles = {"keyvalue.bin", "data",       "skins", "dailyTask",
                                              "state",        "TetisState", "guid",  "game.db"};

/// Every key the game reads from the settings, also those absent from a seeded folder.
const std::vector<std::string> kSettingsKeys = {Settings::kMusicOn,
                                                Settings::kSoundOn,
                                                Settings::kVibrateOn,
                                                Settings::kFirstLaunchTime,
                                                Settings::kFirstInstallVersion,
                                                Settings::kAccumulateTime,
                                                Settings::kLoginDays,
                                                Settings::kStreakLoginDays,
                                                Settings::kMaxStreakLoginDays,
                                                Settings::kFirstUse,
                                                Settings::kFirstTangram,
                                                Settings::kFirstFill,
                                                Settings::kFirstGiftAd,
                                                Settings::kFirstPiggyFull,
                                                Settings::kFirstClear,
                                                Settings::kLastLaunchTime,
                                                Settings::kLastViewDailyTask,
                                                Settings::kLastUploadRecordsSuccess,
                                                Settings::kWatchAdsCount,
                                                Settings::kFinishCount,
                                                Settings::kDailyFinishCount,
                                                Settings::kDailyScore,
                                                Settings::kTetrisFinish,
                                                Settings::kRateUsClicked,
                                                Settings::kRateUsShownCount,
                                                Settings::kFBLikeShow,
                                                Settings::kFirstFBLike,
                                                Settings::kFirstInsFollow,
                                                Settings::kFirstFBShow,
                                                Settings::kFirstInsShow,
                                                Settings::kHaveAllowTrackingTask,
                                                Settings::kCurLevel,
                                                Settings::kCurLevelScore,
                                                Settings::kCurLevelConfig,
                                                Settings::kGameMoreGameClick,
                                                Settings::kAcceptPrivacy,
                                                Settings::kSkin,
                                                Settings::kSkinChristmasCount,
                                                Settings::kSkinChristmasLastTime,
                                                Settings::kChallengePuzzleIndex,
                                                Settings::kFirstEnterLeaderBoard,
                                                Settings::kLeaderBoardHint,
                                                Settings::kLoginGuideShownCount,
                                                "lang",
                                                "skip_update",
                                                "maple.continueCheckInDays",
                                                "maple.lastCheckInTime",
                                                "maple.dailyCheckInShownTime"};

/// The settings the game uses as an index, a count, a size or a bound: each is also damaged alone, so that
/// the others' defaults cannot hide it.
const std::vector<std::string> kBoundKeys = {Settings::kRateUsShownCount,
                                             Settings::kFinishCount,
                                             Settings::kDailyFinishCount,
                                             Settings::kTetrisFinish,
                                             Settings::kWatchAdsCount,
                                             Settings::kLoginDays,
                                             Settings::kStreakLoginDays,
                                             Settings::kMaxStreakLoginDays,
                                             Settings::kAccumulateTime,
                                             Settings::kCurLevel,
                                             Settings::kCurLevelScore,
                                             Settings::kCurLevelConfig,
                                             Settings::kDailyScore,
                                             Settings::kSkinChristmasCount,
                                             Settings::kChallengePuzzleIndex,
                                             Settings::kLoginGuideShownCount,
                                             Settings::kSkin,
                                             "lang"};

/// The damaged values: the three numbers, and a string where a number belongs.
const std::vector<std::pair<std::string, json>> kValues = {
    {"-1", -1}, {"INT_MIN", INT_MIN}, {"INT_MAX", INT_MAX}, {"wrong kind", "x"}};

// A missing file reads as an empty string; the callers notice it when the content does not decode.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// Every number in the document becomes `value`, at any depth.
void damageNumbers(json& doc, const json& value) {
    // Booleans and strings are not numbers to the JSON library and stay as they are: with -1,
    // {"a": [1, true, "s"]} becomes {"a": [-1, true, "s"]}.
    if (doc.is_number()) {
        doc = value;
        return;
    }
    // Iterating over an object visits its values, so the keys survive and the store still finds
    // its fields.
    if (doc.is_structured()) {
        for (json& child : doc) {
            damageNumbers(child, value);
        }
    }
}

// Reading and writing must use the same key, the one the build defines, or the game could not open
// the damaged file and would never meet the values in it.
std::string coinKey() {
    return TESSERA_COIN_STORE_KEY;
}

/// The coin store's file: a ciphered MessagePack object.
json readCoins(const std::string& path) {
    // Failure comes back as a value, not an exception: a failed decryption gives a null document
    // and bad MessagePack a discarded one. Neither is an object, which is what damageFolder
    // checks.
    const std::string sealed = readFile(path);
    const std::string key = coinKey();
    uint32_t plainLen = 0;
    uint8_t* plain =
        xxtea_decrypt(reinterpret_cast<const uint8_t*>(sealed.data()), static_cast<uint32_t>(sealed.size()),
                      reinterpret_cast<const uint8_t*>(key.data()), static_cast<uint32_t>(key.size()), &plainLen);
    json doc = plain != nullptr ? json::from_msgpack(plain, plain + plainLen, true, false) : json();
    // The buffer was allocated by the cipher and belongs to the caller. The document holds its own
    // copy of the data by now, and freeing null does nothing.
    std::free(plain);
    return doc;
}

// Seals the document again the way readCoins opens it. The assertion leaves only this function;
// launchDamaged stops the case later through HasFailure.
void writeCoins(const std::string& path, const json& doc) {
    const std::vector<uint8_t> packed = json::to_msgpack(doc);
    const std::string key = coinKey();
    uint32_t sealedLen = 0;
    uint8_t* sealed =
        xxtea_encrypt(packed.data(), static_cast<uint32_t>(packed.size()), reinterpret_cast<const uint8_t*>(key.data()),
                      static_cast<uint32_t>(key.size()), &sealedLen);
    ASSERT_NE(sealed, nullptr);
    // The length is passed along because ciphered bytes may contain zeros, at which a plain C
    // string would end.
    writeFile(path, std::string(reinterpret_cast<const char*>(sealed), sealedLen));
    std::free(sealed);
}

/// Every integer column of every row of the database becomes `value` (rows that collide on a key merge).
void damageDatabase(const std::string& path, const json& value) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The column names are gathered first and the listing is finalized before any update, so no
    // read of the schema is open while the tables change.
    std::vector<std::pair<std::string, std::string>> columns;
    sqlite3_stmt* list = nullptr;
    // Joins each table with its column list, leaving out SQLite's internal tables. The result
    // columns are table name, column name and declared type, read below as 0, 1 and 2.
    sqlite3_prepare_v2(db,
                       "SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p "
                       "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%'",
                       -1, &list, nullptr);
    while (sqlite3_step(list) == SQLITE_ROW) {
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(list, 2));
        // Matches on the declared type, so INTEGER and BIGINT both count, while TEXT and REAL
        // columns keep their content. The names are copied into strings because SQLite's pointers
        // last only until the next step.
        if (type.find("INT") != std::string::npos) {
            columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)),
                                 reinterpret_cast<const char*>(sqlite3_column_text(list, 1)));
        }
    }
    sqlite3_finalize(list);
    // Without an integer column nothing would be damaged and the launch would pass without testing
    // anything.
    ASSERT_FALSE(columns.empty());
    for (const auto& [table, column] : columns) {
        sqlite3_stmt* update = nullptr;
        // Names cannot be bound as parameters, so table and column are joined into the text; only
        // the value is bound. Plain UPDATE would stop with a constraint error as soon as two rows
        // received the same key.
        const std::string sql = "UPDATE OR REPLACE " + table + " SET " + column + " = ?";
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &update, nullptr), SQLITE_OK) << sql;
        if (value.is_string()) {
            // The string is a temporary that dies at the end of this statement, so SQLite is told
            // to take its own copy. An INTEGER column that is no rowid keeps "x" as text, which is
            // how the wrong kind gets into the file.
            sqlite3_bind_text(update, 1, value.get<std::string>().c_str(), -1, SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int64(update, 1, value.get<int64_t>());
        }
        const int stepped = sqlite3_step(update);
        // A rowid column cannot hold text: no file can carry that damage.
        EXPECT_TRUE(stepped == SQLITE_DONE || (stepped == SQLITE_MISMATCH && value.is_string())) << sql;
        sqlite3_finalize(update);
    }
    sqlite3_close(db);
}

/// Writes `value` into every numeric field of every store of `folder`, and into `keys` of the settings.
void damageFolder(const std::string& folder, const json& value, const std::vector<std::string>& keys, bool stores) {
    const std::string settingsPath = folder + "/keyvalue.bin";
    const std::string text = readFile(settingsPath);
    json settings = json::from_msgpack(text.begin(), text.end(), true, false);
    ASSERT_TRUE(settings.is_object());
    // Assigning replaces a value of any kind and creates a key that is absent, so settings the
    // seeding never wrote are damaged too.
    for (const std::string& key : keys) {
        settings[key] = value;
    }
    writeFile(settingsPath, [&] {
        const std::vector<uint8_t> bytes = json::to_msgpack(settings);
        return std::string(bytes.begin(), bytes.end());
    }());
    // With `stores` false only the listed settings change, and whatever breaks then can be traced
    // to them.
    if (!stores) {
        return;
    }
    for (const std::string& name : kStoreFiles) {
        const std::string path = folder + "/" + name;
        // The settings were written above, limited to `keys`; going through them again here would
        // change their other numbers as well.
        if (name == "keyvalue.bin") {
            continue;
        }
        if (name == "game.db") {
            damageDatabase(path, value);
            continue;
        }
        if (name == "data") {
            // This store is ciphered, so it is opened, changed and sealed again. Changing the
            // sealed bytes would only test a broken file, not a bad value.
            json coins = readCoins(path);
            ASSERT_TRUE(coins.is_object()) << "the coin store of the seeded folder does not read";
            damageNumbers(coins, value);
            writeCoins(path, coins);
            continue;
        }
        const std::string bytes = readFile(path);
        json doc = json::from_msgpack(bytes.begin(), bytes.end(), true, false);
        // What remains is plain MessagePack. A missing or broken file decodes to a discarded value
        // and ends the damage here, which the caller sees as a failure.
        ASSERT_TRUE(doc.is_structured()) << name << " of the seeded folder is no MessagePack document";
        damageNumbers(doc, value);
        const std::vector<uint8_t> damaged = json::to_msgpack(doc);
        writeFile(path, std::string(damaged.begin(), damaged.end()));
    }
}

// The target already exists as an empty temporary folder, so the content of `from` lands directly
// in it, subfolders included.
void copyFolder(const std::string& from, const std::string& to) {
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

/// One launch of the game: a child process of this binary running DamagedValuesTest.Child.
struct Launch {
    std::string name;
    // Serves the child as its writable folder and also receives its launch.log, so two launches
    // running together must not share one.
    std::string folder;
    // "seed" walks and then fills the stores; Child treats any other role as a plain walk.
    std::string role = "walk";
    // "missing" hides the skins catalogue, "empty" replaces it with an empty list, and an empty
    // string leaves it alone.
    std::string skins;
};

// Walks back over line breaks, one more than `lines` because the text normally ends in one: for
// "a\nb\nc\n" and 1 it returns "\nc\n". The leading break is kept and starts the log on a new line
// of the message. Shorter text comes back whole.
std::string tail(const std::string& text, size_t lines) {
    size_t at = text.size();
    for (size_t n = 0; n <= lines && at > 0; ++n) {
        at = text.rfind('\n', at - 1);
        if (at == std::string::npos) {
            return text;
        }
    }
    return text.substr(at);
}

/// Runs the launches, a few at a time; each child's output goes to a log in its folder, shown on failure.
void runLaunches(const std::vector<Launch>& launches) {
    constexpr size_t kAtOnce = 4;
    // Points into `launches`, which stays unchanged until the function returns; by then all
    // children have been reaped.
    std::map<pid_t, const Launch*> running;
    auto reapOne = [&] {
        int status = 0;
        // Waits for whichever child ends first. A process id that is not in the map is left out of
        // account, and the loops below simply call again.
        const pid_t pid = waitpid(-1, &status, 0);
        auto it = running.find(pid);
        if (it == running.end()) {
            return;
        }
        // The reference is to the entry in `launches`, not to the map node, so it stays valid
        // after the erase.
        const Launch& launch = *it->second;
        running.erase(it);
        const std::string log = readFile(launch.folder + "/launch.log");
        // Failed checks in the child give a non-zero status and a crash gives a signal, so both
        // fail here. The exit code may be read only when the child exited; otherwise the message
        // names the signal.
        const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        EXPECT_TRUE(passed) << launch.name << ": the launch ended with "
                            << (WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                                  : "signal " + std::to_string(WTERMSIG(status)))
                            << "; the end of its log:" << tail(log, 60);
        // What CTest checks in this binary's own output, checked in the child's.
        for (const char* jni : {"WARNING in native method", "FATAL ERROR in native method", "JNI local refs"}) {
            EXPECT_EQ(log.find(jni), std::string::npos) << launch.name << ": " << jni;
        }
    };
    for (const Launch& launch : launches) {
        // Once four children run, the fifth launch waits here until one of them has been reaped.
        while (running.size() >= kAtOnce) {
            reapOne();
        }
        std::vector<std::string> env;
        // The child gets the parent's whole environment plus the three variables, so settings such
        // as library paths or sanitizer options reach it too.
        for (char** e = environ; *e != nullptr; ++e) {
            env.emplace_back(*e);
        }
        env.push_back(std::string(kRoleEnv) + "=" + launch.role);
        env.push_back(std::string(kFolderEnv) + "=" + launch.folder);
        env.push_back(std::string(kSkinsEnv) + "=" + launch.skins);
        // The pointers are taken only after the last string was added: a growing vector moves its
        // strings and would leave earlier pointers dangling.
        std::vector<char*> envp;
        for (std::string& entry : env) {
            envp.push_back(entry.data());
        }
        // The environment array has no length; the null entry marks its end.
        envp.push_back(nullptr);
        // On Linux this path leads to the running program itself, so the child is the same test
        // binary wherever it lies and whatever the current folder is.
        std::string exe = "/proc/self/exe";
        // Restricts the child to the one case that plays the game; without the filter it would run
        // the whole binary again.
        std::string filter = "--gtest_filter=DamagedValuesTest.Child";
        char* argv[] = {exe.data(), filter.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = launch.folder + "/launch.log";
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Must follow the opening of descriptor 1: error output is pointed at what 1 means at that
        // moment. Sanitizer reports go to error output, so they land in the log as well.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        // The result is an error number, and no process id is valid then. Entering it in the map
        // would make the final loop wait for a child that never existed.
        if (spawned != 0) {
            ADD_FAILURE() << launch.name << ": the launch did not start";
            continue;
        }
        running.emplace(pid, &launch);
    }
    // The callers delete the folders after this returns, so no child may still be running in one.
    while (!running.empty()) {
        reapOne();
    }
}

// Serves both sides of a launch. In the parent, seededFolder and launchDamaged prepare folders and
// start children; in a child, the Child case calls walk or seed, which drive the game through the
// harness.
class DamagedValuesTest : public LaunchTest {
protected:
    // Parent and child each run this in their own process, so the game in the child finds the
    // configuration set here.
    void SetUp() override {
        LaunchTest::SetUp();
        testing_jni::JavaSide::set("stringConfig", {{"rate_interval", "1,3,10"}});
    }

    // Unset and empty look the same to the callers. The null check is needed because a string must
    // not be built from a null pointer.
    [[nodiscard]] static std::string env(const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? value : "";
    }

    /// A folder seeded once per process by a first launch that writes every store.
    const std::string& seededFolder() {
        // Static, so the folder survives the single case and is shared by all cases that damage a
        // copy of it.
        static engine::testing::TempDir seed;
        static bool done = false;
        if (!done) {
            // Set before the launch, so the seeding is tried once even when it fails.
            done = true;
            runLaunches({{"the seeding launch", seed.path(), "seed", ""}});
            // A store the seeding did not write could not be damaged, so each file is checked by
            // name. The path is returned regardless; the caller has to look at HasFailure.
            for (const std::string& name : kStoreFiles) {
                EXPECT_TRUE(fs::exists(seed.path() + "/" + name)) << "the seeding launch wrote no " << name;
            }
            // Keeps the seeding's log out of the copies, where it could be taken for the output of
            // a launch that wrote none.
            fs::remove(seed.path() + "/launch.log");
        }
        return seed.path();
    }

    /// Each launch on a copy of the seeded folder, damaged by `damage`.
    void launchDamaged(std::vector<std::pair<std::string, std::function<void(const std::string&)>>> cases) {
        const std::string& seed = seededFolder();
        // Assertions inside a called function end only that function, so a failed seeding has to
        // be asked for here.
        ASSERT_FALSE(HasFailure());
        // Holds the folders until all launches have ended; a folder destroyed at the end of its
        // loop round would be gone before its child started.
        std::vector<std::unique_ptr<engine::testing::TempDir>> folders;
        std::vector<Launch> launches;
        for (const auto& [name, damage] : cases) {
            folders.push_back(std::make_unique<engine::testing::TempDir>());
            copyFolder(seed, folders.back()->path());
            damage(folders.back()->path());
            launches.push_back({name, folders.back()->path(), "walk", ""});
        }
        // All damage is done before the first launch. If any of it failed, a folder may hold only
        // part of the bad values, and a passing launch would say nothing.
        ASSERT_FALSE(HasFailure());
        runLaunches(launches);
    }

    // The child's script.

    /// Frames until `done` or `seconds` of game time; between frames the IO queue's work is finished and
    /// handed over, so no frame waits on the real clock.
    bool stepUntil(const std::function<bool()>& done, float seconds) {
        // Asks before each frame and once more after the last, so a condition met by the final
        // frame still counts. With `seconds` at 0 no frame runs and the answer is the condition as
        // it stands.
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) {
                return true;
            }
            settle();
            frame();
        }
        return done();
    }

    template <typename T> static std::vector<T*> dialogsOnScreen() {
        std::vector<T*> found;
        // Looks at the direct children of the scene only. Without a scene the list is empty, so
        // callers must check it before they take the first entry.
        if (engine::Scene* scene = tessera::getSceneOnScreen()) {
            for (engine::Node* child : scene->getChildren()) {
                if (auto* dialog = dynamic_cast<T*>(child)) {
                    found.push_back(dialog);
                }
            }
        }
        return found;
    }

    void closeDialogs() {
        // Works on a copy of the pointers, so removing a dialog does not disturb the list being
        // walked. The dialogs are taken off the scene directly, without a press on their buttons.
        for (tessera::DialogBase* dialog : dialogsOnScreen<tessera::DialogBase>()) {
            dialog->removeFromParent();
        }
        advance(0.2f);
    }

    /// The dialog shown over the screen for a moment, then closed; `what` names it in a failure.
    template <typename T, typename... Args> void openDialog(const char* what, Args&&... args) {
        SCOPED_TRACE(what);
        T* dialog = tessera::show<T>(std::forward<Args>(args)...);
        // A dialog that does not open is reported but does not end the walk, so one launch can
        // name several broken dialogs.
        EXPECT_NE(dialog, nullptr) << what << " did not open";
        // Half a second of frames makes the dialog update with the damaged values instead of only
        // being built from them.
        advance(0.5f);
        closeDialogs();
    }

    GameScene* classicWithDialogsClosed() {
        EXPECT_TRUE(stepUntil([] { return running<GameScene>() != nullptr; }, 6.0f)) << "no classic game";
        // Dialogs that come up by themselves get two seconds to appear; they would otherwise cover
        // the board when the first piece is dragged. The answer is null when the game did not
        // start, so callers check it.
        advance(2.0f);
        closeDialogs();
        return running<GameScene>();
    }

    void classicAndItsDialogs() {
        SCOPED_TRACE("the classic game");
        GameScene* game = classicWithDialogsClosed();
        ASSERT_NE(game, nullptr);
        // A move on the board before and after the dialogs is what shows the game to be playable,
        // not merely open.
        dragFirstPieceOntoBoard(game);
        closeDialogs();
        // The move may have changed the scene, and the dialogs below need a running game for its
        // score and its drawer.
        ASSERT_NE(running<GameScene>(), nullptr);
        (void)RateDialog::isReady(0);
        (void)ChristmasDialog::isReady();
        (void)FacebookLikeDialog::isReady();
        (void)LoginGuideDialog::isReady();
        (void)DailyGiftDialog::isReady();
        // The dialogs are opened whatever the isReady calls above answered. Those run only for
        // what they read from the settings and stores, and their answers are dropped.
        openDialog<RateDialog>("the rate-us prompt", 0.0f);
        openDialog<DoneDialog>("the game-over page", game->score);
        openDialog<ContinueDialog>("the continue offer", running<GameScene>()->drawer, 0.0f);
        openDialog<RecordsDialog>("the records", 0.0f);
        openDialog<MorePropDialog>("the more-rotations offer", kRotate);
        openDialog<ShopDialog>("the shop", 0.0f);
        openDialog<PiggyBankDialog>("the piggy bank", 0.0f);
        openDialog<DailyTaskDialog>("the daily tasks");
        openDialog<DailyGiftDialog>("the daily gift", 0.0f);
        openDialog<SkinListDialog>("the skins", 0.0f);
        openDialog<ChristmasDialog>("the Christmas skin", 0.0f);
        openDialog<FacebookLikeDialog>("the Facebook invitation", false);
        openDialog<LoginGuideDialog>("the login guide", 0.0f);
        openDialog<LeaderboardDialog>("the leaderboard", 0.0f);
        ASSERT_NE(running<GameScene>(), nullptr);
        // Asks for the running scene again instead of trusting the earlier pointer, as a dialog
        // could have replaced the game.
        dragFirstPieceOntoBoard(running<GameScene>());
        closeDialogs();
    }

    /// The back key, "Back Home?", yes.
    HomeScene* backHome() {
        m_harness.pressBack();
        frame();
        const std::vector<BackConfirmDialog*> asked = dialogsOnScreen<BackConfirmDialog>();
        EXPECT_EQ(asked.size(), 1u) << "the back key asked nothing";
        // Ends here because the tap below needs the first entry; the expectation above has already
        // recorded the failure.
        if (asked.empty()) {
            return nullptr;
        }
        // Lets the question stand for 0.6 seconds before the tap, which is aimed at its button.
        advance(0.6f);
        m_harness.tapNode(tessera::findChildById<engine::Node>(asked.front(), "btn_yes"));
        EXPECT_TRUE(stepUntil([] { return running<HomeScene>() != nullptr; }, 3.0f)) << "no home screen";
        // The home screen is used only after its fade has run out, with half a second to spare for
        // dialogs that open by themselves.
        advance(HomeScene::kFadeSeconds + 0.5f);
        closeDialogs();
        return running<HomeScene>();
    }

    void tetris() {
        SCOPED_TRACE("the falling-block game");
        // Opened directly: a fresh player's mode is locked.
        ASSERT_NE(tessera::replaceSceneWithoutAnim<TetrisScene>(), nullptr);
        ASSERT_TRUE(stepUntil([] { return running<TetrisScene>() != nullptr; }, 2.0f));
        // As in the classic game, dialogs that open by themselves get time to appear and are
        // closed before the tap, which they would otherwise receive.
        advance(2.0f);
        closeDialogs();
        m_harness.tap({375, 667});
        advance(2.0f);
        closeDialogs();
        // Passes the score the state manager holds, not a made-up number, so a damaged value can
        // reach the page.
        openDialog<TetrisDoneDialog>("the falling-block game-over page", TetrisStateManager::shared()->getScore());
        EXPECT_NE(running<TetrisScene>(), nullptr) << "the falling-block game did not stay";
    }

    void tangram() {
        SCOPED_TRACE("the tangram scenes");
        // Starts from a fresh home screen, so the puzzle scenes are pushed on top of it and not on
        // the falling-block game.
        ASSERT_NE(tessera::replaceSceneWithoutAnim<HomeScene>(), nullptr);
        advance(1.0f);
        closeDialogs();
        ASSERT_NE(tessera::pushSceneWithAnim<BigPuzzleScene>("trans/fade_in"), nullptr);
        ASSERT_TRUE(stepUntil([] { return running<BigPuzzleScene>() != nullptr; }, 3.0f));
        advance(1.0f);
        closeDialogs();
        const auto& pictures = TangramPuzzleStore::shared()->getBigPuzzles();
        // The first picture is used below, and taking the front of an empty list is undefined.
        ASSERT_FALSE(pictures.empty());
        bool loaded = false;
        // Loading answers later, through the frames stepUntil runs. A failed load leaves the flag
        // false, so it shows up as the five-second limit running out.
        pictures.front()->loadData([&loaded](bool ok) { loaded = ok; });
        ASSERT_TRUE(stepUntil([&loaded] { return loaded; }, 5.0f)) << "the first picture did not load";
        TangramBigPuzzleData* data = pictures.front()->getData();
        // The order matters: the data may be null, and its list is asked for only when it is not.
        ASSERT_TRUE(data != nullptr && !data->getSubPuzzles().empty());
        // The scene receives a plain pointer; the picture's data goes on owning the sub-puzzle, so
        // it must stay loaded while the scene runs.
        ASSERT_NE(tessera::pushSceneWithAnim<TangramGameScene>("trans/big_pic_to_tangram",
                                                               data->getSubPuzzles().front().get()),
                  nullptr);
        ASSERT_TRUE(stepUntil([] { return running<TangramGameScene>() != nullptr; }, 3.0f));
        advance(1.0f);
        closeDialogs();
        openDialog<ChallengeMenuDialog>("the challenge menu");
        openDialog<BigPictureDoneDialog>("the picture's done page", 0.0f);
    }

    // Visits the classic game, home, the classic game again, the falling-block game and the
    // tangram scenes in one process. A failed assertion inside a helper ends that helper alone, so
    // the later screens are still tried.
    void walk() {
        ASSERT_TRUE(m_harness.launch(*GameApplication::get()));
        classicAndItsDialogs();
        {
            SCOPED_TRACE("home, and the classic game again");
            HomeScene* home = backHome();
            ASSERT_NE(home, nullptr);
            m_harness.tapNode(tessera::findChildById<engine::Node>(home, "btn_classic"));
            GameScene* game = classicWithDialogsClosed();
            // Checked again because the second game is reached through the home button and not by
            // the launch, and the drag needs a scene.
            ASSERT_NE(game, nullptr);
            dragFirstPieceOntoBoard(game);
        }
        tetris();
        tangram();
    }

    /// The walk, then a value in every store the walk did not write.
    void seed() {
        // Goes first, so that the values written below are the last ones saved and nothing in the
        // walk replaces them.
        walk();
        // A change of the coin count, so that the coin file exists for damageFolder to open.
        CoinManager::shared()->add(kCoins, 5, 0.0f);
        TetrisStateManager::shared()->saveLevel(2, 5);
        // The score is set before saveData so that the file holds a number other than the default.
        TetrisStateManager::shared()->setScore(40);
        TetrisStateManager::shared()->saveData();
        AccountInfo info;
        info.id = 7;
        info.type = AccountType::Facebook;
        info.ts = 1718452800;
        // Sets the record in memory only; the save after it is what creates the account file with
        // its numeric fields.
        setAccountRecordForTesting(info);
        AccountStore::shared()->saveData();
        DbHelper db;
        // Each of the three tables gets a row, because an UPDATE on an empty table would change
        // nothing. OR REPLACE lets a row stand in for one the walk has already written under the
        // same key.
        db.open("game.db");
        (void)db.execSql("INSERT OR REPLACE INTO records (date, record) VALUES (?, ?)", std::string("2024-06-14"), 120);
        (void)db.execSql("INSERT OR REPLACE INTO tangram_big (big_id, unlocked, finish_at) VALUES (?, ?, ?)", 1, 1, 5);
        (void)db.execSql("INSERT OR REPLACE INTO tangram_small (big_id, sub_idx, best_time, finish_at, finish_count, "
                         "hint_used) VALUES (?, ?, ?, ?, ?, ?)",
                         1, 0, 30, 5, 2, 1);
    }
};

// The script of the child process. It takes its orders from the environment alone, and its result
// reaches the parent as the exit status and the log.
TEST_F(DamagedValuesTest, Child) {
    const std::string role = env(kRoleEnv);
    if (role.empty()) {
        GTEST_SKIP() << "a launch, started by the other cases";
    }
    // Declared outside the branch so that the catalogue stays hidden for the whole walk; inside
    // it, the file would be back before the game started.
    std::optional<ResourcesWithout> missing;
    engine::testing::TempDir overlay;
    // After the overlay: a temporary folder makes itself the writable one.
    engine::FileUtils::shared().setWritablePath(env(kFolderEnv) + "/");
    if (env(kSkinsEnv) == "missing") {
        missing.emplace("config/skins.json");
    } else if (env(kSkinsEnv) == "empty") {
        fs::create_directories(overlay.path() + "/config");
        // A valid document without entries, which is a different case from a missing file: it
        // parses, and then there is no skin to pick.
        writeFile(overlay.path() + "/config/skins.json", "[]");
        std::vector<std::string> paths = engine::FileUtils::shared().getSearchPaths();
        // Put in front because the search paths are tried in order, so this catalogue is found
        // before the real one.
        paths.insert(paths.begin(), overlay.path() + "/");
        engine::FileUtils::shared().setSearchPaths(paths);
    }
    if (role == "seed") {
        seed();
    } else {
        walk();
    }
    // Finishes the queued work first, so the last saves are written before the process ends; then
    // an empty scene takes the place of the game's.
    settle();
    m_harness.runScene(engine::Scene::create());
}

// Four launches, one for each value, with all settings keys and all stores damaged together. This
// catches values that only do harm in combination, but a bad one may also hide behind another.
TEST_F(DamagedValuesTest, EveryValueInEveryKeyAndField) {
    // A process started with a role is itself a launch, so it must not start launches of its own.
    if (!env(kRoleEnv).empty()) {
        GTEST_SKIP();
    }
    std::vector<std::pair<std::string, std::function<void(const std::string&)>>> cases;
    for (const auto& [name, value] : kValues) {
        // A structured binding cannot be captured by name in every C++ version, hence the named
        // capture. It refers to an entry of kValues, which lives as long as the program, so the
        // lambda may run after the loop.
        cases.emplace_back("every key and field " + name, [&value = value](const std::string& folder) {
            std::vector<std::string> keys = kSettingsKeys;
            damageFolder(folder, value, keys, true);
        });
    }
    launchDamaged(cases);
}

// 18 keys with three numbers each make 54 launches, each with a single bad setting in an otherwise
// good folder. A failure therefore names the key and the value that caused it.
TEST_F(DamagedValuesTest, EachBoundKeyAlone) {
    if (!env(kRoleEnv).empty()) {
        GTEST_SKIP();
    }
    std::vector<std::pair<std::string, std::function<void(const std::string&)>>> cases;
    for (const std::string& key : kBoundKeys) {
        for (const auto& [name, value] : kValues) {
            // The wrong kind is left to the case above, which writes it into all keys at once.
            if (value.is_string()) {
                continue;
            }
            cases.emplace_back(key + " " + name, [key, &value = value](const std::string& folder) {
                // The stores stay as the seeding left them, so the one key is the only difference
                // from a good start.
                damageFolder(folder, value, {key}, false);
            });
        }
    }
    launchDamaged(cases);
}

// These launches start on empty folders, not on copies of the seeded one, so the catalogue is all
// that is wrong.
TEST_F(DamagedValuesTest, MissingOrEmptySkinsCatalogue) {
    if (!env(kRoleEnv).empty()) {
        GTEST_SKIP();
    }
    // Two folders, as the launches run at the same time and each writes its own stores and log.
    // They last until runLaunches has reaped both children.
    engine::testing::TempDir missing;
    engine::testing::TempDir empty;
    runLaunches({{"no skins catalogue", missing.path(), "walk", "missing"},
                 {"an empty skins catalogue", empty.path(), "walk", "empty"}});
}

} // namespace
} // namespace launchtest
