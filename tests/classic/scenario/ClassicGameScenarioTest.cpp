// The scripted classic game as a player plays it: the real application launched on a prepared folder, the
// splash handing over to the classic scene, the first game's board entry, moves through touches, the way home
// and back, the records, and a relaunch in a new process on the same folder. The CTest entries pass the folder
// with --folder= and chain the runs.

#include "support/LocalClock.h"

#include "engine/base/Random.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"
#include "services/db/DbHelper.h"

#include "classic/ContinueDialog.h"
#include "classic/DoneDialog.h"
#include "classic/Drawer.h"
#include "classic/GameScene.h"
#include "classic/NoMoves.h"
#include "classic/PointsManager.h"
#include "classic/PointsUpAnimation.h"
#include "classic/RecordsDialog.h"
#include "classic/Shape.h"
#include "classic/StateManager.h"
#include "classic/screens/GameOverFixture.h"
#include "economy/CoinManager.h"
#include "economy/RewardHelper.h"
#include "shell/BackConfirmDialog.h"
#include "shell/GameApplication.h"
#include "shell/HomeScene.h"
#include "shell/MenuDialog.h"
#include "shell/Settings.h"
#include "shell/launch/LaunchFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace {

using launchtest::dialogOn;
using launchtest::folderArg;
using nlohmann::json;

using classictest::countEvent;
using classictest::eventParams;

// A call without a "method" key reads as an empty text and is not counted, unless the empty text
// is what is asked for.
int countCalls(const json& calls, const std::string& method) {
    int n = 0;
    for (const json& call : calls) {
        n += call.value("method", "") == method ? 1 : 0;
    }
    return n;
}

// Adds to the launch fixture what a scripted player needs: dragging by grid cell, finding a move,
// and reading board, tray and file in forms that can be compared across scenes and processes.
class ClassicGameScenario : public launchtest::LaunchTest {
protected:
    void SetUp() override {
        m_folder = folderArg();
        if (m_folder.empty()) {
            // Returns before the base set-up, so a run without a folder launches nothing and the
            // test body is not entered.
            GTEST_SKIP() << "run by the CTest entries, which pass --folder=";
        }
        LaunchTest::SetUp();
        // Set before any launch, so the game meets these values from its start.
        testing_jni::JavaSide::set("intConfig", {{"shape_generate_constraints", 1},
                                                 {"generator_bad", 0},
                                                 {"generator_combo", 0},
                                                 {"show_notification", 0}});
        // Pieces are drawn at random, so the seed makes the later steps repeatable: which set
        // comes, when the board blocks and which moves fit.
        engine::seedRandomEngine(45);
    }

    /// The game launched on the folder as a player starts it, run until the classic scene is on screen.
    GameScene* launch() {
        // The null result is left to the caller, which has to assert on it before touching the
        // scene.
        if (!launchUntilClassic(m_folder)) {
            return nullptr;
        }
        advance(1.5f);
        return running<GameScene>();
    }

    /// Drags the piece of slot by its grid cell (0, 0) onto cell and lets it land.
    void dragTo(GameScene* game, int slot, IVec2 cell) {
        // The finger goes down on the piece itself. Everything after this is in world coordinates,
        // the cell centres included.
        const engine::Vec2 finger = game->drawer->getShapeWorldPosition(slot);
        m_harness.touchDown(finger);
        advance(0.4f);
        ASSERT_NE(game->selectedShape, nullptr) << "slot " << slot << " picked up";
        // Measured only after the pick-up has had its time, because a held piece need not sit
        // where the finger is. If its anchor hangs 80 above the finger, the finger has to stop 80
        // below the cell's centre.
        const engine::Vec2 offset = game->selectedShape->getShapeAnchorPos() - finger;
        const engine::Vec2 target = game->metrics.getCellCenter(cell) - offset;
        // Moves in quarters with a frame after each, so the game handles a drag passing over the
        // board and not one jump.
        for (int i = 1; i <= 4; ++i) {
            m_harness.touchMove(finger + (target - finger) * (static_cast<float>(i) / 4.0f));
            frame();
        }
        m_harness.touchUp(target);
        // Leaves time for the landing and what follows it, so callers can check score and board
        // straight away.
        advance(1.2f);
    }

