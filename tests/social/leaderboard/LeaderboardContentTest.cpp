/*
 * Tests the board view against a loopback server: a prepared page goes in as the reply, and the
 * cells and labels of the table are read back. Making a view starts its first load, so the reply
 * has to be set before the view is made. The rows live in board data owned by LeaderboardManager,
 * which reports to the view as its listener, and the player's own row combines the rank in the
 * reply with the best score in StateManager. These shared objects outlive a view, so they are
 * cleared for each test, and in loops for each case.
 */
#include "social/LeaderboardContent.h"

#include "tests/shell/DialogFixture.h"
#include "tests/social/account/AccountFixture.h"

#include "engine/testing/MainThreadWait.h"
#include "engine/text/Label.h"

#include "framework/util/DateUtils.h"
#include "framework/widgets/TableView.h"

#include "classic/StateManager.h"
#include "social/LeaderboardCell.h"

namespace {

using accounttest::account;
using accounttest::setAccount;
using engine::testing::LoopbackReply;
using engine::testing::LoopbackServer;
using nlohmann::json;

// Ranks run from first and ids from 100 + first, so rows(101, 40) gives ranks 101 to 140 with ids
// 201 to 240. A score of 0 stands for falling scores of 9000, 8999 and so on; any other value is
// given to every row.
json rows(int first, int count, int score = 0) {
    json out = json::array();
    for (int i = 0; i < count; ++i) {
        out.push_back({{"id", 100 + first + i},
                       {"rank", first + i},
                       {"score", score != 0 ? score : 9000 - i},
                       {"name", "P" + std::to_string(first + i)},
                       {"avatar", "img_portrait_2.png"}});
    }
    return out;
}

class LeaderboardContentTest : public shelltest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        engine::wallclock::setForTesting(accounttest::kNowMs);
        m_server = std::make_unique<LoopbackServer>();
        // Has to be in place before a view is made, since the first request goes out at once.
        kBaseUrl = m_server->url("/api/");
        AccountInfo nameless = account("tok-view", AccountType::Guest, 42);
        nameless.name.clear();
        setAccount(nameless);
        Settings::set(Settings::kLastUploadRecordsSuccess, true);
        // Best scores and loaded boards would otherwise carry over and put rows into the next test
        // that it did not ask for.
        StateManager::shared()->clearData();
        LeaderboardManager::shared()->clearData();
        (void)testing_jni::JavaSide::takeCalls();
    }
    void TearDown() override {
        m_server->releaseHangs();
        DialogTest::TearDown();
        engine::wallclock::setForTesting(std::nullopt);
    }

    /// The view of that board in the running scene, once its first page has been answered.
    LeaderboardContent* open(LeaderboardManager::Type type, const std::string& reply, int status = 200) {
        m_server->setReply("/api/user/ranking/top/100", LoopbackReply::make(status, reply));
        auto* view = tessera::make<LeaderboardContent>(scene, type);
        EXPECT_NE(view, nullptr);
        settle(view);
        return view;
    }
    // The loading flag drops after a failure as well as after a success, so this wait serves both.
    // The frames that follow give the table time to show the new rows.
    void settle(LeaderboardContent* view) {
        EXPECT_TRUE(engine::testing::runMainThreadUntil([view] { return !view->getBoard()->loading; }));
        harness.step(engine::testing::Harness::kFrame, 2);
    }
    static LeaderboardCell* cell(LeaderboardContent* view, int row) {
        return dynamic_cast<LeaderboardCell*>(view->getTableView()->getCell(0, row));
    }
    // A label that is missing and one that is hidden both give an empty string, so a comparison
    // with a real number fails in either case.
    static std::string text(LeaderboardCell* cell, const std::string& id) {
        auto* label = tessera::findChildById<engine::Label>(cell, id);
        return label != nullptr && label->isVisible() ? label->getString() : "";
    }

    std::unique_ptr<LoopbackServer> m_server;
};

