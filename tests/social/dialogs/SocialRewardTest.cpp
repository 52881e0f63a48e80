/*
 * Drives the two follow dialogs and the reward dialog behind them, checking that the 50 coins are
 * paid by the claim button and not by opening or by Back. A flag in Settings, one for each
 * network, carries the state: the test sets it, opening and Back leave it set, and a claim clears
 * it. follow() walks the path from the follow button to the reward dialog, while chestShown()
 * shows a fresh dialog and reads the chest on its button. The recorded Java calls are taken at
 * each stage, so a check looks at the calls made since the previous take.
 */
#include "AccountDialogsFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/text/Label.h"

#include "shell/FacebookLikeDialog.h"
#include "shell/InsLikeDialog.h"
#include "social/SNSRewardDialog.h"

namespace {

using namespace dialogstest;

class SocialRewardTest : public AccountDialogsTest {
protected:
    /// Opens the follow dialog and taps its action; the reward dialog it opened, or null.
    SNSRewardDialog* follow(bool instagram) {
        engine::RefPtr<tessera::DialogBase> dialog;
        if (instagram) {
            dialog = tessera::show<InsLikeDialog>();
        } else {
            dialog = tessera::show<FacebookLikeDialog>(false);
        }
        EXPECT_NE(dialog.get(), nullptr);
        settle();
        tap(dialog, instagram ? "btn_follow" : "btn_like");
        settle();
        const auto rewards = dialogsOf<SNSRewardDialog>();
        return rewards.empty() ? nullptr : rewards.front();
    }

    // A missing button or chest counts as not shown. The dialog is taken off again here, so the
    // follow() that comes next works with its own.
    static bool chestShown(bool instagram) {
        engine::RefPtr<tessera::DialogBase> dialog;
        if (instagram) {
            dialog = tessera::show<InsLikeDialog>();
        } else {
            dialog = tessera::show<FacebookLikeDialog>(false);
        }
        const auto* button = tessera::findChildById<engine::Node>(dialog, instagram ? "btn_follow" : "btn_like");
        const engine::Node* chest = button != nullptr ? button->getChildByName("chest") : nullptr;
        const bool shown = chest != nullptr && chest->isVisible();
        dialog->removeFromParent();
        return shown;
    }
};

TEST_F(SocialRewardTest, TheRewardIsPaidOnceAndOnlyAtTheClaim) {
    enum Action { Claim, Back };
    struct Case {
        const char* name;
        bool instagram;
        Action action;
    };
    const Case kCases[] = {
        {"Facebook, claimed", false, Claim},
        {"Facebook, closed with Back", false, Back},
        {"Instagram, claimed", true, Claim},
        {"Instagram, closed with Back", true, Back},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Settings::clearAllData();
        const char* flag = c.instagram ? Settings::kFirstInsFollow : Settings::kFirstFBLike;
        Settings::set(flag, true);
        const std::string page = c.instagram ? "openInstagram" : "openFbPage";
        // Read anew in each case, because the checks below are differences from it: plus 50 after
        // a claim, plus 0 after Back.
        const int coins = CoinManager::shared()->getCount(kCoins);
        JavaSide::takeCalls();

        SNSRewardDialog* reward = follow(c.instagram);
        ASSERT_NE(reward, nullptr);
        const std::vector<std::string> opened = callNames(JavaSide::takeCalls());
        EXPECT_TRUE(comesBefore(opened, page, "event Gift_Ins_like_show"));
        const std::string thanks = tessera::L_STR(c.instagram ? "Thanks for following us!" : "Thanks for liking us!");
        bool thanked = false;
        bool amount = false;
        for (engine::Label* label : allUnder<engine::Label>(reward)) {
            thanked = thanked || label->getString() == thanks;
            amount = amount || label->getString() == "+50";
        }
        EXPECT_TRUE(thanked);
        EXPECT_TRUE(amount);
        EXPECT_TRUE(Settings::getBool(flag, false)) << "opening spends nothing";

        if (c.action == Claim) {
            tap(reward, "btn_claim");
        } else {
            harness.pressBack();
        }
        settle();
        // Two more seconds after the close, so that a payment arriving late would still show up in
        // the balance.
        harness.advance(2.0f);
        const std::vector<std::string> closed = callNames(JavaSide::takeCalls());
        EXPECT_FALSE(showing<SNSRewardDialog>());
        EXPECT_EQ(CoinManager::shared()->getCount(kCoins), coins + (c.action == Claim ? 50 : 0));
        // The fallback is true, so a claim passes only if false was really stored; a flag that was
        // merely erased would fail.
        EXPECT_EQ(Settings::getBool(flag, true), c.action != Claim);
        EXPECT_EQ(contains(closed, "event Gift_Ins_open_claim"), c.action == Claim);
        EXPECT_EQ(chestShown(c.instagram), c.action != Claim) << "the chest stays while the reward is due";

        // The next follow: the page, and the reward again only when it was not claimed.
        SNSRewardDialog* again = follow(c.instagram);
        EXPECT_EQ(again != nullptr, c.action != Claim);
        EXPECT_TRUE(contains(callNames(JavaSide::takeCalls()), page));
        // The Back cases come through here. Over both visits the balance rises by 50 and not 100,
        // and this second claim clears the flag.
        if (again != nullptr) {
            tap(again, "btn_claim");
            settle();
            harness.advance(2.0f);
            EXPECT_EQ(CoinManager::shared()->getCount(kCoins), coins + 50) << "one claim pays once";
            EXPECT_FALSE(Settings::getBool(flag, true));
        }
    }
}

} // namespace
