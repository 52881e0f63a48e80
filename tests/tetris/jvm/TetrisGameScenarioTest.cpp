// The scripted falling-block game as a player plays it: the real application launched on a fresh folder, home,
// the mode's button locked and then open, a game steered by a small planner through touches only, the level-up
// popup's two rewards, pause, the way home and back, a game played to its end and a new one, and a second
// process that finds the game exactly as the first left it. The CTest entries pass the folder with --folder=
// and chain the two runs.
#include "engine/base/Random.h"
#include "engine/text/Label.h"

#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/ShallowTouches.h"

#include "classic/GameScene.h"
#include "classic/LevelManager.h"
#include "economy/CoinManager.h"
#include "economy/SkinManager.h"
#include "shell/GameApplication.h"
#include "shell/HomeScene.h"
#include "shell/MenuDialog.h"
#include "shell/Settings.h"
#include "shell/launch/LaunchFixture.h"
#include "tetris/TetrisCellSprite.h"
#include "tetris/TetrisDoneDialog.h"
#include "tetris/TetrisDrawer.h"
#include "tetris/TetrisExitDialog.h"
#include "tetris/TetrisFillData.h"
#include "tetris/TetrisLevelManager.h"
#include "tetris/TetrisLevelUpAnimation.h"
#include "tetris/TetrisMetrics.h"
#include "tetris/TetrisSavedData.h"
#include "tetris/TetrisScene.h"
#include "tetris/TetrisShape.h"
#include "tetris/TetrisStateManager.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <typeinfo>

namespace {

using launchtest::folderArg;
using nlohmann::json;

// Looks at direct children and returns the first of type T, or null when there is none or the node
// itself is null. Dialogs are found this way, as children of the running scene.
template <typename T> T* childOf(const engine::Node* node) {
    if (node == nullptr) {
        return nullptr;
    }
    for (engine::Node* child : node->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) {
            return found;
        }
    }
    return nullptr;
}

// An event is an array with the name first and, optionally, its parameters second.
int countEvent(const json& events, const std::string& name) {
    int n = 0;
    for (const json& e : events) {
        n += e.at(0).get<std::string>() == name ? 1 : 0;
    }
    return n;
}

// Three outcomes: the parameters of the first event with that name, an empty object if it was sent
// without any, and a JSON null if it was not sent. Callers tell the last one apart with
// is_object().
json eventParams(const json& events, const std::string& name) {
    for (const json& e : events) {
        if (e.at(0).get<std::string>() == name) {
            return e.size() > 1 ? e.at(1) : json::object();
        }
    }
    return nullptr;
}

// Keeps the order of sending, which the level-up check needs to see which event directly follows
// another.
std::vector<std::string> eventNames(const json& events) {
    std::vector<std::string> names;
    for (const json& e : events) {
        names.push_back(e.at(0).get<std::string>());
    }
    return names;
}

int countCalls(const json& calls, const std::string& method, int firstArg = -1) {
    int n = 0;
    for (const json& call : calls) {
        if (call.value("method", "") != method) {
            continue;
        }
        // The conditional applies to the whole "or" expression. A negative firstArg accepts any
        // arguments; with 7, a call counts if its argument list is not empty and starts with 7.
        n += firstArg < 0 || (!call["args"].empty() && call["args"][0] == firstArg) ? 1 : 0;
    }
    return n;
}

// A file that cannot be opened gives an empty vector, which Relaunch takes as a sign that the
// first run left nothing.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Where to drop the falling piece: quarter turns from now and the anchor column to reach.
struct Plan {
    int turns = 0;
    // The column of the left edge of the shape's grid after the turns, not the distance to move.
    int column = 0;
};

/// The board as the player sees it: the cell sprites.
TetrisFillData boardOf(const TetrisScene* scene) {
    TetrisFillData board;
    for (int r = 0; r < board.rows; ++r) {
        for (int c = 0; c < board.columns; ++c) {
            const TetrisCellSprite* cell = scene->getCellSprite(c, r);
            // A missing sprite counts as an empty cell.
            if (cell != nullptr && cell->filled) {
                board.fill(IVec2{c, r}, cell->decor);
            }
        }
    }
    return board;
}