    /// Parks the piece of slot in the holder: its first block dragged onto the holder's centre.
    void park(GameScene* game, int slot) {
        // Aims with a block and not with the piece's grid corner as dragTo() does: a piece such as
        // "01-11" has no block in its corner cell.
        const engine::Node* frameNode = game->holderFrame;
        const engine::Vec2 finger = game->drawer->getShapeWorldPosition(slot);
        const engine::Vec2 at = frameNode->convertToWorldSpace(tessera::getCenter(frameNode));
        m_harness.touchDown(finger);
        advance(0.4f);
        ASSERT_NE(game->selectedShape, nullptr) << "slot " << slot << " picked up";
        const engine::Vec2 offset = game->selectedShape->getBlockPositions().front() - finger;
        const engine::Vec2 target = at - offset;
        for (int i = 1; i <= 4; ++i) {
            m_harness.touchMove(finger + (target - finger) * (static_cast<float>(i) / 4.0f));
            frame();
        }
        m_harness.touchUp(target);
        advance(1.2f);
    }

    /// The first tray piece that fits, at its first place (rows top first); none when blocked.
    static std::optional<std::pair<int, IVec2>> firstFit(const GameScene* game) {
        // Only the three tray slots are searched. A piece in the holder is never proposed, so an
        // empty result does not yet mean that the game is blocked.
        for (int slot = 0; slot < 3; ++slot) {
            const Shape* piece = game->drawer->getShapeByIndex(slot);
            if (piece == nullptr) {
                continue;
            }
            for (int y = 0; y < 10; ++y) {
                for (int x = 0; x < 10; ++x) {
                    // The scan also offers corners where a wide piece would hang over the edge,
                    // and leaves it to canPlaceShape() to turn those down.
                    if (game->boardModel.canPlaceShape(x, y, piece->data)) {
                        return std::pair{slot, IVec2{x, y}};
                    }
                }
            }
        }
        return std::nullopt;
    }

    static std::string statePath() { return engine::FileUtils::shared().getWritablePath() + "state"; }

