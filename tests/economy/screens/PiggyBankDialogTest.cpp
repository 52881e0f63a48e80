/*
 * Follows the coins from the piggy bank to the player's balance through the dialog that pays them
 * out. A test fills the bank, opens the dialog and withdraws by the collect button or by video 17,
 * which doubles the amount. The balance changes at once, while the countdown, the flying coins and
 * the label at the counter are display that catches up over about 1.2 s. That display needs a coin
 * counter in the scene; without one the dialog pays and closes straight away. The remaining tests
 * cover an empty bank, rewards that must not pay, and a second withdrawal.
 */
#include "economy/PiggyBankDialog.h"

#include "EconomyAdScreenFixture.h"

#include "engine/scene/ProgressTimer.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include "bridge/AdManager.h"
#include "economy/PiggyBankButton.h"

#include <algorithm>

namespace {

using economytest::EconomyAdScreenTest;
using testing_jni::JavaSide;

/// The dialog over a scene with the game's coin counter; the coin store holds 50 coins.
class PiggyBankDialogTest : public EconomyAdScreenTest {
protected:
    // The deposit adds to what the bank already holds, so a test that opens several dialogs has to
    // empty the bank in between. Calls recorded during the first 0.4 s are thrown away, and the
    // tests see only events sent later.
    PiggyBankDialog* open(int bank) {
        CoinManager::shared()->depositCoin(bank, 0);
        PiggyBankDialog* dialog = tessera::show<PiggyBankDialog>(0.0f);
        EXPECT_NE(dialog, nullptr);
        harness.advance(0.4f);
        (void)JavaSide::takeCalls();
        return dialog;
    }
    // Looks for a FlatButton unless another type is named, and gives null if the id belongs to a
    // node of a different type.
    template <typename T = tessera::FlatButton> static T* find(PiggyBankDialog* dialog, const char* id) {
        return tessera::findChildById<T>(dialog, id);
    }
    /// Plays frames of 1/30 s while the dialog is in the scene, collecting what its label showed.
    std::vector<std::string> countDown(PiggyBankDialog* dialog) {
        std::vector<std::string> shown;
        // Holding a reference keeps the label readable even when the dialog is dismissed during
        // the loop.
        const engine::RefPtr<engine::Label> label(find<engine::Label>(dialog, "label"));
        // Ends when the dialog leaves the scene, or after 120 frames, which is 4 s, if it never
        // does. The dialog's parent is read after each frame, so the caller must keep the dialog
        // alive.
        for (int i = 0; i < 120 && label != nullptr && dialog->getParent() != nullptr; ++i) {
            const std::string& text = label->getString();
            // Records a text only when it changes, so a number that stays for several frames
            // counts once; texts without "/100" are ignored.
            if (text.find("/100") != std::string::npos && (shown.empty() || shown.back() != text)) {
                shown.push_back(label->getString());
            }
            harness.step(1.0f / 30);
            JavaSide::runFrame();
        }
        return shown;
    }
    // Builds the full countdown, both ends included: from 2 it gives "2/100", "1/100", "0/100".
    static std::vector<std::string> expectedCount(int from) {
        std::vector<std::string> texts;
        for (int n = from; n >= 0; --n) {
            texts.push_back(std::to_string(n) + "/100");
        }
        return texts;
    }
};

TEST_F(PiggyBankDialogTest, TheLayoutHoldsEveryNodeTheDialogLooksUp) {
    engine::RefPtr<engine::Node> root(
        tessera::makeNodeWithXml(nullptr, "layout/common/piggy_bank_dialog.xml", nlohmann::json::object()));
    ASSERT_NE(root, nullptr);
    for (const char* id : {"btn_close", "btn_collect"}) {
        SCOPED_TRACE(id);
        EXPECT_NE(tessera::findChildById<tessera::FlatButton>(root.get(), id), nullptr);
    }
    // The ad button must be a PiggyBankButton, because the dialog is searched for it under that
    // type and a plain button would not be found.
    EXPECT_NE(tessera::findChildById<PiggyBankButton>(root.get(), "btn_ad"), nullptr);
    auto* progress = tessera::findChildById<engine::ProgressTimer>(root.get(), "progress");
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->getType(), engine::ProgressTimer::Type::Bar);
    EXPECT_NE(tessera::findChildById<engine::Label>(root.get(), "label"), nullptr);
}