/// The most rows completed, then the fewest covered holes, then the lowest landing; `stack` instead keeps the
/// piece where it is and only lets it fall.
Plan plan(const TetrisScene* scene, const TetrisShape* piece, bool stack) {
    const IVec2 at = scene->getAnchorCell(piece);
    if (stack) {
        return {0, at.x};
    }
    const TetrisFillData board = boardOf(scene);
    // The fallback when no placement fits: no turn, and the piece stays in its column.
    Plan best{0, at.x};
    long bestScore = -1000000;
    // A copy, so trying out rotations leaves the falling piece as it is.
    TetrisShapeData data = piece->data;
    // A shape that cannot rotate gets one pass. The others are tried in four orientations, each
    // pass turning the copy by one more step.
    for (int turns = 0; turns < 4; ++turns) {
        if (turns > 0) {
            if (!data.canRotate) {
                break;
            }
            data.rotate();
        }
        // A piece whose anchor is still above the board is tried from row 0.
        const int startRow = std::max(0, at.y);
        for (int col = 0; col + data.width <= board.columns; ++col) {
            if (!board.canPlaceShape(col, startRow, data)) {
                continue;
            }
            int row = startRow;
            // Rows count downwards, so this lets the shape fall until the next row down is refused
            // by the floor or by filled cells.
            while (board.canPlaceShape(col, row + 1, data)) {
                ++row;
            }
            // Marks the shape in a copy of the states, which are stored row by row: column 3 of
            // row 15 is index 3 + 15 * 12 = 183.
            std::vector<bool> cells = board.getStates();
            for (int y = 0; y < data.height; ++y) {
                for (int x = 0; x < data.width; ++x) {
                    if (data.getValue(x, y)) {
                        cells[static_cast<size_t>(col + x + (row + y) * board.columns)] = true;
                    }
                }
            }
            int rows = 0;
            for (int r = 0; r < board.rows; ++r) {
                rows += board.isRowAllFilled(cells, r) ? 1 : 0;
            }
            // Looks at the columns under the shape's grid, the ones this placement can change.
            // Full rows are still in place while the holes are counted.
            int holes = 0;
            for (int x = 0; x < data.width; ++x) {
                bool covered = false;
                for (int r = 0; r < board.rows; ++r) {
                    const bool filled = cells[static_cast<size_t>(col + x + r * board.columns)];
                    // Going down a column, an empty cell is a hole once a filled one has been
                    // passed: filled, empty, filled gives one hole, while empty cells above the
                    // stack give none.
                    covered = covered || filled;
                    holes += covered && !filled ? 1 : 0;
                }
            }
            // The weights make this a strict ranking. The 192 cells can't cost more than 19200 in
            // holes, less than one row's 100000, and row plus height stays at 16 or below, less
            // than one hole's 100. One row, two holes and a two-high shape landing at row 13 give
            // 100000 - 200 + 13 + 2 = 99815.
            const long score = rows * 100000L - holes * 100L + row + data.height;
            // Strictly greater, so a tie keeps the earlier find: fewer turns first, then the
            // column further left.
            if (score > bestScore) {
                bestScore = score;
                best = {turns, col};
            }
        }
    }
    return best;
}

// Drives the launched application with touches and keeps a running log of the calls that reached
// the Java side. Play and Relaunch share it, each in its own process on the same folder.
class TetrisGameScenario : public launchtest::LaunchTest {
protected:
    TetrisGameScenario() : LaunchTest(engine::Size(750, 1334)) {}

    void SetUp() override {
        m_folder = folderArg();
        if (m_folder.empty()) {
            // Skipping in SetUp also keeps the test body from running, so nothing is launched and
            // no folder is touched without the argument.
            GTEST_SKIP() << "run by the CTest entries, which pass --folder=";
        }
        LaunchTest::SetUp();
        // These answers are in place before launchHome() starts the application. The completed
        // rewarded video is what lets the bonus button pay its coins, and the ready interstitial
        // goes with the check at the end of a game.
        testing_jni::JavaSide::set(
            "intConfig",
            {{"show_notification", 1000}, {"enable_tutorial", 0}, {"done_ad_interval", 0}, {"lvup_ad_interval", 0}});
        testing_jni::JavaSide::set("adsReady", true);
        testing_jni::JavaSide::set("adSdkInited", true);
        testing_jni::JavaSide::set("adReady", json{{"6", true}, {"7", true}, {"10", true}});
        testing_jni::JavaSide::set("adOutcomes.rewarded", "completed");
        testing_jni::JavaSide::set("adOutcomes.interstitial", "shown");
        // A fixed seed keeps the random draws repeatable, so the limits on the number of pieces in
        // the loops below mean the same from run to run.
        engine::seedRandomEngine(57);
    }

