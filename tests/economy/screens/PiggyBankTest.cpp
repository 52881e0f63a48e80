/*
 * Watches the in-game piggy bank react to the coin store, and checks the bonus button used with
 * it. The bank is built from a layout element and never told about coins directly: tests deposit
 * or withdraw through the shared CoinManager, then let time pass until the bank updates. Most
 * checks depend on exact moments after a deposit, so the order and length of the advances matter.
 * The red dot also depends on a saved setting, which building the bank's dialog clears.
 */
#include "economy/PiggyBank.h"

#include "EconomyAdScreenFixture.h"

#include "engine/scene/ProgressTimer.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"

#include "economy/PiggyBankButton.h"
#include "economy/PiggyBankDialog.h"

#include <algorithm>
#include <cmath>

namespace {

using economytest::EconomyAdScreenTest;

class PiggyBankTest : public EconomyAdScreenTest {
protected:
    // Goes through the layout code, so the cast also checks that the PiggyBank element produces
    // this class.
    PiggyBank* addBank() {
        auto* bank = dynamic_cast<PiggyBank*>(tessera::makeNodeWithXmlData(
            scene.get(), R"(<PiggyBank id="piggy_bank" size="100,100" position="600,1100"/>)",
            nlohmann::json::object()));
        EXPECT_NE(bank, nullptr);
        return bank;
    }
    static bool hasDot(const PiggyBank* bank) { return bank->getChildByName("red_dot") != nullptr; }
    // The middle in the bank's own coordinates, where the pig rests between jumps.
    static engine::Vec2 centre(const PiggyBank* bank) {
        const engine::Size& size = bank->getContentSize();
        return {size.width / 2, size.height / 2};
    }
};

TEST_F(PiggyBankTest, TheLayoutElementMakesTheBankThatFindCurrentFinds) {
    EXPECT_EQ(PiggyBank::findCurrent(), nullptr);
    PiggyBank* bank = addBank();
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(PiggyBank::findCurrent(), bank);
    EXPECT_EQ(bank->getContentSize(), engine::Size(100, 100));
    ASSERT_NE(bank->getBar(), nullptr);
    EXPECT_EQ(bank->getBar()->getName(), "piggy_bar");
    // The reported world position is the middle of the 100 by 100 bank, not its corner.
    EXPECT_EQ(bank->getWorldPosition(), bank->convertToWorldSpace({50, 50}));
    engine::RefPtr<engine::Node> button(
        tessera::makeNodeWithXmlData(nullptr, "<PiggyBankButton/>", nlohmann::json::object()));
    EXPECT_NE(dynamic_cast<PiggyBankButton*>(button.get()), nullptr);
}

// The deposits add up over the steps: 37, then 99, then 100, then one more into a full bank. The
// pig jumps only when the bank becomes full; a coin into a bank that is already full makes it
// shake at once.
TEST_F(PiggyBankTest, DepositsFillTheBarAndAFullBankJumpsOnceThenShakes) {
    PiggyBank* bank = addBank();
    ASSERT_NE(bank, nullptr);
    CoinManager* store = CoinManager::shared();
    engine::Sprite* pig = bank->getIcon();
    ASSERT_NE(pig, nullptr);
    (void)testing_jni::JavaSide::takeCalls();

    struct Step {
        const char* name;
        int deposit;
        const char* label;
        float percent;
        const char* image;
        bool jumps;  // the pig rises at first
        bool shakes; // the pig turns at once, without a jump
        bool dot;
    };
    const Step kSteps[] = {
        {"a first coin", 37, "37/100", 37, "piggy/pig_game_bar_progress.png", false, false, false},
        {"one short of full", 62, "99/100", 99, "piggy/pig_game_bar_progress.png", false, false, false},
        {"the coin that fills it", 1, "FULL", 100, "piggy/pig_game_bar_full.png", true, false, true},
        {"a coin into a full bank", 1, "FULL", 100, "piggy/pig_game_bar_full.png", false, true, true},
    };
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.name);
        // The bank shows the deposit after 0.5 s. The first look is at 0.45 s and the next at 0.55
        // s, on either side of that moment.
        store->depositCoin(step.deposit, 0.5f);
        harness.advance(0.45f);
        // Steps that end in "FULL" are left out, as the last one starts with that text already
        // showing.
        if (step.deposit > 0 && std::string(step.label) != "FULL") {
            EXPECT_NE(bank->getCountLabel()->getString(), step.label) << "not before the deposit's delay";
        }
        harness.advance(0.1f);
        EXPECT_EQ(bank->getCountLabel()->getString(), step.label);
        // Longer texts are scaled down to stay within 84 units; the extra 0.01 allows for
        // rounding.
        EXPECT_LE(bank->getCountLabel()->getContentSize().width * bank->getCountLabel()->getScaleX(), 84.01f);
        EXPECT_EQ(hasDot(bank), step.dot);
        EXPECT_TRUE(classictest::shows(bank->getBar()->getSprite(), step.image));
        harness.advance(0.1f);
        EXPECT_EQ(pig->getPosition().y > centre(bank).y + 5, step.jumps) << "at 0.1 s into the update";
        EXPECT_EQ(std::abs(pig->getRotation()) > 1, step.shakes);
        harness.advance(0.2f);
        EXPECT_NEAR(bank->getBar()->getPercentage(), step.percent, 0.01);
        if (step.jumps) {
            harness.advance(0.56f); // the jump ends at 0.78 s, then the shaking begins
            EXPECT_EQ(pig->getPosition(), centre(bank));
            EXPECT_GT(std::abs(pig->getRotation()), 1) << "shaking after the jump";
        }
        harness.advance(2.0f);
        // Long after the update, only a full bank may still have an action running on the pig.
        EXPECT_EQ(pig->getNumberOfRunningActions() > 0, store->isPiggyBankFull()) << "a full pig shakes forever";
    }
    const std::vector<std::string> events = takeEventNames();
    // Two deposits ended with a full bank, but the event belongs to the one that filled it.
    EXPECT_EQ(std::count(events.begin(), events.end(), "Piggy_bank_full"), 1);

    // The click builds the dialog, which clears the setting: the dot goes.
    harness.tapNode(bank);
    harness.step();
    EXPECT_EQ(childrenOf<PiggyBankDialog>(scene.get()).size(), 1u);
    EXPECT_FALSE(Settings::getBool(Settings::kFirstPiggyFull, true));
    EXPECT_FALSE(hasDot(bank));

    // Emptying the bank must stop the endless shaking and also turn the pig upright, or it would
    // freeze at an angle.
    store->withdrawCoin(false, 0);
    harness.advance(0.3f);
    EXPECT_EQ(bank->getCountLabel()->getString(), "0/100");
    EXPECT_EQ(pig->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(pig->getRotation(), 0);

    // Filling it again brings back the jump but not the dot, because the setting was cleared when
    // the dialog was built.
    store->depositCoin(100, 0);
    harness.advance(0.2f);
    EXPECT_GT(pig->getPosition().y, centre(bank).y + 5) << "the next fill jumps again";
    EXPECT_FALSE(hasDot(bank)) << "but shows no dot";
}

