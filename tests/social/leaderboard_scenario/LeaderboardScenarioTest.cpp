// The leaderboard as a player first meets it: the real application launched on a prepared folder (three finished
// classic games, a week best, no game in progress, a nameless guest), the unlock notice over the classic scene,
// the weekly board, the first-visit hint, the profile editor and both boards reloaded, the next page, the tabs and
// the way back, then a piece that beats the week's best, whose submission the server refuses; then a relaunch in
// a new process on the same folder, which sends it again before any page. The CTest entries pass the folder with
// --folder= and chain the runs.

#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"

#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/TableView.h"
#include "framework/widgets/TableViewRow.h"
#include "services/db/DbHelper.h"

#include "classic/Drawer.h"
#include "classic/GameScene.h"
#include "classic/Shape.h"
#include "economy/CoinManager.h"
#include "shell/GameApplication.h"
#include "shell/MenuDialog.h"
#include "shell/Settings.h"
#include "shell/launch/LaunchFixture.h"
#include "social/AccountStore.h"
#include "social/LeaderboardDialog.h"
#include "social/LeaderboardHintDialog.h"
#include "social/LeaderboardUnlockDialog.h"
#include "social/PrefabAvatar.h"
#include "social/UserProfileDialog.h"

#include <filesystem>

namespace {

using engine::testing::LoopbackReply;
using engine::testing::RecordedRequest;
using launchtest::dialogOn;
using launchtest::folderArg;
using nlohmann::json;

// This week's best is low, so that one piece of a new game beats it.
constexpr int kWeekBest = 1;
// No request the tests expect carries this value. It sits between the week's best and the all-time
// best, so a board that picked its best from the wrong span would send 1500 and fail the
// comparisons with 1 and 2000.
constexpr int kMonthBest = 1500;
constexpr int kAllTimeBest = 2000;

// Builds consecutive ranking rows in the shape the server sends. With from 101 and count 40 the
// ranks run from 101 to 140 and the scores fall from 48990 to 48600, so the order by rank is also
// the order by score. The picture number cycles through 1 to 16: rank 15 gets 16 and rank 16
// starts again at 1.
json rows(int from, int count) {
    json out = json::array();
    for (int i = from; i < from + count; ++i) {
        out.push_back({{"id", 1000 + i},
                       {"rank", i},
                       {"score", 50000 - i * 10},
                       {"name", "Player " + std::to_string(i)},
                       {"avatar", "res/avatar/img_portrait_" + std::to_string(i % 16 + 1) + ".png"}});
    }
    return out;
}

class LeaderboardScenario : public launchtest::LaunchTest {
protected:
    void SetUp() override {
        m_folder = folderArg();
        // GTEST_SKIP returns from here and GoogleTest then leaves out the test body, so
        // prepareFolder never gets an empty path to delete and recreate.
        if (m_folder.empty()) {
            GTEST_SKIP() << "run by the CTest entries, which pass --folder=";
        }
        LaunchTest::SetUp();
        kAvatarBaseUrl = m_server.url("/common/");
        // The token given out here is the one the first visit expects back in the session header
        // of its page requests.
        m_server.setReply("/api/user/register", LoopbackReply::make(200, R"({"token":"tok-scn","id":7})"));
        // Rank 150 lies outside the 100 rows of the page, so the player's own rank can only come
        // from the separate field. Both board types get this same reply, because it is set for the
        // path without its query.
        m_server.setReply(
            "/api/user/ranking/top/100",
            LoopbackReply::make(200, json{{"rank", 150}, {"top", rows(1, 100)}, {"ts", 1718452800}}.dump()));
        // The board asks for 100 ranks and gets 40, a short page that must leave it with 140 rows
        // and its noMore flag set.
        m_server.setReply("/api/user/ranking/range", LoopbackReply::make(200, json{{"range", rows(101, 40)}}.dump()));
    }

    // Returns null when the classic scene is not reached, so callers assert on the result before
    // they use it.
    GameScene* launch() {
        if (!launchUntilClassic(m_folder)) {
            return nullptr;
        }
        advance(1.5f);
        return running<GameScene>();
    }

    static engine::Node* byId(const engine::Node* root, const std::string& id) {
        return tessera::findChildById<engine::Node>(root, id);
    }

