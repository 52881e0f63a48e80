/*
 * Shows the gift popup with lists of rewards and checks the geometry of its reward row, what a
 * claim pays out, and that the popup outlives a change of scene. Rewards go in through show(), a
 * tap on the claim button moves them into the shared CoinManager, and the manager tells the
 * fixture's listener, whose record the claim test compares. The icons() and amountOf() helpers
 * read the row back from the node tree.
 */
#include "shell/GiftPopup.h"

#include "ShellDialogFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "framework/scene/StatefulScene.h"

#include <utility>
#include <vector>

namespace {

// Keeps each notification in the order it arrives, so a test can check the sequence and the delay
// as well as the sums.
struct Heard final : CoinListener {
    void onVirtualItemChanged(VirtualItemType item, float delay) override { changes.emplace_back(item, delay); }
    std::vector<std::pair<VirtualItemType, float>> changes;
};

class GiftPopupTest : public shelltest::SheetsDialogTest {
protected:
    void SetUp() override {
        SheetsDialogTest::SetUp();
        CoinManager::resetForTesting();
        // The listener is added after the reset, so that it is registered with the manager the
        // test goes on to use.
        CoinManager::shared()->addListener(&heard);
    }
    void TearDown() override {
        // The listener is a member of the fixture and ends with it, so its pointer has to leave
        // the shared manager first.
        CoinManager::shared()->removeListener(&heard);
        CoinManager::resetForTesting();
        SheetsDialogTest::TearDown();
    }

    /// The icons of the reward row, left to right.
    static std::vector<engine::Sprite*> icons(GiftPopup* popup) {
        std::vector<engine::Sprite*> out;
        for (engine::Node* child : popup->getRewardRow()->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
                out.push_back(sprite);
            }
        }
        return out;
    }

    // Gives the first label directly under the icon, or null if the icon has none.
    static engine::Label* amountOf(engine::Sprite* icon) {
        for (engine::Node* child : icon->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                return label;
            }
        }
        return nullptr;
    }

    Heard heard;
};

TEST_F(GiftPopupTest, CoinsAndRotateSitSideBySideWithTheirAmountsBelow) {
    engine::RefPtr<GiftPopup> popup(
        tessera::show<GiftPopup>(std::vector<RewardItem>{{kCoins, 200, -1}, {kRotate, 3, -1}}));
    ASSERT_NE(popup.get(), nullptr);
    settle();
    const std::vector<engine::Sprite*> row = icons(popup);
    ASSERT_EQ(row.size(), 2u);
    const float w0 = row[0]->getContentSize().width;
    const float w1 = row[1]->getContentSize().width;
    // The row is wider than its icons and the one gap between them. With unscaled icons 100 and
    // 120 wide, the second spans 180 to 300 while the row is 380 wide, which leaves another 80
    // free on the right.
    EXPECT_FLOAT_EQ(popup->getRewardRow()->getContentSize().width, w0 + w1 + 2 * 80);
    EXPECT_FLOAT_EQ(popup->getRewardRow()->getContentSize().height, 280);
    EXPECT_FLOAT_EQ(row[0]->getBoundingBox().getMinX(), 0);
    EXPECT_FLOAT_EQ(row[1]->getBoundingBox().getMinX(), row[0]->getBoundingBox().getMaxX() + 80);

    const char* const kAmounts[] = {"+200", "+3"};
    for (size_t i = 0; i < row.size(); ++i) {
        SCOPED_TRACE(i);
        engine::Label* amount = amountOf(row[i]);
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->getString(), kAmounts[i]);
        EXPECT_EQ(amount->getTextColor(), engine::Color4B(255, 241, 186, 255));
        // Both points are taken from the icon's own space to world space, so the 144 between them
        // is measured after any scaling of the icon and the row.
        const engine::Vec2 iconCenter =
            row[i]->convertToWorldSpace({row[i]->getContentSize().width / 2, row[i]->getContentSize().height / 2});
        const engine::Vec2 labelAt = row[i]->convertToWorldSpace(amount->getPosition());
        EXPECT_NEAR(labelAt.x, iconCenter.x, 0.01);
        EXPECT_NEAR(labelAt.y, iconCenter.y - 144, 0.01);
    }

    // Centred in the content with its offsets.
    const engine::Node* content = popup->getRewardRow()->getParent();
    EXPECT_FLOAT_EQ(popup->getRewardRow()->getPosition().x, content->getContentSize().width / 2 + 36);
    EXPECT_FLOAT_EQ(popup->getRewardRow()->getPosition().y, content->getContentSize().height / 2 + 170);
}

TEST_F(GiftPopupTest, ClaimPaysEveryListedItemOnceAndCloses) {
    CoinManager* coins = CoinManager::shared();
    const int coinsBefore = coins->getCount(kCoins);
    const int keysBefore = coins->getCount(kRewardKey);
    const int rotateBefore = coins->getCount(kRotate);
    // The capture starts before the popup is made, because the message about the item without a
    // picture is logged while the row is built.
    engine::testing::LogCapture log;
    engine::RefPtr<GiftPopup> popup(
        tessera::show<GiftPopup>(std::vector<RewardItem>{{kCoins, 120, -1}, {kRewardKey, 2, -1}, {kRotate, 1, -1}}));
    ASSERT_NE(popup.get(), nullptr);
    EXPECT_EQ(icons(popup).size(), 2u) << "an item without a picture has no place in the row";
    EXPECT_TRUE(log.contains("item type 1"));
    settle();

    tap(popup, "btn_claim");
    // The second tap comes before the popup has had time to settle. The sums below would show 240
    // coins instead of 120 if it paid again.
    tap(popup, "btn_claim");
    settle();
    EXPECT_EQ(coins->getCount(kCoins), coinsBefore + 120);
    EXPECT_EQ(coins->getCount(kRewardKey), keysBefore + 2);
    EXPECT_EQ(coins->getCount(kRotate), rotateBefore + 1);
    // One entry for each item, in the order of the list. The reward key is announced and paid
    // although it has no icon in the row.
    const std::vector<std::pair<VirtualItemType, float>> expected = {
        {kCoins, 0.5f}, {kRewardKey, 0.5f}, {kRotate, 0.5f}};
    EXPECT_EQ(heard.changes, expected);
    // The RefPtr keeps the popup alive after it leaves the scene, which makes this call possible.
    EXPECT_EQ(popup->getParent(), nullptr);
}

TEST_F(GiftPopupTest, ThePopupStaysAcrossASceneChange) {
    engine::RefPtr<GiftPopup> popup(tessera::show<GiftPopup>(std::vector<RewardItem>{{kCoins, 10, -1}}));
    ASSERT_NE(popup.get(), nullptr);
    engine::RefPtr<engine::Scene> next(engine::Scene::create());
    tessera::detail::replaceWithTransition(next, "trans/fade_in");
    // Two seconds take the transition to its end, so that the next scene is the running one and
    // the popup has been handed over to it.
    harness.advance(2.0f);
    ASSERT_EQ(engine::Director::shared()->getRunningScene(), next.get());
    EXPECT_EQ(popup->getParent(), next.get());
    settle();
    // The popup must still take input and close under its new parent, not just hang there.
    tap(popup, "btn_claim");
    settle();
    EXPECT_EQ(popup->getParent(), nullptr);
}

} // namespace