TEST_F(LeaderboardContentTest, ANamelessPlayerIsInsertedAtTheirRank) {
    StateManager::shared()->updateDateRecords(300);
    LeaderboardContent* view =
        open(LeaderboardManager::kWeekly, json{{"rank", 5}, {"top", rows(1, 100)}, {"ts", 1714560000}}.dump());
    EXPECT_TRUE(view->isFakeSelfOnLeaderboard());
    // The hundred rows of the reply and the player's own. Rank 5 becomes index 4, so the four rows
    // above it must be unchanged.
    EXPECT_EQ(view->numOfCellsInSection(0), 101);
    for (int row = 0; row < 4; ++row) {
        SCOPED_TRACE(row);
        LeaderboardCell* c = cell(view, row);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->getNameLabel()->getString(), "P" + std::to_string(row + 1));
        // A row of another player may lack the marker altogether or merely hide it; both count as
        // not being the own row.
        EXPECT_TRUE(c->getMeLabel() == nullptr || !c->getMeLabel()->isVisible());
    }
    LeaderboardCell* own = cell(view, 4);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(text(own, "lb_ranking"), "5");
    EXPECT_EQ(text(own, "score"), "300");
    ASSERT_NE(own->getMeLabel(), nullptr);
    EXPECT_TRUE(own->getMeLabel()->isVisible());
    EXPECT_EQ(own->getMeLabel()->getString(), "Me"); // no name: the marker stands in its place
    // The server's fifth row sits one place lower now. Its rank is shown as 6 so that no two rows
    // carry the same number, while its name is still P5.
    LeaderboardCell* moved = cell(view, 5);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(text(moved, "lb_ranking"), "6");
    EXPECT_EQ(moved->getNameLabel()->getString(), "P5");
}