TEST_F(PiggyBankTest, TheBonusButtonLaysItsRowOutAndSinksWhilePressed) {
    PiggyBankButton* button = tessera::make<PiggyBankButton>(scene.get());
    ASSERT_NE(button, nullptr);
    button->setPosition(375, 600);
    engine::Node* row = button->getInnerContainer();
    ASSERT_NE(row, nullptr);
    const auto& children = row->getChildren();
    ASSERT_EQ(children.size(), 3u);
    // Running left edge of the next child. With widths of 40, 30 and 50 the centres are 20, 75 and
    // 135, and the row ends at 160.
    float left = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(i);
        const float width = children.at(i)->getContentSize().width;
        EXPECT_FLOAT_EQ(children.at(i)->getPosition().x, left + width / 2);
        EXPECT_FLOAT_EQ(children.at(i)->getPosition().y, 69);
        // The gap of 20 goes between children only, so none follows the last one and left ends as
        // the exact row width.
        left += width + (i + 1 < children.size() ? 20 : 0);
    }
    EXPECT_EQ(dynamic_cast<engine::Label*>(children.at(2))->getString(), "x2");
    // The button is 120 wider than its row, so a row of 160 gives 280.
    EXPECT_FLOAT_EQ(button->getContentSize().width, left + 120);
    EXPECT_FLOAT_EQ(button->getContentSize().height, 138);
    // The row rests at a height of 75, and pressing lowers it by 2 to 73 until the touch ends.
    const engine::Vec2 resting(button->getContentSize().width / 2, 69 + 6);
    EXPECT_EQ(row->getPosition(), resting);

    // Worked out once while the button is at rest, so press and release happen at the same point.
    const engine::Vec2 at = button->convertToWorldSpace(resting);
    harness.touchDown(at);
    harness.step();
    EXPECT_EQ(row->getPosition(), engine::Vec2(resting.x, resting.y - 2));
    harness.touchUp(at);
    harness.step();
    EXPECT_EQ(row->getPosition(), resting);
}

} // namespace
