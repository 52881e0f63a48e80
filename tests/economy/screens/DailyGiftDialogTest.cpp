/*
 * Exercises the daily gift dialog on a test scene whose wall clock is pinned to a local Tokyo
 * time. Two clocks matter here: the pinned one decides which day a gift belongs to, while
 * harness.advance moves the animations and leaves the recorded day alone. One test walks the
 * pinned clock over a midnight without opening a dialog; the others open one and look at its
 * nodes, its animation, or what a tap or the back key leaves in the shared CoinManager.
 */
#include "economy/DailyGiftDialog.h"

#include "CoinScreenFixture.h"

#include "engine/base/Clock.h"
#include "engine/base/RefPtr.h"
#include "engine/text/Label.h"

#include "framework/layout/Align.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/widgets/FlatButton.h"

#include "economy/CoinAnimation.h"
#include "economy/SkinManager.h"

#include <cstdlib>
#include <optional>

namespace {

using economytest::localTime;
using economytest::setNow;
using nlohmann::json;
using testing_jni::JavaSide;

/// The dialog over the running scene, in Tokyo, at 2024-03-10 09:00 local time.
class DailyGiftDialogTest : public economytest::CoinScreenTest {
protected:
    // The zone must be Tokyo before localTime builds the starting moment. A missing TZ is kept as
    // nullopt, which stays distinct from a TZ that is set but empty.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        m_oldTz = tz != nullptr ? std::optional<std::string>(tz) : std::nullopt;
        engine::timezone::set("Asia/Tokyo");
        CoinScreenTest::SetUp();
        setNow(localTime(2024, 3, 10, 9));
    }
    // The base class tears down while the pinned clock and the Tokyo zone are still in force; only
    // then are both put back. If TZ was missing at the start, it is removed again instead of being
    // set to something.
    void TearDown() override {
        CoinScreenTest::TearDown();
        engine::wallclock::setForTesting(std::nullopt);
        if (m_oldTz) {
            engine::timezone::set(*m_oldTz);
        } else {
            ::unsetenv("TZ");
        }
    }

    // EXPECT_NE does not stop the test, so callers still need their own ASSERT before using the
    // pointer.
    DailyGiftDialog* open() {
        DailyGiftDialog* dialog = tessera::show<DailyGiftDialog>(0.0f);
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

private:
    std::optional<std::string> m_oldTz;
};

// The steps build on each other, because each one sees the collection recorded by the steps before
// it. The last step follows a collection on the 11th and moves back to the 10th: the gift is ready
// again, so a different local day is enough and a later one is not required.
TEST_F(DailyGiftDialogTest, TheGiftIsReadyOncePerLocalDay) {
    struct Step {
        const char* name;
        std::time_t now;
        bool collect;
        bool ready;
    };
    const Step kSteps[] = {
        {"before any collection", localTime(2024, 3, 10, 9), false, true},
        {"collected", localTime(2024, 3, 10, 9), true, false},
        {"later the same local day", localTime(2024, 3, 10, 23, 59), false, false},
        {"after the next local midnight", localTime(2024, 3, 11, 0, 1), false, true},
        {"collected again", localTime(2024, 3, 11, 0, 1), true, false},
        {"the clock set back a day", localTime(2024, 3, 10, 12), false, true},
    };
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.name);
        // The clock moves before the collection, so the gift is recorded under this step's own
        // time.
        setNow(step.now);
        if (step.collect) {
            CoinManager::shared()->onDailyCoinCollected();
        }
        EXPECT_EQ(DailyGiftDialog::isReady(), step.ready);
    }
}

TEST_F(DailyGiftDialogTest, TheLayoutHoldsTheButtonAndTheCoinsAndTheCodePutsTheAmountUnderThem) {
    engine::RefPtr<engine::Node> root(tessera::makeNodeWithXml(nullptr, "layout/shop/daily_gift_dialog.xml",
                                                               SkinManager::shared()->getActiveSkin()->getConfig()));
    ASSERT_NE(root, nullptr);
    EXPECT_NE(tessera::findChildById<tessera::FlatButton>(root.get(), "btn_ok"), nullptr);
    const engine::Node* coins = tessera::findChildById<engine::Node>(root.get(), "bg_coins");
    ASSERT_NE(coins, nullptr);
    EXPECT_GT(coins->getContentSize().width, 0);
    EXPECT_GT(coins->getContentSize().height, 0);

    DailyGiftDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    engine::Label* amount = dialog->getAmountLabel();
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getString(), "+300");
    const engine::Node* holder = amount->getParent();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getName(), "bg_coins");
    const engine::Vec2 centre = tessera::getCenter(holder);
    // The amount sits 124 units below the centre of bg_coins, as y grows upwards.
    EXPECT_EQ(amount->getPosition(), engine::Vec2(centre.x, centre.y - 124));
}