    static json savedFile() {
        // The save queue has to be empty before the file is opened, or the check would read the
        // state before the last move.
        settle();
        std::ifstream in(statePath(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Bytes that do not parse give a discarded value without an exception here; calling
        // value() on it then throws, which still fails the test.
        return json::from_msgpack(bytes, true, false);
    }

    // Gives the indexes x + 10 * y in ascending order, so two boards are equal exactly when their
    // lists are.
    static std::vector<int> filledCells(const GameScene* game) {
        std::vector<int> out;
        for (int i = 0; i < 100; ++i) {
            if (game->boardModel.filled[static_cast<size_t>(i)]) {
                out.push_back(i);
            }
        }
        return out;
    }

    // An empty slot is kept as an empty text, so the list has three entries and also shows which
    // slot was used.
    static std::vector<std::string> trayCells(const GameScene* game) {
        std::vector<std::string> out;
        for (int slot = 0; slot < 3; ++slot) {
            const Shape* shape = game->drawer->getShapeByIndex(slot);
            out.push_back(shape != nullptr ? shape->data.text : "");
        }
        return out;
    }

    // Held without a trailing slash; the places that build a path or set the writable path add it.
    std::string m_folder;
};

/// The prepared folder: "first" false, 100 coins (today's gift taken), a records table and a saved game of 140 points
/// with row 4 full but for cell (4, 4).
void prepareFolder(const std::string& folder) {
    // Whatever an earlier run left is removed first. The path is switched before settings, coins
    // and records are written, so that they belong to this folder.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    engine::FileUtils::shared().setWritablePath(folder + "/");
    Settings::set(Settings::kFirstUse, false);
    CoinManager* coins = CoinManager::shared();
    // Adds the difference to whatever the balance is, so it ends at 100 from any start: a balance
    // of 30 gets 70.
    coins->add(kCoins, 100 - coins->getCount(kCoins), 0);
    // Today's gift is taken: the scenario plays the game, the gift has its own tests.
    coins->onDailyCoinCollected();
    // 15 June 2024 is a Saturday whose week began on Monday the 10th. Each row is therefore the
    // best of a different period: 120 today, 300 this week, 500 this month, 900 this year and 2000
    // of all time.
    for (const auto& [date, record] : std::vector<std::pair<const char*, int>>{{"2024-06-15", 120},
                                                                               {"2024-06-11", 300},
                                                                               {"2024-06-02", 500},
                                                                               {"2024-02-01", 900},
                                                                               {"2023-06-01", 2000}}) {
        EXPECT_TRUE(DbHelper::shared()->execSql("INSERT INTO records (date, record) VALUES (?, ?);", date, record));
    }
    std::vector<bool> fid(100, false);
    std::vector<int> dec(100, 0);
    // Row 4 covers indexes 40 to 49 and only 44 stays free, so one single block completes it. The
    // nine filled cells are counted after the launch.
    for (int x = 0; x < 10; ++x) {
        if (x != 4) {
            fid[static_cast<size_t>(x + 40)] = true;
            dec[static_cast<size_t>(x + 40)] = 1;
        }
    }
    json tray = json::array();
    // The order fixes the script: slot 0 fills the gap, slot 1 is the row of five, slot 2 the
    // corner, and using all three brings the next set.
    const char* pieces[] = {"1", "11111", "10-11"};
    for (int i = 0; i < 3; ++i) {
        tray.push_back({{"pos", i}, {"dec", 1}, {"spe", 0}, {"raw", pieces[i]}});
    }
    // Only the keys that the scenario needs are given. The shape count of 3 is checked again as 4
    // once a new set has been dealt.
    const json state = {{"csc", 140}, {"plv", 1},   {"pexp", 140}, {"shct", 3},
                        {"fid", fid}, {"dec", dec}, {"shd", tray}};
    const std::vector<uint8_t> bytes = json::to_msgpack(state);
    // The stream closes on return, so the file is complete before the launch reads it.
    std::ofstream out(folder + "/state", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One long game in which each step starts from the state left by the step before, so steps cannot
// be reordered or left out. The local `game` is fetched again after each change of scene.
TEST_F(ClassicGameScenario, Play) {
    prepareFolder(m_folder);
    GameScene* game = nullptr;
    {
        SCOPED_TRACE("1. launch: the splash, the classic scene, the first game's entry");
        game = launch();
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(game->isFirstGame);
        // The default is true, so this passes only if false has really been stored.
        EXPECT_FALSE(Settings::getBool(Settings::kFirstFill, true));
        advance(2.0f);
        EXPECT_EQ(tessera::findChildById<engine::Node>(game, "enter_touches"), nullptr) << "the entry has ended";
        EXPECT_EQ(game->cellContainer->getParent(), game->content);
        for (Shape* shape : game->drawer->getAllShapes()) {
            ASSERT_NE(shape, nullptr);
            EXPECT_NEAR(shape->getScale(), shape->getTrayScale(), 1e-4);
        }
        EXPECT_NE(game->noviceFinger, nullptr);
        EXPECT_EQ(game->score, 140);
        EXPECT_EQ(game->scoreLabel->getString(), "140");
        EXPECT_EQ(filledCells(game).size(), 9u);
        // The saved 140 points already beat today's 120, which leaves the 300 of this week as the
        // next target.
        EXPECT_EQ(game->recordScoreLabel->getString(), "300") << "the next record to beat: this week's";
        // Taken once, with both checks below reading the same batch: the events are picked out of
        // these calls.
        const json calls = testing_jni::JavaSide::takeCalls();
        const json events = testing_jni::JavaSide::eventsIn(calls);
        EXPECT_EQ(countEvent(events, "Game_enter"), 1);
        EXPECT_GE(countCalls(calls, "showBannerAd"), 1);
    }
    {
        SCOPED_TRACE("2. the single block clears row 4");
        testing_jni::JavaSide::takeCalls();
        // Read before the move, so the claim is checked as a gain of 5 whatever the bank held.
        const int bank = CoinManager::shared()->getBankCoins();
        dragTo(game, 0, {4, 4});
        EXPECT_EQ(countEvent(testing_jni::JavaSide::takeEvents(), "Game_first_clear"), 1);
        EXPECT_EQ(game->score, 150);
        // The clear fills points level 1: the points-up page, claimed for its 5 coins into the bank.
        PointsUpAnimation* page = nullptr;
        // Searched by type among the scene's direct children. The cast gives null for the others,
        // so the pointer stays null if no page came up.
        for (engine::Node* child : game->getChildren()) {
            if (auto* found = dynamic_cast<PointsUpAnimation*>(child)) {
                page = found;
            }
        }
        ASSERT_NE(page, nullptr) << "the points-up page";
        tap(tessera::findChildById<engine::Node>(page, "btn_claim"));
        advance(1.0f);
        EXPECT_EQ(CoinManager::shared()->getBankCoins(), bank + 5);
        EXPECT_EQ(PointsManager::shared()->pointLevel, 2);
        // Row 4 was all there was on the board, so clearing it leaves no filled cell.
        EXPECT_TRUE(filledCells(game).empty());
        EXPECT_EQ(game->noviceFinger, nullptr) << "the first drag took the finger away";
        const json saved = savedFile();
        EXPECT_EQ(saved.value("csc", 0), 150);
    }
    {
        SCOPED_TRACE("3. a row of five and a corner; a new set");
        testing_jni::JavaSide::takeCalls();
        dragTo(game, 1, {0, 0});
        EXPECT_EQ(game->score, 160) << "five cells at x2";
        // The five cells (0, 0) to (4, 0) complete no line, so the combo of the step before is
        // gone.
        EXPECT_EQ(game->combo, 0);
        // Rows 6 and 7 are free, so the corner clears nothing. It is the last piece of the tray,
        // and placing it deals the next set.
        dragTo(game, 2, {0, 6});
        EXPECT_EQ(game->drawer->getShapeCount(), 3) << "a new set";
        EXPECT_EQ(savedFile().value("shct", 0), 4);
    }
    {
        SCOPED_TRACE("4. the holder");
        testing_jni::JavaSide::takeCalls();
        park(game, 0);
        ASSERT_NE(game->drawer->getShapeByIndex(Drawer::kHolderSlot), nullptr);
        EXPECT_EQ(countEvent(testing_jni::JavaSide::takeEvents(), "Game_holder_use"), 1);
        const Shape* parked = game->drawer->getShapeByIndex(Drawer::kHolderSlot);
        park(game, 1);
        // The holder still has the same object, and the next check finds the refused piece back in
        // its own slot, so nothing was swapped or lost.
        EXPECT_EQ(game->drawer->getShapeByIndex(Drawer::kHolderSlot), parked) << "a second cannot be parked";
        EXPECT_NE(game->drawer->getShapeByIndex(1), nullptr);
    }
    {
        SCOPED_TRACE("5. home from the menu and back; the back key");
        // Copied out before leaving, because the scene is replaced on the way home and `game` must
        // not be read again until it is fetched anew.
        const int played = game->score;
        const std::vector<int> cells = filledCells(game);
        const std::vector<std::string> tray = trayCells(game);
        tap(tessera::findChildById<engine::Node>(game, "btn_menu"));
        auto* menu = dialogOn<MenuDialog>(game);
        ASSERT_NE(menu, nullptr);
        tap(tessera::findChildById<engine::Node>(menu, "btn_home"));
        advance(2.0f);
        auto* home = running<HomeScene>();
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(savedFile().value("csc", 0), played);
        testing_jni::JavaSide::takeCalls();

        tap(tessera::findChildById<engine::Node>(home, "btn_classic"));
        advance(2.0f);
        game = running<GameScene>();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->score, played);
        EXPECT_EQ(filledCells(game), cells);
        EXPECT_EQ(trayCells(game), tray);
        EXPECT_FALSE(game->isFirstGame);
        // Coming back within the same process does not report this event; the relaunch test
        // expects it once for a new process.
        EXPECT_EQ(countEvent(testing_jni::JavaSide::takeEvents(), "Lat_success"), 0);

        // The key toggles: the first press opens the confirmation, the second closes it and the
        // third opens it again, so that "btn_yes" can be tried.
        m_harness.pressBack();
        advance(1.0f);
        ASSERT_NE(dialogOn<BackConfirmDialog>(game), nullptr);
        m_harness.pressBack();
        advance(1.0f);
        EXPECT_EQ(dialogOn<BackConfirmDialog>(game), nullptr);
        m_harness.pressBack();
        advance(1.0f);
        auto* confirm = dialogOn<BackConfirmDialog>(game);
        ASSERT_NE(confirm, nullptr);
        tap(tessera::findChildById<engine::Node>(confirm, "btn_yes"));
        advance(2.0f);
        home = running<HomeScene>();
        ASSERT_NE(home, nullptr);
        tap(tessera::findChildById<engine::Node>(home, "btn_classic"));
        advance(2.0f);
        game = running<GameScene>();
        ASSERT_NE(game, nullptr);
    }
    {
        SCOPED_TRACE("6. the records");
        tap(tessera::findChildById<engine::Node>(game, "btn_score"));
        auto* records = dialogOn<RecordsDialog>(game);
        ASSERT_NE(records, nullptr);
        // The running score counts as today's best although the game is not finished: it is past
        // 150 by now, above the stored 120. The text has to stay alive as long as kShown, which
        // holds a pointer into it.
        const std::string today = std::to_string(game->score);
        const std::pair<const char*, const char*> kShown[] = {{"score_today", today.c_str()},
                                                              {"score_week", "300"},
                                                              {"score_month", "500"},
                                                              {"score_year", "900"},
                                                              {"score_best", "2000"}};
        for (const auto& [id, shown] : kShown) {
            EXPECT_EQ(tessera::findChildById<engine::Label>(records, id)->getString(), shown) << id;
        }
        tap(tessera::findChildById<engine::Node>(records, "btn_close"));
        EXPECT_EQ(dialogOn<RecordsDialog>(game), nullptr);
    }
    {
        SCOPED_TRACE("7. a blocked board, the continue offer and its price");
        json blocked = classictest::checkerboard();
        blocked["csc"] = 10;
        blocked["shd"] = classictest::trayOf({"1", "11", "111"}, "11");
        const std::vector<uint8_t> bytes = json::to_msgpack(blocked);
        {
            // The inner block closes the stream, and with it flushes the bytes, before loadData()
            // reads the file.
            std::ofstream out(statePath(), std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
        // StateManager works from memory, so the new file counts only after this call, and it has
        // to come before the new scene is built from the record.
        StateManager::shared()->loadData();
        ASSERT_NE(tessera::replaceSceneWithAnim<GameScene>("trans/home_game"), nullptr);
        advance(3.0f);
        game = running<GameScene>();
        ASSERT_NE(game, nullptr);
        // Brings the balance to exactly 100, so the price shows as a round difference: 100 - 60
        // leaves 40.
        CoinManager::shared()->add(kCoins, 100 - CoinManager::shared()->getCount(kCoins), 0);
        // Placing the "1" is the last possible move: the pieces that remain find no room, and the
        // game reports no moves.
        dragTo(game, 0, {0, 0});
        ASSERT_TRUE(game->isNoMoves);
        ASSERT_NE(dialogOn<NoMoves>(game), nullptr);
        EXPECT_EQ(dialogOn<NoMoves>(game)->text, "NO MOVES");
        advance(2.2f);
        auto* offer = dialogOn<ContinueDialog>(game);
        ASSERT_NE(offer, nullptr);
        m_harness.tapNode(tessera::findChildById<engine::Node>(offer, "btn_coin"));
        // The first tap comes too early and must cost nothing. The same tap two seconds later is
        // the one that pays.
        EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 100) << "nothing before coin_show";
        advance(2.0f);
        m_harness.tapNode(tessera::findChildById<engine::Node>(offer, "btn_coin"));
        EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 40);
        advance(2.0f);
        EXPECT_FALSE(game->isNoMoves);
        // Continuing swaps the tray for three single blocks, which fit wherever one cell is free.
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(game->drawer->getShapeByIndex(i), nullptr);
            EXPECT_EQ(game->drawer->getShapeByIndex(i)->data.text, "1");
        }
        EXPECT_TRUE(savedFile().value("ctn", false));
    }
    {
        SCOPED_TRACE("8. played on to the next block: game over");
        // The bound of 200 moves keeps a game that never blocks from running forever; the
        // assertion after the loop then reports it.
        for (int moves = 0; !game->isNoMoves && moves < 200; ++moves) {
            const auto move = firstFit(game);
            if (!move) {
                int last = 0;
                // With no fit in the tray, the first piece still there goes to the holder. That
                // frees its slot, and the loop looks again at whether the game is blocked.
                while (last < 3 && game->drawer->getShapeByIndex(last) == nullptr) {
                    ++last;
                }
                // Three empty slots here would mean that no new set was dealt, and there would be
                // nothing to park.
                ASSERT_LT(last, 3);
                park(game, last);
                continue;
            }
            dragTo(game, move->first, move->second);
        }
        ASSERT_TRUE(game->isNoMoves);
        // Kept because the saved score is set back to 0 when the game ends, while the day's record
        // is still compared with it.
        const int finalScore = game->score;
        testing_jni::JavaSide::takeCalls();
        advance(2.2f);
        // The one continue is spent, so this time the wait ends in game over and not in a second
        // offer.
        EXPECT_TRUE(game->isGameOver);
        const json calls = testing_jni::JavaSide::takeCalls();
        const json events = testing_jni::JavaSide::eventsIn(calls);
        EXPECT_EQ(eventParams(events, "Game_done").size(), 15u);
        bool interstitial = false;
        for (const json& args : classictest::callsOf(calls, "showAd")) {
            interstitial = interstitial || args.at(0) == 2;
        }
        EXPECT_TRUE(interstitial);
        EXPECT_EQ(Settings::getInt(Settings::kFinishCount, 0), 1);
        ASSERT_NE(dialogOn<DoneDialog>(game), nullptr);
        // The default of -1 tells a saved 0 from a key that is not there.
        EXPECT_EQ(savedFile().value("csc", -1), 0);
        // The day keeps its larger value: a final score of 90 would leave the prepared 120, and
        // one of 400 would replace it.
        EXPECT_EQ(StateManager::shared()->getSavedDataByJson().value("2024-06-15", 0), std::max(finalScore, 120));
        advance(4.0f);
    }
    {
        SCOPED_TRACE("9. a new game");
        // Keeps the finished scene alive through the change. Otherwise isRunning() would be called
        // on a freed object, and a new scene at the same address could look like the old one.
        engine::RefPtr<GameScene> old(game);
        m_harness.tapNode(tessera::findChildById<engine::Node>(dialogOn<DoneDialog>(game), "btn_new"));
        advance(3.0f);
        game = running<GameScene>();
        ASSERT_NE(game, nullptr);
        EXPECT_NE(game, old.get());
        EXPECT_FALSE(old->isRunning());
        EXPECT_EQ(game->score, 0);
        EXPECT_EQ(game->drawer->getShapeCount(), 3);
    }
    {
        SCOPED_TRACE("10. two pieces, then the process ends");
        // Two of three pieces leave the set half used, so the relaunch also has to restore an
        // empty slot.
        for (int i = 0; i < 2; ++i) {
            const auto move = firstFit(game);
            ASSERT_TRUE(move.has_value());
            dragTo(game, move->first, move->second);
        }
        settle();
        // Written after the queue is empty, so it describes the same state as the file. The
        // temporary stream closes at the end of the statement, and the relaunch test compares
        // against each of these keys.
        std::ofstream(m_folder + "/expected.json") << json{
            {"score", game->score},
            {"cells", filledCells(game)},
            {"tray", trayCells(game)},
            {"continued", savedFile().value("ctn", false)},
            {"coinScore", RewardHelper::shared()->getCoinScore()},
            {"keyScore",
             RewardHelper::shared()->getKeyScore()}}.dump();
    }
    // Leaves the game scene while the fixture is still up, then finishes whatever writes are
    // queued before the process ends.
    m_harness.runScene(engine::Scene::create());
    settle();
}

// Needs the folder that Play left behind and a process of its own, so that nothing can come from
// memory and all values checked here must have been on disk.
TEST_F(ClassicGameScenario, Relaunch) {
    std::ifstream in(m_folder + "/expected.json");
    // Parsing without exceptions turns a missing or broken file into a value that is no object, so
    // the next line stops with a readable message.
    const json expected = json::parse(in, nullptr, false);
    ASSERT_TRUE(expected.is_object()) << "the first run left no expectations";
    // The path has to be set before the setting below is written, so that the flag belongs to the
    // folder being launched.
    engine::FileUtils::shared().setWritablePath(m_folder + "/");
    // A new process runs the launch tasks again: the tracking task is reported once.
    Settings::set(Settings::kHaveAllowTrackingTask, true);
    testing_jni::JavaSide::takeCalls();
    GameScene* game = launch();
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->isFirstGame) << "\"first_fill\" is already false";
    EXPECT_EQ(tessera::findChildById<engine::Node>(game, "enter_touches"), nullptr);
    EXPECT_EQ(game->noviceFinger, nullptr);
    EXPECT_EQ(game->score, expected["score"].get<int>());
    EXPECT_EQ(filledCells(game), expected["cells"].get<std::vector<int>>());
    EXPECT_EQ(trayCells(game), expected["tray"].get<std::vector<std::string>>());
    EXPECT_EQ(RewardHelper::shared()->getCoinScore(), expected["coinScore"].get<int>());
    EXPECT_EQ(RewardHelper::shared()->getKeyScore(), expected["keyScore"].get<int>());
    EXPECT_EQ(savedFile().value("ctn", false), expected["continued"].get<bool>());
    const json calls = testing_jni::JavaSide::takeCalls();
    EXPECT_GE(countCalls(calls, "showBannerAd"), 1);
    // One launch reports the task once; the check that follows finds the flag stored as false,
    // with true as the default to rule out a missing key.
    EXPECT_EQ(countEvent(testing_jni::JavaSide::eventsIn(calls), "Lat_success"), 1);
    EXPECT_FALSE(Settings::getBool(Settings::kHaveAllowTrackingTask, true));
    m_harness.runScene(engine::Scene::create());
    settle();
}

// Cuts the file in place and so spoils the folder for any run that expects Play's saved game; it
// has to come after Relaunch.
TEST_F(ClassicGameScenario, CutState) {
    const std::string state = m_folder + "/state";
    ASSERT_TRUE(std::filesystem::exists(state));
    // Half of a MessagePack map ends in the middle of its entries, so the file no longer holds one
    // complete value.
    std::filesystem::resize_file(state, std::filesystem::file_size(state) / 2);
    // Starts before the launch, because the message is logged while the launch loads the state.
    engine::testing::LogCapture log;
    GameScene* game = launch();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(log.contains("Invalid state file"));
    // Nothing is rescued from the half that could still be read: score and board are those of a
    // new game, and the launch still reaches the classic scene.
    EXPECT_EQ(game->score, 0) << "a new game";
    EXPECT_TRUE(filledCells(game).empty());
    m_harness.runScene(engine::Scene::create());
    settle();
}

} // namespace