// Each case starts from 50 coins, so collecting 37 ends at 87 and doubling it by video ends at 50
// + 74 = 124. The bank, the balance and the number of coins in flight are checked before the
// countdown runs, as the payment does not wait for the animation.
TEST_F(PiggyBankDialogTest, WithdrawingCountsDownFliesCoinsAndShowsWhatWasGranted) {
    struct Case {
        const char* name;
        int bank;
        bool byVideo;
        int coinsAfter;
        const char* plus;
        std::vector<std::string> events;
    };
    const Case kCases[] = {
        {"collect 37", 37, false, 87, "+ 37", {"Piggy_bank_show", "Piggy_bank_click_coin"}},
        {"37 doubled by video 17", 37, true, 124, "+ 74", {"Piggy_bank_show"}},
        {"collect 12", 12, false, 62, "+ 12", {"Piggy_bank_show", "Piggy_bank_click_coin"}},
        {"a full bank", 100, false, 150, "+ 100", {"Piggy_bank_show", "Piggy_bank_click_coin"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CoinManager::shared()->clearData();
        GameCoinHud* counter = addCounter(scene.get());
        ASSERT_NE(counter, nullptr);
        PiggyBankDialog* dialog = open(c.bank);
        ASSERT_NE(dialog, nullptr);
        if (c.byVideo) {
            harness.tapNode(find<PiggyBankButton>(dialog, "btn_ad"));
            // The video plays and completes over a few frames of the Java side.
            for (int i = 0; i < 8 && CoinManager::shared()->getBankCoins() > 0; ++i) {
                // Goes one frame at a time and stops as soon as the bank is empty, so the checks
                // below see the start of the flight and the countdown is not missed.
                frames(1);
            }
        } else {
            harness.tapNode(find(dialog, "btn_collect"));
        }
        EXPECT_EQ(CoinManager::shared()->getBankCoins(), 0);
        EXPECT_EQ(CoinManager::shared()->getCount(kCoins), c.coinsAfter) << "granted (and saved) at once";
        // Five coins plus one for each full ten in the bank: 12 gives 6, 37 gives 8 and 100 gives
        // 15. Doubling by video does not add to them.
        EXPECT_EQ(spritesShowing(scene.get(), "common/coin.png"), static_cast<size_t>(c.bank / 10 + 5));

        // One number a tick from the bank down, until the dialog goes with the flight (1.2 s).
        const engine::RefPtr<PiggyBankDialog> held(dialog);
        const std::vector<std::string> shown = countDown(dialog);
        const std::vector<std::string> expected = expectedCount(c.bank);
        // A small bank reaches 0 before the dialog goes. With 37 or 100 the dialog may leave
        // first, so at least 30 numbers are required and they have to match the beginning of the
        // full countdown.
        if (c.bank <= 30) {
            EXPECT_EQ(shown, expected) << "down to 0, then the tick stops";
        } else {
            ASSERT_GE(shown.size(), 30u);
            EXPECT_TRUE(std::equal(shown.begin(), shown.end(), expected.begin())) << testing::PrintToString(shown);
        }
        EXPECT_EQ(labelsReading(scene.get(), c.plus).size(), 1u) << "at the counter after 0.9 s";
        EXPECT_EQ(sparksOn(counter), 1);
        harness.advance(1.0f);
        EXPECT_TRUE(childrenOf<PiggyBankDialog>(scene.get()).empty()) << "dismissed";
        EXPECT_EQ(spritesShowing(scene.get(), "common/coin.png"), 0u) << "every coin arrived and went";
        std::vector<std::string> events = takeEventNames();
        // Keeps only names that begin with "Piggy_bank", so events from other parts of the game do
        // not disturb the comparison.
        std::erase_if(events, [](const std::string& e) { return e.rfind("Piggy_bank", 0) != 0; });
        // The show event is expected even though open discarded the calls of the opening, so it
        // has to arrive later than that.
        EXPECT_EQ(events, c.events);
        // The next case adds its own counter, and an old one left behind could be taken for it.
        counter->removeFromParent();
    }
}

TEST_F(PiggyBankDialogTest, ThePlusLabelAppearsAtTheCounterAfterTheFlight) {
    GameCoinHud* counter = addCounter(scene.get());
    PiggyBankDialog* dialog = open(37);
    ASSERT_NE(dialog, nullptr);
    harness.tapNode(find(dialog, "btn_collect"));
    // The label is due at 0.9 s, so the test looks at 0.85 s and again at 0.95 s.
    harness.advance(0.85f);
    EXPECT_TRUE(labelsReading(scene.get(), "+ 37").empty());
    EXPECT_EQ(sparksOn(counter), 0);
    harness.advance(0.1f);
    const std::vector<engine::Label*> plus = labelsReading(scene.get(), "+ 37");
    ASSERT_EQ(plus.size(), 1u);
    EXPECT_EQ(sparksOn(counter), 1);
    EXPECT_GE(plus[0]->getPosition().y, counter->getWorldPosition().y);
    EXPECT_NEAR(plus[0]->getPosition().x, counter->getWorldPosition().x, 0.01);
}

TEST_F(PiggyBankDialogTest, AnEmptyBankShowsItsCountAndNoButtons) {
    PiggyBankDialog* dialog = open(0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(find<engine::Label>(dialog, "label")->getString(), "0/100");
    EXPECT_FALSE(find(dialog, "btn_collect")->isVisible());
    EXPECT_FALSE(find<PiggyBankButton>(dialog, "btn_ad")->isVisible());
    EXPECT_TRUE(find(dialog, "btn_close")->isVisible());
    // The fallback is true, so reading false proves that a value was really stored.
    EXPECT_FALSE(Settings::getBool(Settings::kFirstPiggyFull, true)) << "building it clears the setting";
}

// Only a completed video 17 may empty the bank. Video 13 does complete and raises the balance from
// 50 to 100, yet the 37 banked coins and the label stay as they were.
TEST_F(PiggyBankDialogTest, OtherVideosAndUnfinishedOnesGrantNothing) {
    struct Case {
        const char* name;
        kAdUnit unit;
        const char* outcome;
        int coinsAfter;
    };
    const Case kCases[] = {
        {"the shop's video 13", 13, "completed", 100}, // paid by the ad manager, not the bank
        {"video 17 closed early", 17, "closed_early", 50},
        {"video 17 failed", 17, "failed", 50},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        CoinManager::shared()->clearData();
        // Set before the video is shown, so that this case's outcome is the one played.
        JavaSide::set("adOutcomes", {{"rewarded", c.outcome}});
        PiggyBankDialog* dialog = open(37);
        ASSERT_NE(dialog, nullptr);
        AdManager::shared()->show(c.unit);
        frames(10);
        harness.advance(1.0f);
        EXPECT_EQ(CoinManager::shared()->getBankCoins(), 37);
        EXPECT_EQ(CoinManager::shared()->getCount(kCoins), c.coinsAfter);
        EXPECT_EQ(find<engine::Label>(dialog, "label")->getString(), "37/100");
        EXPECT_EQ(childrenOf<PiggyBankDialog>(scene.get()).size(), 1u) << "still open";
        dialog->removeFromParent();
        // Takes the 37 coins out, so the next case does not open with 74.
        CoinManager::shared()->withdrawCoin(false, 0);
    }
}

// No counter is added here, so the coins have nowhere to fly. The full 37 are still paid, and the
// dialog is gone within 0.35 s instead of staying for the flight.
TEST_F(PiggyBankDialogTest, WithoutACounterTheCoinsAreGrantedAndTheDialogClosesAtOnce) {
    PiggyBankDialog* dialog = open(37);
    ASSERT_NE(dialog, nullptr);
    harness.tapNode(find(dialog, "btn_collect"));
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 87);
    EXPECT_EQ(spritesShowing(scene.get(), "common/coin.png"), 0u);
    harness.advance(0.35f);
    EXPECT_TRUE(childrenOf<PiggyBankDialog>(scene.get()).empty());
    std::vector<std::string> events = takeEventNames();
    std::erase_if(events, [](const std::string& e) { return e.rfind("Piggy_bank", 0) != 0; });
    EXPECT_EQ(events, (std::vector<std::string>{"Piggy_bank_show", "Piggy_bank_click_coin"}));
}

TEST_F(PiggyBankDialogTest, TheBankIsWithdrawnOnceEvenWhenALateVideoRewardFollowsACollect) {
    GameCoinHud* counter = addCounter(scene.get());
    ASSERT_NE(counter, nullptr);
    PiggyBankDialog* dialog = open(37);
    ASSERT_NE(dialog, nullptr);
    harness.tapNode(find<PiggyBankButton>(dialog, "btn_ad")); // the video starts...
    harness.tapNode(find(dialog, "btn_collect"));             // ...and a collect gets in first
    ASSERT_EQ(CoinManager::shared()->getCount(kCoins), 87);
    // Counted before the late reward, so a second flight would show up as a larger number.
    const size_t flying = spritesShowing(scene.get(), "common/coin.png");
    frames(10); // the late completion of video 17
    // A second late reward, given to the dialog directly, in addition to the one that came through
    // the ad manager.
    dialog->onRewardReceived(17);
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 87) << "nothing more is paid";
    EXPECT_EQ(spritesShowing(scene.get(), "common/coin.png"), flying) << "no second flight";
    harness.advance(0.8f);
    EXPECT_EQ(labelsReading(scene.get(), "+ 37").size(), 1u);
    // A doubled payout would read "+ 74", so its absence shows that the video did not replace the
    // collected amount.
    EXPECT_TRUE(labelsReading(scene.get(), "+ 74").empty());
    std::vector<std::string> events = takeEventNames();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Piggy_bank_show"), 1);
}

} // namespace
