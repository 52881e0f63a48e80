#include "social/LeaderboardDialog.h"

#include "tests/shell/DialogFixture.h"
#include "tests/social/account/AccountFixture.h"

#include "engine/testing/MainThreadWait.h"
#include "engine/text/Label.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/widgets/FlatButton.h"

#include "bridge/AdManager.h"
#include "classic/StateManager.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "social/LeaderboardTags.h"

namespace {

using accounttest::account;
using accounttest::setAccount;
using engine::testing::LoopbackReply;
using engine::testing::LoopbackServer;
using nlohmann::json;

json rows(int count) {
    json out = json::array();
    for (int i = 1; i <= count; ++i) {
        out.push_back({{"id", 100 + i},
                       {"rank", i},
                       {"score", 9000 - i * 10},
                       {"name", "P" + std::to_string(i)},
                       {"avatar", "img_portrait_" + std::to_string(i % 16 + 1) + ".png"}});
    }
    return out;
}

template <typename Base> class LeaderboardDialogFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped()) {
            return;
        }
        engine::wallclock::setForTesting(accounttest::kNowMs);
        m_server = std::make_unique<LoopbackServer>();
        kBaseUrl = m_server->url("/api/");
        Settings::set(Settings::kLastUploadRecordsSuccess, true);
        StateManager::shared()->clearData();
        LeaderboardManager::shared()->clearData();
        (void)testing_jni::JavaSide::takeCalls();
    }
    void TearDown() override {
        if (m_server) {
            m_server->releaseHangs();
        }
        Base::TearDown();
        engine::wallclock::setForTesting(std::nullopt);
    }
    void setNamed(bool named) {
        AccountInfo info = account("tok-dlg", AccountType::Guest, 42);
        if (!named) {
            info.name.clear();
        }
        setAccount(info);
    }
    LeaderboardDialog* openDialog() {
        auto* dialog = tessera::show<LeaderboardDialog>(0.0f);
        EXPECT_NE(dialog, nullptr);
        this->harness.step();
        return dialog;
    }
    void waitBoards(LeaderboardDialog* dialog) {
        EXPECT_TRUE(engine::testing::runMainThreadUntil([dialog] {
            return !dialog->getContent(0)->getBoard()->loading && !dialog->getContent(1)->getBoard()->loading;
        }));
        this->harness.step(engine::testing::Harness::kFrame, 2);
    }

    std::unique_ptr<LoopbackServer> m_server;
};

using LeaderboardDialogTest = LeaderboardDialogFixture<shelltest::DialogTest>;

TEST_F(LeaderboardDialogTest, OpensOnTheWeeklyBoardAndSwitchesTabs) {
    setNamed(true);
    StateManager::shared()->updateDateRecords(700);
    m_server->setReply("/api/user/ranking/top/100",
                       LoopbackReply::make(200, json{{"rank", 7}, {"top", rows(30)}, {"ts", 1714560000}}.dump()));
    LeaderboardDialog* dialog = openDialog();
    waitBoards(dialog);
    const std::vector<std::string> events = accounttest::eventsIn(testing_jni::JavaSide::takeCalls());
    EXPECT_NE(std::find(events.begin(), events.end(), "Leaderboard_show"), events.end());

    auto* week = tessera::findChildById<engine::Node>(dialog, "board_0");
    auto* all = tessera::findChildById<engine::Node>(dialog, "board_1");
    ASSERT_NE(week, nullptr);
    ASSERT_NE(all, nullptr);
    EXPECT_TRUE(week->isVisible());
    EXPECT_FALSE(all->isVisible());
    auto* self = node<engine::Node>(dialog, "btn_self");
    EXPECT_EQ(node<engine::Label>(self, "lb_ranking")->getString(), "7");
    EXPECT_EQ(node<engine::Label>(self, "name")->getString(), "Ann");
    EXPECT_EQ(node<engine::Label>(self, "cell_score")->getString(), "700");
    EXPECT_EQ(node<engine::Label>(dialog, "cell_label")->getString(), "Week Best");

    tap(dialog, "btn_all");
    EXPECT_EQ(dialog->getCurrent(), 1);
    EXPECT_FALSE(week->isVisible());
    EXPECT_TRUE(all->isVisible());
    EXPECT_EQ(node<engine::Label>(dialog, "cell_label")->getString(), "All time best");
    auto* tags = node<LeaderboardTags>(dialog, "tags");
    ASSERT_NE(tags, nullptr);
    EXPECT_TRUE(tags->getButton(1)->isSelected());
    EXPECT_FALSE(tags->getButton(1)->isEnabled());
    EXPECT_TRUE(tags->getButton(0)->isEnabled());

    tap(dialog, "btn_week");
    EXPECT_EQ(dialog->getCurrent(), 0);
    EXPECT_TRUE(week->isVisible());

    engine::RefPtr<LeaderboardDialog> held(dialog);
    tap(dialog, "btn_back");
    settle();
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(LeaderboardManager::shared()->getLeaderboardData(LeaderboardManager::kWeekly)->listener, nullptr);
}

