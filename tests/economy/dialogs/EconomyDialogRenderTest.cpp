// The economy's dialogs drawn offscreen. Set TESSERA_RENDER_DIR to keep the frames as PNGs.
#include "EconomyDialogFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/ui/ListView.h"

#include "classic/LevelManager.h"
#include "economy/CoinHud.h"
#include "economy/DailyTaskDialog.h"
#include "economy/MorePropDialog.h"
#include "economy/PiggyBankDialog.h"
#include "economy/ShopDialog.h"
#include "economy/SkinListDialog.h"
#include "economy/SkinManager.h"
#include "economy/TaskCell.h"

#include <cstdlib>
#include <string>

namespace {

// Draws with the offscreen GL backend instead of the fixture's default of none. The tests check
// only that a frame could be captured, so a wrong look fails nothing and shows up only in the
// saved pictures.
class EconomyDialogRenderTest : public economytest::EconomyDialogTest {
protected:
    EconomyDialogRenderTest() : EconomyDialogTest(engine::testing::Harness::Backend::OffscreenGL) {}

    void SetUp() override {
        EconomyDialogTest::SetUp();
        // The renderer can be asked for only once the base set-up has run. A skip raised here
        // keeps the test body from running, while TearDown still restores the clock and the time
        // zone.
        if (harness.renderer() == nullptr) {
            GTEST_SKIP() << "no offscreen GL context on this machine";
        }
    }

    // Captures what is drawn now, with no step of its own, so the caller first brings the dialog
    // to the moment it wants. A failed capture comes back as null for the caller's check.
    engine::Image* frame(const std::string& name) {
        engine::Image* image = harness.captureFrame();
        if (const char* dir = std::getenv("TESSERA_RENDER_DIR"); dir != nullptr && image != nullptr) {
            EXPECT_TRUE(image->saveToFile(std::string(dir) + "/" + name + ".png"));
        }
        return image;
    }
};

TEST_F(EconomyDialogRenderTest, TheDailyTasksDuringACheckMarkWipe) {
    // Claims the first task before the dialog opens, so the list holds a finished row above the
    // one that is tapped.
    task(0)->progress = 1;
    ASSERT_TRUE(task(0)->collectReward());
    DailyTaskManager::shared()->onGotScore(7300);
    engine::RefPtr<DailyTaskDialog> dialog(tessera::show<DailyTaskDialog>());
    ASSERT_NE(dialog, nullptr);
    settle();
    auto* list = tessera::findChildById<engine::ui::ListView>(dialog, "list_tasks");
    auto* row = dynamic_cast<TaskCell*>(list->getItem(1));
    ASSERT_NE(row, nullptr);
    harness.tapNode(tessera::findChildById<engine::Node>(row, "btn_claim"));
    // Only 0.15 seconds pass after the tap. Calling settle() here would let the wipe end before
    // the capture.
    harness.advance(0.15f);
    EXPECT_NE(frame("daily_task_dialog_wipe"), nullptr);
}

TEST_F(EconomyDialogRenderTest, TheSkinListWithALockedAnActiveAndANewCard) {
    // The level has to be set before checkNewSkins() looks at it, and both come before the list
    // builds its cards.
    LevelManager::shared()->curLevel = 5;
    SkinManager::shared()->checkNewSkins();
    engine::RefPtr<SkinListDialog> dialog(tessera::show<SkinListDialog>(0.0f));
    ASSERT_NE(dialog, nullptr);
    settle();
    EXPECT_NE(frame("skin_list_dialog"), nullptr);
}

TEST_F(EconomyDialogRenderTest, ThePiggyBankDuringTheWithdraw) {
    // The bank needs coins before the dialog opens, or there would be nothing to withdraw.
    CoinManager::shared()->depositCoin(64, 0);
    GameCoinHud* counter = tessera::make<GameCoinHud>(scene);
    ASSERT_NE(counter, nullptr);
    counter->setPosition(560, 1220);
    engine::RefPtr<PiggyBankDialog> dialog(tessera::show<PiggyBankDialog>(0.0f));
    ASSERT_NE(dialog, nullptr);
    settle();
    EXPECT_NE(frame("piggy_bank_dialog"), nullptr);
    harness.tapNode(tessera::findChildById<engine::Node>(dialog.get(), "btn_collect"));
    // Stops 0.35 seconds into the withdrawal, so the second frame differs from the settled one
    // above.
    harness.advance(0.35f);
    EXPECT_NE(frame("piggy_bank_dialog_withdraw"), nullptr);
}

TEST_F(EconomyDialogRenderTest, TheShopWithItsFreeItem) {
    engine::RefPtr<ShopDialog> shop(tessera::show<ShopDialog>(0.0f));
    ASSERT_NE(shop, nullptr);
    settle();
    EXPECT_NE(frame("shop_dialog"), nullptr);
}

TEST_F(EconomyDialogRenderTest, TheRotatesOffer) {
    engine::RefPtr<MorePropDialog> offer(tessera::create<MorePropDialog>(kRotate));
    ASSERT_NE(offer, nullptr);
    scene->addChild(offer.get(), tessera::kDialogZOrder);
    settle();
    EXPECT_NE(frame("more_prop_dialog"), nullptr);
}

} // namespace