TEST_F(DailyGiftDialogTest, TheButtonGrantsTheGiftRecordsTheDayAndCloses) {
    DailyGiftDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    harness.advance(0.4f);
    auto* ok = tessera::findChildById<tessera::FlatButton>(dialog, "btn_ok");
    ASSERT_NE(ok, nullptr);
    // Calls made while opening are dropped, so the events read below come from the tap.
    JavaSide::takeCalls();
    harness.tapNode(ok);

    // The store starts with 50 coins and the gift adds 300.
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 350);
    // The day is stored as seconds since the epoch; 09:00 in Tokyo is midnight UTC, here
    // 1710028800, which still fits an int.
    EXPECT_EQ(CoinManager::shared()->getInt("subCoinT"), static_cast<int>(localTime(2024, 3, 10, 9)));
    EXPECT_FALSE(DailyGiftDialog::isReady());
    EXPECT_EQ(childrenOf<CoinAnimation>(scene.get()).size(), 1u) << "the burst flies";
    const json events = JavaSide::takeEvents();
    EXPECT_NE(std::find(events.begin(), events.end(), json::array({"Coin_collect", {{"count", 300}}})), events.end())
        << events.dump();
    harness.advance(0.5f);
    EXPECT_TRUE(childrenOf<DailyGiftDialog>(scene.get()).empty()) << "dismissed";
}

TEST_F(DailyGiftDialogTest, TheBackKeyClosesItWithoutTheGift) {
    DailyGiftDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    harness.advance(0.4f);
    harness.pressBack();
    harness.advance(0.5f);
    EXPECT_TRUE(childrenOf<DailyGiftDialog>(scene.get()).empty());
    // The 50 starting coins are untouched, and the gift stays ready for another opening on the
    // same day.
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins), 50);
    EXPECT_TRUE(DailyGiftDialog::isReady());
    EXPECT_TRUE(childrenOf<CoinAnimation>(scene.get()).empty());
}

TEST_F(DailyGiftDialogTest, ItPopsInOverABackdropThatFadesTo102) {
    DailyGiftDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    const engine::Node* content = tessera::findChildById<tessera::FlatButton>(dialog, "btn_ok");
    // Climbs from the button to the dialog's direct child, the node that carries the pop-in scale
    // and fade. If the button were not below the dialog, the loop would end on null and the
    // assertion after it would stop the test.
    while (content != nullptr && content->getParent() != dialog) {
        content = content->getParent();
    }
    ASSERT_NE(content, nullptr);
    struct Sample {
        float at;
        float scale;
        int opacity;
    };
    EXPECT_FLOAT_EQ(content->getScale(), 0.2f);
    EXPECT_EQ(content->getOpacity(), 0);
    EXPECT_EQ(dialog->getOpacity(), 0);
    harness.advance(0.15f);
    EXPECT_EQ(dialog->getOpacity(), 102) << "the backdrop's own value, not the 178 set while building";
    // The content overshoots to 1.15 before settling at 1. An opacity of 136 at 0.16 s matches a
    // linear fade over 0.3 s: 255 * 0.16 / 0.3 = 136.
    const Sample kSamples[] = {{0.16f, 1.15f, 136}, {0.32f, 1.0f, 255}};
    float now = 0.15f;
    for (const Sample& s : kSamples) {
        SCOPED_TRACE(s.at);
        // Sample times count from the opening, so only the difference is advanced: 0.01 s first,
        // then 0.16 s.
        harness.advance(s.at - now);
        now = s.at;
        EXPECT_NEAR(content->getScale(), s.scale, 1e-3);
        EXPECT_NEAR(content->getOpacity(), s.opacity, 2);
    }
    EXPECT_EQ(dialog->getOpacity(), 102);
}

} // namespace