    // Compares the path without the query and as a whole: the weekly and the all-time page count
    // together, while "/api/user/ranking" does not match the longer page paths below it. The
    // recorded order is kept.
    [[nodiscard]] std::vector<RecordedRequest> requestsTo(const std::string& path) const {
        std::vector<RecordedRequest> out;
        for (const RecordedRequest& r : m_server.requests()) {
            if (r.path == path) {
                out.push_back(r);
            }
        }
        return out;
    }

    /// Drags the first tray piece that fits onto its first place (rows top first) and lets it land.
    void placeAPiece(GameScene* game) {
        for (int slot = 0; slot < 3; ++slot) {
            const Shape* piece = game->drawer->getShapeByIndex(slot);
            // A null piece ends the row loop at once, and the search goes on with the next slot.
            for (int y = 0; piece != nullptr && y < 10; ++y) {
                for (int x = 0; x < 10; ++x) {
                    if (!game->boardModel.canPlaceShape(x, y, piece->data)) {
                        continue;
                    }
                    const engine::Vec2 finger = game->drawer->getShapeWorldPosition(slot);
                    m_harness.touchDown(finger);
                    advance(0.4f);
                    // A failed ASSERT returns from this helper only; the calling test runs on and
                    // meets its own check of the score.
                    ASSERT_NE(game->selectedShape, nullptr) << "slot " << slot << " picked up";
                    // The anchor of a picked-up piece may lie away from the finger, so the finger
                    // must stop short by that offset. With the finger at (100, 50), the anchor at
                    // (100, 130) and the cell at (300, 400), the finger goes to (300, 320). The
                    // anchor is read after the pick-up, since it is the held piece that counts.
                    const engine::Vec2 target =
                        game->metrics.getCellCenter({x, y}) - (game->selectedShape->getShapeAnchorPos() - finger);
                    // Moves at a quarter, half, three quarters and the full way, with a frame
                    // after each, so the drag already stands on the target when the finger lifts.
                    for (int i = 1; i <= 4; ++i) {
                        m_harness.touchMove(finger + (target - finger) * (static_cast<float>(i) / 4.0f));
                        frame();
                    }
                    m_harness.touchUp(target);
                    advance(1.2f);
                    return;
                }
            }
        }
        // Reached only when no slot holds a piece with a free place. The failure is recorded
        // without ending the test.
        ADD_FAILURE() << "no piece fits";
    }

    // Waits until neither board is loading in the same frame. It can't tell a finished load from
    // one that has not begun, so steps that trigger a reload wait for its requests first and call
    // this afterwards.
    bool boardsIdle(const LeaderboardDialog* dialog, float seconds) {
        return framesUntil(
            [dialog] {
                return !dialog->getContent(0)->getBoard()->loading && !dialog->getContent(1)->getBoard()->loading;
            },
            seconds);
    }