TEST_F(LeaderboardContentTest, OwnRowEdgesOfAFinishedBoard) {
    struct Case {
        const char* name;
        int rank;
        int best;
        int cells;
        int ownRow; // -1: none
        const char* ownRank;
    };
    // Without a best score or a rank there is no own row and the ten rows stay as they are. A rank
    // beyond the list puts the own row at the end, index 10, still showing its real rank: 50 is
    // not turned into 11.
    const Case kCases[] = {
        {"best of 0", 5, 0, 10, -1, ""},
        {"rank 0", 0, 300, 10, -1, ""},
        {"rank past the end", 50, 300, 11, 10, "50"},
        {"rank just after", 11, 300, 11, 10, "11"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The best score and the board both belong to shared objects, so each case clears them
        // before setting its own.
        StateManager::shared()->clearData();
        StateManager::shared()->updateDateRecords(c.best);
        LeaderboardManager::shared()->clearData();
        LeaderboardContent* view =
            open(LeaderboardManager::kWeekly, json{{"rank", c.rank}, {"top", rows(1, 10)}}.dump());
        // Ten rows are less than a full page of a hundred, so the board has ended and there is no
        // second section with a spinner.
        EXPECT_EQ(view->numOfSections(), 1);
        ASSERT_EQ(view->numOfCellsInSection(0), c.cells);
        for (int row = 0; row < c.cells; ++row) {
            LeaderboardCell* rowCell = cell(view, row);
            ASSERT_NE(rowCell, nullptr) << row;
            const bool self = rowCell->getMeLabel() != nullptr && rowCell->getMeLabel()->isVisible();
            EXPECT_EQ(self, row == c.ownRow) << row;
            if (row == c.ownRow) {
                EXPECT_EQ(text(rowCell, "lb_ranking"), c.ownRank);
            }
        }
        // The board data has a single listener, so the old view leaves before the next case makes
        // its own.
        view->removeFromParent();
    }
}

TEST_F(LeaderboardContentTest, RowsWithoutRankOrScoreShowOnlyTheirBackground) {
    // One fault to a row: index 1 has a rank but no score, index 2 a score but no rank. Index 0 is
    // left whole, to show that good rows are still drawn.
    json top = rows(1, 3);
    top[1]["score"] = 0;
    top[2]["rank"] = -1;
    LeaderboardContent* view = open(LeaderboardManager::kAllTime, json{{"rank", 1}, {"top", top}}.dump());
    for (int row : {1, 2}) {
        LeaderboardCell* c = cell(view, row);
        ASSERT_NE(c, nullptr);
        EXPECT_FALSE(c->getNameLabel()->isVisible()) << row;
        EXPECT_FALSE(tessera::findChildById<engine::Node>(c, "avatar")->isVisible()) << row;
    }
    EXPECT_TRUE(cell(view, 0)->getNameLabel()->isVisible());
}

TEST_F(LeaderboardContentTest, TopThreeAndLongNamesStayInsideTheirWidths) {
    // A score of ten digits that still fits a 32-bit int, so the label has to cope with about the
    // widest number it can get.
    json top = rows(1, 5, 2000000000);
    top[3]["name"] = std::string(200, 'W');
    LeaderboardContent* view = open(LeaderboardManager::kAllTime, json{{"rank", 1}, {"top", top}}.dump());
    for (int row = 0; row < 3; ++row) {
        engine::Label* big = cell(view, row)->getBigScore();
        ASSERT_NE(big, nullptr);
        EXPECT_TRUE(big->isVisible());
        // The content size leaves out the node's own scale, so the two are multiplied to get the
        // width on screen.
        EXPECT_LE(big->getContentSize().width * big->getScaleX(), 180.5f) << row;
        EXPECT_FALSE(tessera::findChildById<engine::Node>(cell(view, row), "score")->isVisible());
    }
    // The long name is cut, not scaled. The lower bound catches a cut that takes too much, and the
    // search for another letter shows that no dots were added at the end.
    engine::Label* name = cell(view, 3)->getNameLabel();
    EXPECT_LE(name->getContentSize().width, 280.f);
    EXPECT_GT(name->getContentSize().width, 200.f);
    EXPECT_EQ(name->getString().find_first_not_of('W'), std::string::npos);
}

TEST_F(LeaderboardContentTest, AFailedFirstPageShowsOfflineOnlyWithoutRows) {
    LeaderboardContent* view = open(LeaderboardManager::kWeekly, "down", 500);
    engine::Node* offline = tessera::findChildById<engine::Node>(view, "board_offline");
    ASSERT_NE(offline, nullptr);
    EXPECT_TRUE(offline->isVisible());
    EXPECT_FALSE(view->getTableView()->isVisible());
    const std::vector<std::string> events = accounttest::eventsIn(testing_jni::JavaSide::takeCalls());
    EXPECT_NE(std::find(events.begin(), events.end(), "leaderboard_load_failed"), events.end());

    // Held, so that the loading state is still up after the tap's frames.
    m_server->setReply("/api/user/ranking/top/100",
                       LoopbackReply::heldUntilRelease(LoopbackReply::make(200, json{{"top", rows(1, 4)}}.dump())));
    // The retry asks again at once, although the clock has not moved since the failed load.
    tap(view, "btn_retry");
    EXPECT_TRUE(tessera::findChildById<engine::Node>(view, "board_loading")->isVisible());
    m_server->releaseHangs();
    settle(view);
    EXPECT_FALSE(offline->isVisible());
    EXPECT_TRUE(view->getTableView()->isVisible());
    EXPECT_EQ(view->getBoard()->rows.size(), 4u);

    // A later failure keeps the rows on show.
    engine::wallclock::advanceForTesting(31000);
    m_server->setReply("/api/user/ranking/top/100", LoopbackReply::make(500, "down"));
    // Unlike the first failure, this one finds four rows already loaded, so the offline notice
    // must stay away.
    view->reloadTopUser(false);
    settle(view);
    EXPECT_FALSE(offline->isVisible());
    EXPECT_TRUE(view->getTableView()->isVisible());
    EXPECT_EQ(view->getBoard()->rows.size(), 4u);
}

TEST_F(LeaderboardContentTest, TheWeeklyCountdownStartsWithTheServerTime) {
    // A failing first load brings no server time, so the label has to keep its dashes after the
    // answer as well as before it.
    m_server->setReply("/api/user/ranking/top/100", LoopbackReply::make(500, "down"));
    auto* weekly = tessera::make<LeaderboardContent>(scene, LeaderboardManager::kWeekly);
    auto* countdown = tessera::findChildById<engine::Label>(weekly, "countdown");
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->getString(), "--");
    settle(weekly);
    EXPECT_EQ(countdown->getString(), "--");

    // Wednesday 2024-05-01 10:40 UTC: 3 days 13 h 20 min to Sunday.
    engine::timezone::set("UTC");
    // Loads are throttled by the clock, so it is moved 31 s on before the view is asked to load
    // again.
    engine::wallclock::advanceForTesting(31000);
    m_server->setReply("/api/user/ranking/top/100",
                       LoopbackReply::make(200, json{{"top", rows(1, 3)}, {"ts", 1714560000}}.dump()));
    weekly->reloadTopUser(false);
    settle(weekly);
    const std::string first = countdown->getString();
    // 307200 is 3 * 86400 + 13 * 3600 + 20 * 60. The display is one second below that once
    // settle() has run, and one more after the full second that follows. The fixed time zone keeps
    // the figure independent of the machine.
    EXPECT_EQ(first, tessera::formatDuration(307200 - 1));
    harness.advance(1.0f);
    EXPECT_EQ(countdown->getString(), tessera::formatDuration(307200 - 2));

    auto* allTime = tessera::make<LeaderboardContent>(scene, LeaderboardManager::kAllTime);
    EXPECT_EQ(tessera::findChildById<engine::Label>(allTime, "countdown"), nullptr);

    const engine::RefPtr<LeaderboardContent> keep(weekly); // looked at after it leaves the scene
    weekly->removeFromParent();
    // Leaving the scene must undo both links: the board no longer reports to the view, and the
    // view's update no longer runs.
    EXPECT_EQ(LeaderboardManager::shared()->getLeaderboardData(LeaderboardManager::kWeekly)->listener, nullptr);
    EXPECT_FALSE(weekly->isScheduled("update"));
    // The all-time view started a load of its own, which is awaited so that it does not run on
    // into the tear-down.
    settle(allTime);
}