TEST_F(LeaderboardDialogTest, TheOwnRowFollowsBestAndRank) {
    struct Case {
        const char* name;
        int best;
        int rank;
        bool icon;
        bool number;
        bool spinner;
        bool pencil;
    };
    const Case kCases[] = {
        {"no best", 0, 5, true, false, false, true},
        {"a medal", 500, 2, true, false, false, false},
        {"a number", 500, 12, false, true, false, false},
        {"rank unknown", 500, 0, false, false, true, false},
    };
    setNamed(true);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        StateManager::shared()->clearData();
        StateManager::shared()->updateDateRecords(c.best);
        LeaderboardManager::shared()->clearData();
        m_server->setReply("/api/user/ranking/top/100",
                           LoopbackReply::make(200, json{{"rank", c.rank}, {"top", rows(3)}}.dump()));
        LeaderboardDialog* dialog = openDialog();
        waitBoards(dialog);
        auto* self = node<engine::Node>(dialog, "btn_self");
        EXPECT_EQ(node<engine::Node>(self, "ic_ranking")->isVisible(), c.icon);
        EXPECT_EQ(node<engine::Node>(self, "lb_ranking")->isVisible(), c.number);
        EXPECT_EQ(self->getChildByName("loading") != nullptr, c.spinner);
        EXPECT_EQ(node<engine::Node>(self, "pencil")->getActionByTag(10) != nullptr, c.pencil);
        dialog->updateSelfInfo();
        EXPECT_EQ(self->getChildByName("loading") != nullptr, c.spinner) << "the spinner is added once";
        dialog->removeFromParent();
        harness.step();
    }
}

TEST_F(LeaderboardDialogTest, TheBannerStaysAsItWasFound) {
    for (const bool showing : {true, false}) {
        SCOPED_TRACE(showing);
        if (showing) {
            AdManager::shared()->showBanner();
        } else {
            AdManager::shared()->hideBanner();
        }
        harness.step();
        const bool before = AdManager::shared()->isBannerShowing();
        LeaderboardDialog* dialog = openDialog();
        EXPECT_TRUE(AdManager::shared()->isBannerShowing() || !AdManager::shared()->isEnabled());
        dialog->removeFromParent();
        harness.step();
        EXPECT_EQ(AdManager::shared()->isBannerShowing(), before);
    }
}

TEST_F(LeaderboardDialogTest, TheLayoutsHoldEveryIdTheCodeLooksUp) {
    struct Case {
        const char* path;
        std::vector<const char*> ids;
    };
    const Case kCases[] = {
        {"layout/leaderboard/leaderboard_dialog.xml",
         {"btn_back", "btn_self", "ic_ranking", "lb_ranking", "avatar", "pencil", "name", "cell_score", "cell_label"}},
        {"layout/leaderboard/leaderboard_tag.xml", {"show_bg", "hide_bg", "btn_week", "btn_all"}},
        {"layout/leaderboard/leaderboard_cell.xml", {"ic_ranking", "lb_ranking", "avatar", "name", "score"}},
    };
    nlohmann::json values = SkinManager::shared()->getActiveSkin()->getConfig();
    values["bgHeight"] = "874.000000";
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        engine::RefPtr<engine::Node> root(tessera::makeNodeWithXml(nullptr, c.path, values));
        ASSERT_NE(root.get(), nullptr);
        for (const char* id : c.ids) {
            EXPECT_NE(tessera::findChildById<engine::Node>(root.get(), id), nullptr) << id;
        }
    }
}

class LeaderboardDialogRenderTest : public LeaderboardDialogFixture<shelltest::DialogRenderFixture> {};

TEST_F(LeaderboardDialogRenderTest, TheWeeklyBoardWithMedalsAndTheOwnRow) {
    setNamed(true);
    StateManager::shared()->updateDateRecords(4321);
    m_server->setReply("/api/user/ranking/top/100",
                       LoopbackReply::make(200, json{{"rank", 14}, {"top", rows(40)}, {"ts", 1714560000}}.dump()));
    LeaderboardDialog* dialog = openDialog();
    waitBoards(dialog);
    // The tab bar lies above the board, inside the screen.
    auto* shown = node<engine::Node>(dialog, "show_bg");
    const engine::Vec2 at = shown->convertToWorldSpace({0, 0});
    EXPECT_GT(at.y, dialog->getContent(0)->getPositionY() + dialog->getContent(0)->getContentSize().height - 1);
    EXPECT_LT(at.y + shown->getContentSize().height, 1334);
    engine::Image* frame = render("leaderboard_dialog");
    ASSERT_NE(frame, nullptr);
}

} // namespace