    /// The game launched on the folder, then home from the classic game's menu.
    HomeScene* launchHome() {
        // Returns null when the launch, the menu or the way home fails, so callers assert on the
        // result before using it.
        if (!launchUntilClassic(m_folder)) {
            return nullptr;
        }
        // The first game's entry holds the touches for a while.
        framesUntil(
            [] { return tessera::findChildById<engine::Node>(running<GameScene>(), "enter_touches") == nullptr; },
            10.0f);
        advance(1.0f);
        tap(tessera::findChildById<engine::Node>(running<GameScene>(), "btn_menu"));
        auto* menu = childOf<MenuDialog>(running<GameScene>());
        if (menu == nullptr) {
            std::string children;
            // Lists the types of the scene's children in the failure text, to show what was there
            // in place of the menu.
            for (engine::Node* child : running<GameScene>()->getChildren()) {
                children += typeid(*child).name() + std::string(" ");
            }
            ADD_FAILURE() << "no menu: " << children;
            return nullptr;
        }
        tap(tessera::findChildById<engine::Node>(menu, "btn_home"));
        advance(2.0f);
        return running<HomeScene>();
    }

    /// Frames until `done` or `seconds` of game time; nothing here waits on other threads.
    bool playUntil(const std::function<bool()>& done, float seconds) {
        // The condition is tested before each frame, so one that already holds costs no game time,
        // and once more after the last frame. Returning early skips collect(); callers that need
        // the log bring it up to date themselves.
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) {
                return true;
            }
            frame();
        }
        collect();
        return done();
    }

    void advance(float seconds) {
        // Steps in fixed frames and gathers the Java calls after each one. The steps are whole
        // frames, so the time may run slightly over the amount asked for.
        for (float t = 0; t < seconds; t += kFrame) {
            frame();
            collect();
        }
    }
    void tap(const engine::Node* node, float after = 1.0f) {
        // A fatal check in a helper leaves the helper, not the test. After a null node the test is
        // marked as failed but the caller carries on, so callers still check what they dereference
        // next.
        ASSERT_NE(node, nullptr);
        m_harness.tapNode(node);
        advance(after);
    }
    /// Appends the Java side's new calls to the log; the log since a mark is what an action caused.
    void collect() {
        // takeCalls() hands the calls over, which leaves m_log as the place where the full history
        // is kept.
        for (const json& call : testing_jni::JavaSide::takeCalls()) {
            m_log.push_back(call);
        }
    }
    // Collects first, so calls made before the mark fall below it. With 12 calls logged the mark
    // is 12, and callsSince(12) starts with the next one to arrive.
    size_t mark() {
        collect();
        return m_log.size();
    }
    json callsSince(size_t from) {
        collect();
        json out = json::array();
        for (size_t i = from; i < m_log.size(); ++i) {
            out.push_back(m_log[i]);
        }
        return out;
    }
    json eventsSince(size_t from) { return testing_jni::JavaSide::eventsIn(callsSince(from)); }

    // Null while another scene is running, which is how the tests notice that the mode was entered
    // or left.
    static TetrisScene* game() { return running<TetrisScene>(); }
    // A point well inside the board, used as the start of the taps and drags.
    static engine::Vec2 boardPoint() { return TetrisMetrics::shared()->getCellCenter({6, 10}); }
    static IVec2 pieceCell(const TetrisScene* scene) {
        const TetrisShape* piece = scene->getFallingShape();
        // Without a falling piece the cell is (-1, -1), which can't be mistaken for a cell on the
        // board.
        return piece != nullptr ? TetrisMetrics::shared()->getCellIndex(piece->getPosition()) : IVec2{-1, -1};
    }

    /// A downward drag of 1.5 cells: two rows.
    void dragDown() {
        const engine::Vec2 p = boardPoint();
        m_harness.touchDown(p);
        frame();
        // 81 is 1.5 times the cell size of 54, and y grows upwards, so down is negative. A frame
        // follows each touch step to let the game handle it before the next.
        m_harness.touchMove(p + engine::Vec2(0, -81));
        frame();
        m_harness.touchUp(p + engine::Vec2(0, -81));
        frame();
    }

    /// Stacks pieces until a spawn fails (a level-up on the way is claimed); the log mark before the last piece.
    size_t stackToTheEnd(TetrisScene* scene) {
        // Marked again before each piece, so the returned mark covers the last placement and the
        // game-over events it caused. A turn of the loop spent on the popup leaves the mark alone
        // but counts towards the limit of 60.
        size_t last = mark();
        for (int pieces = 0; !scene->isOver() && pieces < 60; ++pieces) {
            if (scene->getLevelUpPopup() != nullptr) {
                // The popup gets time to come in before its button is tapped, and three seconds
                // after the tap to pay and leave.
                advance(1.5f);
                tap(tessera::findChildById<engine::Node>(scene->getLevelUpPopup(), "btn_claim"), 3.0f);
                continue;
            }
            last = mark();
            playPiece(true);
        }
        return last;
    }

    /// Steers the falling piece by the plan, drops it and waits for the next piece, the popup or the end.
    /// Returns the rows the placement cleared.
    int playPiece(bool stack = false) {
        TetrisScene* scene = game();
        TetrisShape* piece = scene != nullptr ? scene->getFallingShape() : nullptr;
        // Reports the failure and returns 0 rows; the callers' limits on pieces then end their
        // loops.
        if (piece == nullptr) {
            ADD_FAILURE() << "no falling piece";
            return 0;
        }
        // Keeps the piece alive after the scene lets go of it. The comparisons below go by
        // address, and a freed piece's address could be taken by the next one.
        const engine::RefPtr<TetrisShape> hold(piece);
        const int scoreBefore = scene->getScore();
        const Plan p = plan(scene, piece, stack);
        for (int i = 0; i < p.turns; ++i) {
            const std::string before = piece->data.raw;
            m_harness.tap(boardPoint());
            frame();
            // An unchanged shape means the tap did not turn it, and further taps are given up. The
            // drag below then starts from whatever orientation was reached.
            if (piece->data.raw == before) {
                break;
            }
        }
        // Measured after the turns, since a rotation may move the anchor.
        const int dx = p.column - scene->getAnchorCell(piece).x;
        if (dx != 0) {
            const engine::Vec2 from = boardPoint();
            // The drag goes half a cell beyond the distance needed, in the same direction: three
            // columns right is 3 * 54 + 27 = 189, two columns left is -135.
            const engine::Vec2 to = from + engine::Vec2(static_cast<float>(dx) * 54 + (dx > 0 ? 27.0f : -27.0f), 0);
            m_harness.touchDown(from);
            frame();
            m_harness.touchMove(to);
            frame();
            m_harness.touchUp(to);
            frame();
        }
        // Ten drags of two rows each are more than the 16 rows of the board. The loop ends early
        // when the scene lets go of the piece or a drag no longer moves it.
        for (int i = 0; i < 10 && scene->getFallingShape() == piece; ++i) {
            const IVec2 before = scene->getAnchorCell(piece);
            dragDown();
            if (scene->getAnchorCell(piece) == before) {
                break;
            }
        }
        // A resting piece is still the falling one for a while, so this waits for the landing and
        // the next call for what comes after it: a new piece, the end or the popup.
        playUntil([&] { return scene->getFallingShape() != piece; }, 3.0f);
        playUntil(
            [&] {
                return scene->getFallingShape() != nullptr || scene->isOver() || scene->getLevelUpPopup() != nullptr;
            },
            2.0f);
        // Both waits may have returned early, without collecting; this puts the placement's calls
        // in the log before the caller reads it.
        collect();
        const int points = scene->getScore() - scoreBefore;
        // Works the rows out from the points gained, by trying calculateScore() for 0 to 5 rows. A
        // gain that matches none of them is reported as 0.
        for (int rows = 0; rows <= 5; ++rows) {
            if (TetrisScene::calculateScore(rows) == points) {
                return rows;
            }
        }
        return 0;
    }

    std::string m_folder;
    // Marks are indices into this array, so it may grow but must not be trimmed during a test.
    json m_log = json::array();
};