TEST_F(LeaderboardContentTest, TheSpinnerRowGoesOnceTheBoardEnds) {
    // A full page of a hundred leaves open whether more rows follow, so the table has a second
    // section for the spinner.
    LeaderboardContent* view = open(LeaderboardManager::kAllTime, json{{"rank", 1}, {"top", rows(1, 100)}}.dump());
    EXPECT_EQ(view->numOfSections(), 2);
    m_server->setReply("/api/user/ranking/range", LoopbackReply::make(200, json{{"range", rows(101, 40)}}.dump()));
    // The next page brings 40 rows, which ends the board: the spinner's section goes, and 100 + 40
    // rows make 139 the last index.
    view->getBoard()->loadMoreUsers();
    settle(view);
    EXPECT_EQ(view->numOfSections(), 1);
    EXPECT_EQ(view->numOfCellsInSection(0), 140);
    // The rows on screen kept their place while the page was added below.
    view->getTableView()->jumpToBottom();
    harness.step(engine::testing::Harness::kFrame, 2);
    EXPECT_NE(view->getTableView()->getCell(0, 139), nullptr);
}

TEST_F(LeaderboardContentTest, AViewThatNeverRanLetsGoOfItsBoardAndItsLateReplyIsHarmless) {
    // Built into a node outside any scene (a dialog opened while its scene goes): no onExit ever comes.
    m_server->setReply("/api/user/ranking/top/100",
                       LoopbackReply::make(200, json{{"rank", 3}, {"top", rows(1, 5)}}.dump(), {}, 0.2));
    // The board belongs to the manager and outlives the view, so this pointer can still be used
    // after the view has gone.
    LeaderboardData* board = LeaderboardManager::shared()->getLeaderboardData(LeaderboardManager::kWeekly);
    {
        // The holder is the one owner of the node tree; the end of this block releases it while
        // the reply, delayed by 0.2 s, is still on its way.
        engine::RefPtr<engine::Node> holder(engine::Node::create());
        ASSERT_NE(tessera::make<LeaderboardContent>(holder.get(), LeaderboardManager::kWeekly), nullptr);
        EXPECT_NE(board->listener, nullptr);
    }
    harness.step(); // the autorelease pool lets the view go
    EXPECT_EQ(board->listener, nullptr);
    EXPECT_TRUE(engine::testing::runMainThreadUntil([board] { return !board->loading; }));
    // The late page is stored in the board even though no view is listening any more.
    EXPECT_EQ(board->rows.size(), 5u);
}

} // namespace