    std::string m_folder;
};

/// Three finished games, bests of 1 this week, 1500 this month and 2000 of all time, no game in progress, today's
/// gift taken; the account is made by the launch's registration (a guest without a name).
void prepareFolder(const std::string& folder) {
    // Leftovers of an earlier run would change the bests and the hint flags. The second test must
    // not come through here, as it lives on what the first one leaves in the folder.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Set ahead of the settings, the coin state and the records below, so that they are written
    // with the prepared folder in place.
    engine::FileUtils::shared().setWritablePath(folder + "/");
    Settings::set(Settings::kFirstUse, false);
    Settings::set(Settings::kFinishCount, 3);
    CoinManager::shared()->onDailyCoinCollected();
    for (const auto& [date, record] : std::vector<std::pair<const char*, int>>{
             {"2024-06-14", kWeekBest}, {"2024-06-03", kMonthBest}, {"2023-06-01", kAllTimeBest}}) {
        EXPECT_TRUE(DbHelper::shared()->execSql("INSERT INTO records (date, record) VALUES (?, ?);", date, record));
    }
}

// The numbered steps build on each other and share the game and board pointers. The folder is left
// with a named account, a running game and a failed upload, which are the starting state of
// Relaunch.
TEST_F(LeaderboardScenario, FirstVisit) {
    prepareFolder(m_folder);
    GameScene* game = launch();
    ASSERT_NE(game, nullptr);
    LeaderboardDialog* board = nullptr;
    {
        SCOPED_TRACE("1. the classic scene enters without a game: the unlock notice, once");
        auto* notice = dialogOn<LeaderboardUnlockDialog>(game);
        ASSERT_NE(notice, nullptr);
        // The default is the opposite of the expected value, so a key that was never written fails
        // the check. The other flag checks use their defaults the same way.
        EXPECT_TRUE(Settings::getBool(Settings::kLeaderBoardHint, false));
        EXPECT_TRUE(AccountStore::shared()->getName().empty());
        tap(byId(notice, "btn_confirm"));
        EXPECT_EQ(dialogOn<LeaderboardUnlockDialog>(game), nullptr);
        board = dialogOn<LeaderboardDialog>(game);
        ASSERT_NE(board, nullptr) << "the leaderboard opens as the notice leaves";
        EXPECT_EQ(board->getCurrent(), 0);
        ASSERT_TRUE(boardsIdle(board, 5.0f));
        EXPECT_EQ(board->getContent(0)->getBoard()->rows.size(), 100u);
        EXPECT_EQ(board->getContent(0)->getBoard()->rank, 150);
        const std::vector<RecordedRequest> pages = requestsTo("/api/user/ranking/top/100");
        // Both boards load when the dialog opens, not just the visible one, hence two pages.
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(requestsTo("/api/user/ranking").size(), 0u) << "a nameless player submits nothing";
        std::vector<std::string> targets = {pages[0].target, pages[1].target};
        // The two pages may arrive in either order; sorting puts "normal" ahead of "weekly".
        std::sort(targets.begin(), targets.end());
        EXPECT_EQ(targets[0], "/api/user/ranking/top/100?type=normal&score=" + std::to_string(kAllTimeBest));
        EXPECT_EQ(targets[1], "/api/user/ranking/top/100?type=weekly&score=" + std::to_string(kWeekBest));
        EXPECT_EQ(pages[0].header("X-MTB-SESSION-TOKEN"), "tok-scn");
    }
    {
        SCOPED_TRACE("2. the first-visit hint, its row, the profile editor: a name and the fifth picture");
        auto* hint = dialogOn<LeaderboardHintDialog>(game);
        ASSERT_NE(hint, nullptr);
        EXPECT_FALSE(Settings::getBool(Settings::kFirstEnterLeaderBoard, true));
        EXPECT_EQ(tessera::findChildById<engine::Label>(hint, "hint_ranking")->getString(), "150");
        tap(byId(hint, "hint_self"));
        EXPECT_EQ(dialogOn<LeaderboardHintDialog>(game), nullptr);
        auto* editor = dialogOn<UserProfileDialog>(game);
        ASSERT_NE(editor, nullptr);

        auto* field = tessera::findChildById<engine::ui::EditBox>(editor, "edit_name");
        ASSERT_NE(field, nullptr);
        m_harness.tapNode(field);
        advance(0.1f);
        // The field must be in editing before text is inserted, and the keyboard is closed again
        // before the confirm button is used.
        ASSERT_TRUE(field->isEditing());
        field->insertText("Zoe");
        field->closeKeyboard();
        advance(0.5f);
        auto* grid = tessera::findChildById<tessera::TableView>(editor, "avatar_grid");
        ASSERT_NE(grid, nullptr);
        // The fifth picture is expected as the first of the second row, which means four pictures
        // to a row: 1 * 4 + 0 gives index 4, the one compared with defaultAvatars below.
        auto* row = dynamic_cast<tessera::TableViewRow*>(grid->getCell(0, 1));
        ASSERT_NE(row, nullptr);
        auto* fifth = dynamic_cast<PrefabAvatar*>(row->getWidgets().at(0));
        ASSERT_NE(fifth, nullptr);
        tap(fifth);

        // Named now: each board sends the best again before its page.
        m_server.setReply("/api/user/update",
                          LoopbackReply::make(200, json{{"user", {{"name", "Zoe"}, {"avatar", "picked"}}}}.dump()));
        m_server.setReply("/api/user/ranking", LoopbackReply::make(200, "{}"));
        tap(byId(editor, "btn_confirm"));
        // Two pages from the opening plus one reload for each board make four.
        ASSERT_TRUE(framesUntil([&] { return requestsTo("/api/user/ranking/top/100").size() == 4; }, 5.0f));
        ASSERT_TRUE(boardsIdle(board, 5.0f));
        advance(1.0f);
        EXPECT_EQ(dialogOn<UserProfileDialog>(game), nullptr);
        EXPECT_EQ(AccountStore::shared()->getName(), "Zoe");
        // Checks what was sent, not what came back: the reply names its avatar "picked", which is
        // no use for telling which picture was tapped.
        const json update = json::parse(requestsTo("/api/user/update").front().body);
        EXPECT_EQ(update["name"], "Zoe");
        EXPECT_EQ(update["avatar"], AccountStore::shared()->defaultAvatars.at(4)) << "the fifth picture";

        std::vector<int> submitted;
        for (const RecordedRequest& r : requestsTo("/api/user/ranking")) {
            EXPECT_EQ(r.method, "POST");
            // A body without a score yields -1, which can't pass for either best.
            submitted.push_back(json::parse(r.body).value("score", -1));
        }
        std::sort(submitted.begin(), submitted.end());
        EXPECT_EQ(submitted, (std::vector<int>{kWeekBest, kAllTimeBest}));
        // Each board's submission came before its new page.
        const std::vector<RecordedRequest> all = m_server.requests();
        for (const auto& [best, type] : {std::pair{kWeekBest, "weekly"}, std::pair{kAllTimeBest, "normal"}}) {
            SCOPED_TRACE(type);
            const std::string page = "/api/user/ranking/top/100?type=" + std::string(type);
            // The path is compared first, so the bodies of other requests are never parsed; an
            // empty one would throw.
            const auto submit = std::find_if(all.begin(), all.end(), [best = best](const RecordedRequest& r) {
                return r.path == "/api/user/ranking" && json::parse(r.body).value("score", -1) == best;
            });
            // Searched from the back, because the same page was already fetched once when the
            // dialog opened.
            const auto reload = std::find_if(
                all.rbegin(), all.rend(), [&page](const RecordedRequest& r) { return r.target.rfind(page, 0) == 0; });
            ASSERT_NE(submit, all.end());
            ASSERT_NE(reload, all.rend());
            // Turns the reverse iterator into an index from the front: with 10 requests and the
            // match in the last one, 10 - 0 - 1 gives 9. Both sides are then positions in the same
            // list.
            EXPECT_LT(submit - all.begin(), all.rend() - reload - 1);
        }
        EXPECT_TRUE(Settings::getBool(Settings::kLastUploadRecordsSuccess, false));
        EXPECT_EQ(board->getContent(1)->getBoard()->rows.size(), 100u);
        EXPECT_EQ(tessera::findChildById<engine::Label>(byId(board, "btn_self"), "name")->getString(), "Zoe");
    }
    {
        SCOPED_TRACE("3. scrolled to the end of the weekly board: the next page of 40");
        // Looked up inside board_0 first, so that the tap lands in the weekly board.
        tap(byId(byId(board, "board_0"), "btn_to_bottom"));
        ASSERT_TRUE(framesUntil([&] { return !requestsTo("/api/user/ranking/range").empty(); }, 5.0f));
        ASSERT_TRUE(boardsIdle(board, 5.0f));
        advance(0.5f);
        // The weekly board holds ranks 1 to 100, so the next span starts at 101.
        EXPECT_EQ(requestsTo("/api/user/ranking/range").front().target,
                  "/api/user/ranking/range?type=weekly&low=101&high=200");
        EXPECT_EQ(board->getContent(0)->getBoard()->rows.size(), 140u);
        EXPECT_TRUE(board->getContent(0)->getBoard()->noMore);
    }
    {
        SCOPED_TRACE("4. the all-time tab, then back to the game");
        tap(byId(board, "btn_all"));
        EXPECT_EQ(board->getCurrent(), 1);
        EXPECT_TRUE(byId(board, "board_1")->isVisible());
        EXPECT_FALSE(byId(board, "board_0")->isVisible());
        EXPECT_EQ(tessera::findChildById<engine::Label>(board, "cell_label")->getString(), "All time best");
        EXPECT_EQ(tessera::findChildById<engine::Label>(byId(board, "btn_self"), "cell_score")->getString(),
                  std::to_string(kAllTimeBest));
        tap(byId(board, "btn_back"));
        EXPECT_EQ(dialogOn<LeaderboardDialog>(game), nullptr);
        // The same pointer as at the start: the leaderboard lay over the running game and did not
        // replace it.
        EXPECT_EQ(running<GameScene>(), game);
    }
    {
        SCOPED_TRACE("5. a piece beats this week's best; the leaderboard from the menu sends it, and the server fails");
        placeAPiece(game);
        // Without a score above 1 the week's best would stay as it was and the submission below
        // would prove nothing.
        ASSERT_GT(game->score, kWeekBest);
        m_server.setReply("/api/user/ranking", LoopbackReply::make(500, "down"));
        // The two submissions of step 2 are still in the record, so the new one is counted from
        // here.
        const size_t before = requestsTo("/api/user/ranking").size();
        tap(byId(game, "btn_menu"));
        auto* menu = dialogOn<MenuDialog>(game);
        ASSERT_NE(menu, nullptr);
        tap(byId(menu, "btn_rank"));
        ASSERT_TRUE(framesUntil([&] { return requestsTo("/api/user/ranking").size() == before + 1; }, 5.0f));
        // The request is recorded before its reply has been handled; these frames let the failure
        // reach the flag.
        advance(0.5f);
        EXPECT_EQ(json::parse(requestsTo("/api/user/ranking").back().body).value("score", -1), game->score);
        EXPECT_FALSE(Settings::getBool(Settings::kLastUploadRecordsSuccess, true));
        auto* again = dialogOn<LeaderboardDialog>(game);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(dialogOn<LeaderboardHintDialog>(game), nullptr) << "the hint came once";
        tap(byId(again, "btn_back"));
        settle();
    }
}

// Needs the folder as FirstVisit left it and prepares nothing itself.
TEST_F(LeaderboardScenario, Relaunch) {
    m_server.setReply("/api/user/ranking", LoopbackReply::make(200, "{}"));
    GameScene* game = launch();
    ASSERT_NE(game, nullptr);
    advance(1.0f);
    EXPECT_EQ(dialogOn<LeaderboardUnlockDialog>(game), nullptr) << "the notice is shown once";
    EXPECT_EQ(AccountStore::shared()->getName(), "Zoe");
    EXPECT_TRUE(requestsTo("/api/user/register").empty()) << "the guest of the first run is kept";

    tap(byId(game, "btn_menu"));
    auto* menu = dialogOn<MenuDialog>(game);
    ASSERT_NE(menu, nullptr);
    tap(byId(menu, "btn_rank"));
    auto* board = dialogOn<LeaderboardDialog>(game);
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(framesUntil([&] { return requestsTo("/api/user/ranking/top/100").size() == 2; }, 5.0f));
    ASSERT_TRUE(boardsIdle(board, 5.0f));
    EXPECT_EQ(dialogOn<LeaderboardHintDialog>(game), nullptr) << "a named player gets no hint";

    // The menu sends the running game's record; the failure of the first run makes each board send its best again
    // (the all-time best, 2000, is sent by nothing else). Each upload opens a connection of its own while the pages
    // ride a kept one, so the order of arrival says nothing about the order of sending: take every upload.
    EXPECT_GT(game->score, kWeekBest) << "the game of the first run goes on";
    const std::vector<RecordedRequest> all = m_server.requests();
    std::vector<int> before;
    for (auto it = all.begin(); it != all.end(); ++it) {
        if (it->path == "/api/user/ranking") {
            EXPECT_EQ(it->method, "POST");
            before.push_back(json::parse(it->body).value("score", -1));
        }
    }
    std::sort(before.begin(), before.end());
    // The running game's score is now also the week's best, so it arrives twice, from the menu and
    // from the weekly board. A score of 4 gives 4, 4, 2000. The sorted comparison relies on the
    // score not passing 2000.
    EXPECT_EQ(before, (std::vector<int>{game->score, game->score, kAllTimeBest}));
    EXPECT_TRUE(Settings::getBool(Settings::kLastUploadRecordsSuccess, false));
    EXPECT_EQ(board->getContent(0)->getBoard()->rows.size(), 100u);
    EXPECT_EQ(tessera::findChildById<engine::Label>(byId(board, "btn_self"), "name")->getString(), "Zoe");
    tap(byId(board, "btn_back"));
}

} // namespace