// The copy of the state file that Play leaves for Relaunch, kept apart from the file the game
// itself goes on writing.
std::string expectedPath(const std::string& folder) {
    return folder + "/TetisState.expected";
}

TEST_F(TetrisGameScenario, Play) {
    // Also removes the copy left by an earlier run. If Play stops halfway, Relaunch fails on the
    // missing file and doesn't check against an old game.
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    // Comes before the settings, coin and level calls below, so that what they store goes to this
    // folder.
    engine::FileUtils::shared().setWritablePath(m_folder + "/");
    // Today's gift is taken: the scenario plays the mode, the gift has its own tests.
    Settings::set(Settings::kFirstUse, false);
    CoinManager::shared()->onDailyCoinCollected();
    // One level below the one that opens the mode, as the lock check in the first step needs.
    LevelManager::shared()->curLevel = 4;
    LevelManager::shared()->saveData();
    HomeScene* home = nullptr;
    TetrisScene* scene = nullptr;
    {
        SCOPED_TRACE("1. locked at classic level 4, open at 5; the mode's entry");
        home = launchHome();
        ASSERT_NE(home, nullptr);
        const engine::Node* button = tessera::findChildById<engine::Node>(home, "btn_tetris");
        ASSERT_NE(button, nullptr);
        const engine::Node* lock = tessera::findChildById<engine::Node>(button, "lock");
        ASSERT_NE(lock, nullptr);
        EXPECT_TRUE(lock->isVisible());
        tap(button);
        EXPECT_EQ(running<HomeScene>(), home) << "a locked mode stays home";

        // Raised while home is on screen and not rebuilt, so the second tap on the same button has
        // to look at the level anew.
        LevelManager::shared()->curLevel = 5;
        LevelManager::shared()->saveData();
        const size_t from = mark();
        // Forgets what home has played, so the music found below was started by entering the mode.
        m_audio->clear();
        // A bare tap and one frame, not tap(): its second of game time would run past the 0.5 s
        // before the first piece, which is measured below.
        m_harness.tapNode(button);
        frame();
        scene = game();
        ASSERT_NE(scene, nullptr) << "home is replaced at once, without a transition";
        EXPECT_EQ(SkinManager::shared()->getActiveSkin(), SkinManager::shared()->getDefaultSkin());
        const std::vector<std::string> paths = m_audio->playedPaths();
        EXPECT_NE(std::find_if(paths.begin(), paths.end(),
                               [](const std::string& path) { return path.ends_with("sfx/tetris_bg.mp3"); }),
                  paths.end());
        advance(0.4f);
        EXPECT_EQ(scene->getFallingShape(), nullptr) << "the first piece waits 0.5 s";
        advance(0.2f);
        ASSERT_NE(scene->getFallingShape(), nullptr);
        EXPECT_EQ(pieceCell(scene), IVec2(6, 0));
        const json events = eventsSince(from);
        // Compares the whole object, so an extra parameter would fail too. The finish count is
        // sent as text, the score and duration as numbers.
        EXPECT_EQ(eventParams(events, "Tetris_game_enter"), (json{{"finish", "0"}, {"score", 0}, {"duration", 0}}));
        EXPECT_GE(countCalls(callsSince(from), "showBannerAd"), 1);
    }
    {
        SCOPED_TRACE("2. steering and landings; the back key changes nothing");
        for (int i = 0; i < 3; ++i) {
            playPiece();
        }
        m_harness.pressBack();
        advance(0.3f);
        EXPECT_EQ(game(), scene);
        EXPECT_EQ(childOf<tessera::DialogBase>(scene), nullptr);
        EXPECT_TRUE(scene->isGravityRunning());
        tap(tessera::findChildById<engine::Node>(scene, "btn_pause"));
        auto* pause = childOf<TetrisExitDialog>(scene);
        ASSERT_NE(pause, nullptr);
        // Compared again after two seconds in the dialog; an unchanged cell shows that gravity is
        // held.
        const IVec2 held = pieceCell(scene);
        m_harness.pressBack();
        advance(2.0f);
        EXPECT_EQ(childOf<TetrisExitDialog>(scene), pause) << "the pause dialog stays";
        EXPECT_EQ(pieceCell(scene), held);
        tap(tessera::findChildById<engine::Node>(pause, "btn_play"));
        EXPECT_TRUE(scene->isGravityRunning());
    }
    {
        SCOPED_TRACE("3 and 4. clears up to the first level-up; the video's 50 coins");
        bool vibrated = false;
        bool threeRows = false;
        int pieces = 0;
        size_t placement = mark();
        while (scene->getLevelUpPopup() == nullptr && !scene->isOver() && pieces++ < 80) {
            // Moved before each piece, so after the loop it stands just ahead of the placement
            // that raised the level.
            placement = mark();
            const int rows = playPiece();
            if (rows >= 3) {
                threeRows = true;
                vibrated = vibrated || countCalls(callsSince(placement), "vibrate") > 0;
            }
            EXPECT_GE(TetrisStateManager::shared()->getBestScore(), scene->getScore());
        }
        // A vibration is expected when some placement cleared three or more rows. If none did,
        // both flags stay false and the check still holds.
        EXPECT_EQ(vibrated, threeRows);
        ASSERT_NE(scene->getLevelUpPopup(), nullptr) << "a level-up within " << pieces << " pieces";
        const std::vector<std::string> names = eventNames(eventsSince(placement));
        const auto up = std::find(names.begin(), names.end(), "Tetris_level_up");
        ASSERT_NE(up, names.end());
        // Guards the dereference below in case the level-up was the last event sent.
        ASSERT_NE(std::next(up), names.end());
        EXPECT_EQ(*std::next(up), "Tetris_level_up_continue");
        advance(1.0f);
        EXPECT_EQ(tessera::findChildById<engine::Label>(scene, "label_score")->getString(),
                  std::to_string(scene->getScore()));

        TetrisLevelUpAnimation* popup = scene->getLevelUpPopup();
        // The popup leaves the scene after the reward, and the reference keeps it valid for the
        // getParent() check that follows.
        const engine::RefPtr<TetrisLevelUpAnimation> hold(popup);
        const IVec2 held = pieceCell(scene);
        m_harness.pressBack();
        advance(5.0f);
        EXPECT_EQ(scene->getLevelUpPopup(), popup) << "the back key leaves the popup up";
        EXPECT_EQ(pieceCell(scene), held) << "gravity held";
        const int coins = CoinManager::shared()->getCount(kCoins);
        tap(tessera::findChildById<engine::Node>(popup, "btn_bonus"), 3.0f);
        EXPECT_EQ(CoinManager::shared()->getCount(kCoins) - coins, 50);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(scene->getLevelUpPopup(), nullptr);
        EXPECT_EQ(tessera::findChildById<engine::Label>(scene, "label_level")->getString(), "Level 2");
        // The next piece may not have appeared yet when the popup closes; until it has, gravity
        // need not be running.
        EXPECT_TRUE(scene->isGravityRunning() || scene->getFallingShape() == nullptr);
        // One more second, to catch a reward that is paid a second time late.
        advance(1.0f);
        EXPECT_EQ(CoinManager::shared()->getCount(kCoins) - coins, 50) << "paid once";

        pieces = 0;
        while (scene->getLevelUpPopup() == nullptr && !scene->isOver() && pieces++ < 120) {
            playPiece();
        }
        ASSERT_NE(scene->getLevelUpPopup(), nullptr) << "a second level-up";
        advance(1.5f);
        const int before = CoinManager::shared()->getCount(kCoins);
        tap(tessera::findChildById<engine::Node>(scene->getLevelUpPopup(), "btn_claim"), 3.0f);
        EXPECT_EQ(CoinManager::shared()->getCount(kCoins) - before, 5);
        EXPECT_EQ(tessera::findChildById<engine::Label>(scene, "label_level")->getString(), "Level 3");
    }
    {
        SCOPED_TRACE("5. pause and play on; pause and home; back into the same game");
        // Between two pieces there is no falling one, and the snapshot below dereferences it.
        playUntil([&] { return scene->getFallingShape() != nullptr; }, 2.0f);
        tap(tessera::findChildById<engine::Node>(scene, "btn_pause"));
        tap(tessera::findChildById<engine::Node>(childOf<TetrisExitDialog>(scene), "btn_play"));
        EXPECT_TRUE(scene->isGravityRunning());
        tap(tessera::findChildById<engine::Node>(scene, "btn_pause"));
        // Taken while the pause dialog holds the game, so the board, piece and queue belong to the
        // same moment. An empty cell becomes a dot and a filled one the last digit of its decor;
        // the comparison after the return tells just dot from digit. The texts are copies and
        // outlive the scene, which is replaced on the way home.
        const std::vector<std::string> board = [&] {
            std::vector<std::string> rows;
            const TetrisFillData model = scene->getBoard();
            for (int r = 0; r < model.rows; ++r) {
                std::string row;
                for (int c = 0; c < model.columns; ++c) {
                    row += model.isFilled(c, r) ? static_cast<char>('0' + model.getCellDecor(c, r) % 10) : '.';
                }
                rows.push_back(row);
            }
            return rows;
        }();
        const std::string falling = scene->getFallingShape()->data.raw;
        const IVec2 cell = pieceCell(scene);
        const int score = scene->getScore();
        std::vector<std::string> queue;
        for (const TetrisShapeSaveData& entry : scene->getDrawer()->getShapeSaveData()) {
            queue.push_back(entry.raw);
        }
        tap(tessera::findChildById<engine::Node>(childOf<TetrisExitDialog>(scene), "btn_exit"));
        home = running<HomeScene>();
        ASSERT_NE(home, nullptr);
        EXPECT_TRUE(TetrisStateManager::shared()->hasSavedGame());
        const size_t from = mark();
        tap(tessera::findChildById<engine::Node>(home, "btn_tetris"));
        scene = game();
        ASSERT_NE(scene, nullptr);
        // Going back into a saved game is not a new entry, so the event is not expected again.
        EXPECT_EQ(countEvent(eventsSince(from), "Tetris_game_enter"), 0);
        EXPECT_EQ(scene->getScore(), score);
        ASSERT_NE(scene->getFallingShape(), nullptr);
        EXPECT_EQ(scene->getFallingShape()->data.raw, falling);
        // Rules out that the same shape was simply spawned again at its starting cell. The row may
        // be larger than before because tap() lets a second pass, and gravity with it.
        EXPECT_NE(pieceCell(scene), IVec2(6, 0));
        EXPECT_GE(pieceCell(scene).y, cell.y) << "in place, fallen at most by gravity since";
        std::vector<std::string> restoredQueue;
        for (const TetrisShapeSaveData& entry : scene->getDrawer()->getShapeSaveData()) {
            restoredQueue.push_back(entry.raw);
        }
        EXPECT_EQ(restoredQueue, queue);
        const TetrisFillData model = scene->getBoard();
        for (int r = 0; r < model.rows; ++r) {
            for (int c = 0; c < model.columns; ++c) {
                EXPECT_EQ(model.isFilled(c, r), board[static_cast<size_t>(r)][static_cast<size_t>(c)] != '.');
            }
        }
    }
    {
        SCOPED_TRACE("6. stacked to the end; the end dialog; a new game");
        const int finished = Settings::getInt(Settings::kTetrisFinish, 0);
        EXPECT_EQ(finished, 0);
        // The mark stands before the last piece, so the events looked up below come from that
        // placement and from what followed it.
        size_t from = stackToTheEnd(scene);
        ASSERT_TRUE(scene->isOver());
        const json events = eventsSince(from);
        const json done = eventParams(events, "Tetris_game_done");
        ASSERT_TRUE(done.is_object()) << events.dump();
        EXPECT_EQ(done.value("finish", ""), "0");
        EXPECT_EQ(done.value("score", -1), scene->getScore());
        EXPECT_EQ(countCalls(callsSince(from), "showAd", 7), 1) << "the interstitial";
        EXPECT_NE(scene->getCellSprite(0, 0)->getFreezeOverlay(), nullptr);
        EXPECT_EQ(Settings::getInt(Settings::kTetrisFinish, 0), 1);
        advance(1.3f);
        auto* dialog = childOf<TetrisDoneDialog>(scene);
        ASSERT_NE(dialog, nullptr);
        // The early tap makes sense while the blocker is up. If the entrance is already over, a
        // tap would start the new game too soon, so the check is left out.
        if (dialog->getBlocker() != nullptr) {
            tap(tessera::findChildById<engine::Node>(dialog, "btn_new"), 0.2f);
            EXPECT_EQ(game(), scene) << "the buttons wait for the entrance";
        }
        playUntil([&] { return dialog->getBlocker() == nullptr; }, 10.0f);
        from = mark();
        tap(tessera::findChildById<engine::Node>(dialog, "btn_new"));
        scene = game();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getScore(), 0);
        const json enter = eventParams(eventsSince(from), "Tetris_game_enter");
        ASSERT_TRUE(enter.is_object());
        // The count of finished games, raised by the game that just ended, travels with the new
        // game's entry event.
        EXPECT_EQ(enter.value("finish", ""), "1");
        playUntil([&] { return scene->getFallingShape() != nullptr; }, 2.0f);
        int cleared = 0;
        int pieces = 0;
        // Goes on until a row has been cleared and at least four turns are done, which gives the
        // second process a game with a score and some filled cells. The limit of 60 also counts
        // turns spent on a popup.
        while ((cleared == 0 || pieces < 4) && !scene->isOver() && pieces++ < 60) {
            if (scene->getLevelUpPopup() != nullptr) {
                advance(1.5f);
                tap(tessera::findChildById<engine::Node>(scene->getLevelUpPopup(), "btn_claim"), 3.0f);
                continue;
            }
            cleared += playPiece();
        }
        EXPECT_GT(cleared, 0);
        ASSERT_FALSE(scene->isOver());
        // The game is left with a piece falling and no popup open, the state that the second
        // process expects to find.
        playUntil([&] { return scene->getFallingShape() != nullptr && scene->getLevelUpPopup() == nullptr; }, 2.0f);
        ASSERT_NE(scene->getFallingShape(), nullptr);
        // The process ends in the mode: what the relaunch must find is the file as last written.
        settle();
        // No frame runs between the wait for the IO queue and this read, so the copy holds the
        // last save made in play.
        const std::vector<uint8_t> bytes = readBytes(TetrisStateManager::statePath());
        std::ofstream out(expectedPath(m_folder), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

// Depends on Play having finished in the same folder, so unlike Play it clears nothing before
// launching.
TEST_F(TetrisGameScenario, Relaunch) {
    const std::vector<uint8_t> bytes = readBytes(expectedPath(m_folder));
    ASSERT_FALSE(bytes.empty()) << "the first run left its game";
    TetrisSavedData expected;
    // What to expect is parsed from the copied file, so the restored scene is compared with what
    // was stored, not with values handed over from the first run.
    ASSERT_TRUE(readSavedData(json::from_msgpack(bytes), expected));
    HomeScene* home = launchHome();
    ASSERT_NE(home, nullptr);
    const size_t from = mark();
    // One frame after the tap the restored piece has not begun to fall, which allows an exact
    // comparison of its cell.
    m_harness.tapNode(tessera::findChildById<engine::Node>(home, "btn_tetris"));
    frame();
    TetrisScene* scene = game();
    ASSERT_NE(scene, nullptr);
    {
        SCOPED_TRACE("7. the game exactly as last saved");
        // Walks the 12 x 16 cells in stored order: index 30 is column 30 % 12 = 6 in row 30 / 12 =
        // 2. An index beyond the stored flags counts as empty.
        for (int i = 0; i < 192; ++i) {
            const TetrisCellSprite* cell = scene->getCellSprite(i % 12, i / 12);
            const bool filled =
                static_cast<size_t>(i) < expected.fillData.size() && expected.fillData[static_cast<size_t>(i)];
            EXPECT_EQ(cell->filled, filled) << i;
            // The decor is compared for filled cells alone, where the index is known to lie within
            // the stored flags.
            if (filled) {
                EXPECT_EQ(cell->decor, expected.fillDecors[static_cast<size_t>(i)]) << i;
            }
        }
        const std::vector<TetrisShapeSaveData> queue = scene->getDrawer()->getShapeSaveData();
        // Fatal, because the loop below reads both lists with one index.
        ASSERT_EQ(queue.size(), expected.shapeData.size());
        for (size_t i = 0; i < queue.size(); ++i) {
            EXPECT_EQ(queue[i].raw, expected.shapeData[i].raw) << i;
            EXPECT_EQ(queue[i].decor, expected.shapeData[i].decor) << i;
        }
        ASSERT_NE(scene->getFallingShape(), nullptr);
        EXPECT_EQ(scene->getFallingShape()->data.raw, expected.fallingShape.raw);
        EXPECT_EQ(pieceCell(scene), expected.position);
        EXPECT_EQ(scene->getScore(), expected.score);
        EXPECT_EQ(TetrisLevelManager::shared()->level, expected.level);
        EXPECT_EQ(TetrisLevelManager::shared()->exp, expected.exp);
        EXPECT_EQ(TetrisStateManager::shared()->getBestScore(), expected.bestScore);
        // The running game can't have set this best score itself, so it must have come through the
        // file from the earlier game.
        EXPECT_GT(expected.bestScore, expected.score) << "game 1's best score";
        // The same address after gravity starts shows that the restored piece goes on falling and
        // was not replaced by a new one.
        const TetrisShape* piece = scene->getFallingShape();
        advance(0.4f);
        EXPECT_FALSE(scene->isGravityRunning());
        advance(0.2f);
        EXPECT_TRUE(scene->isGravityRunning()) << "gravity 0.5 s after entering";
        EXPECT_EQ(scene->getFallingShape(), piece) << "without a spawn";
        EXPECT_EQ(countEvent(eventsSince(from), "Tetris_game_enter"), 0);
    }
    {
        SCOPED_TRACE("the next end counts the saved time on");
        const size_t last = stackToTheEnd(scene);
        ASSERT_TRUE(scene->isOver());
        const json done = eventParams(eventsSince(last), "Tetris_game_done");
        ASSERT_TRUE(done.is_object());
        // The event carries whole seconds, so the saved time is cut the same way: 42.7 s saved
        // asks for at least 42. A missing value reads as -1 and fails.
        EXPECT_GE(done.value("duration", -1), static_cast<int>(expected.duration));
        EXPECT_GT(done.value("duration", -1), 0);
    }
}

} // namespace
