// The falling-block popup and end dialogs, shown over a plain running scene the way the scene will show them
// (z 500), played through touches on their buttons.
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "framework/anim/SpineAnimation.h"
#include "framework/i18n/Localization.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"
#include "framework/widgets/ShallowTouches.h"

#include "classic/ClassicNodeFixture.h"
#include "classic/PointsUpButton.h"
#include "economy/CoinManager.h"
#include "tetris/TetrisDoneDialog.h"
#include "tetris/TetrisExitDialog.h"
#include "tetris/TetrisLevelManager.h"
#include "tetris/TetrisLevelUpAnimation.h"

#include <string>
#include <vector>

namespace {

// Gives null when the id is not found, which the tests also use to check that something has not
// been added yet.
template <typename T = engine::Node> T* byId(const engine::Node* root, const std::string& id) {
    return tessera::findChildById<T>(root, id);
}

// Shows dialogs over the scene with the shared level manager set to level 3. Both setting and
// resetting matter, since that manager outlives the single test.
class TetrisDialogsTest : public classictest::ClassicNodeTest {
protected:
    void SetUp() override {
        classictest::ClassicNodeTest::SetUp();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/shop.plist");
        // The second argument is the level, which the popup test reads back as LEVEL 3.
        TetrisLevelManager::shared()->initScore(0, 3, 0);
    }
    void TearDown() override {
        // Puts the shared manager back to level 1, so that tests running later do not start from
        // this one's level.
        TetrisLevelManager::shared()->initScore(0, 1, 0);
        classictest::ClassicNodeTest::TearDown();
    }

    // Reports a missing popup with ADD_FAILURE because a fatal assertion cannot be used in a
    // function that returns a value. Callers therefore check for null themselves.
    TetrisLevelUpAnimation* showPopup() {
        auto* popup = tessera::create<TetrisLevelUpAnimation>(0.5f);
        if (popup == nullptr) {
            ADD_FAILURE() << "no popup";
            return nullptr;
        }
        scene->addChild(popup, 500);
        return popup;
    }
    int coins() const { return CoinManager::shared()->getCount(kCoins); }
    // Plays of the effect, by the end of its full path.
    int played(const std::string& effect) const {
        int n = 0;
        for (const std::string& path : audio->playedPaths()) {
            // The length is compared first: for a path shorter than the effect the unsigned
            // subtraction would wrap round and compare() would throw. A match adds 1, anything
            // else 0.
            n += path.size() >= effect.size() && path.compare(path.size() - effect.size(), effect.size(), effect) == 0;
        }
        return n;
    }
};

TEST_F(TetrisDialogsTest, TheLevelUpPopupShowsTheLevelAndTheTwoRewards) {
    TetrisLevelUpAnimation* popup = showPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getOpacity(), 0) << "the backdrop waits";
    auto* coin = byId<engine::Label>(popup, "label_coin");
    ASSERT_NE(coin, nullptr);
    // The plain reward is 5 and the bonus button offers ten times that, which matches the payments
    // of 5 and 50 checked in the payout test.
    EXPECT_EQ(coin->getString(), "+5");
    auto* bonus = byId<PointsUpButton>(popup, "btn_bonus");
    ASSERT_NE(bonus, nullptr);
    // The literal is in two parts because a hex escape takes in all hex digits that follow it;
    // written together, the 1 and the 0 would become part of the escape.
    EXPECT_EQ(bonus->getAmountLabel()->getString(), "\xC3\x97"
                                                    "10");
    auto* round = byId<engine::Label>(popup, "label_round");
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->getString(), "LEVEL 3");
    EXPECT_EQ(round->getTTFConfig().fontFilePath, "fonts/Kanit-Bold.ttf");
    EXPECT_EQ(round->getTextColor(), engine::Color4B(255, 223, 111, 255));
    EXPECT_EQ(round->getOutlineSize(), 6);
    // The sound is due as soon as the popup is shown, before any time has passed.
    EXPECT_EQ(played("sfx/e_common_level_up.mp3"), 1);

    // The backdrop is still short of its final opacity at 1.0 s and reaches it by 1.2 s. The other
    // popup tests wait that long before they touch anything.
    harness.advance(1.0f);
    EXPECT_LT(popup->getOpacity(), 153);
    harness.advance(0.2f);
    EXPECT_EQ(popup->getOpacity(), 153);
    EXPECT_GT(bonus->getNumberOfRunningActions(), 0u) << "beat and flash";
    // Come to rest after the entrance's drop.
    const engine::Node* root = round->getParent();
    // The label ends 250 above the centre of its parent, so a drop that stopped early or ran too
    // far would show here.
    EXPECT_EQ(round->getPosition(),
              engine::Vec2(root->getContentSize().width / 2, root->getContentSize().height / 2 + 250));
}

TEST_F(TetrisDialogsTest, ASystemFontLanguageDrawsTheLevelInTheSystemBoldFont) {
    tessera::setLang(engine::LanguageType::Japanese);
    TetrisLevelUpAnimation* popup = showPopup();
    // The texts and fonts are chosen while the popup is created, so the language can be put back
    // right away. Doing it before the first assertion keeps a failure from leaving Japanese set
    // for later tests.
    tessera::setLang(engine::LanguageType::English);
    ASSERT_NE(popup, nullptr);
    auto* round = byId<engine::Label>(popup, "label_round");
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->getSystemFontName(), "sans-serif-medium");
    // Only the number is compared, since the word before it depends on the translation.
    EXPECT_NE(round->getString().find(" 3"), std::string::npos);
}

// Sends claims and rewards in different orders and checks the change in coins. The first accepted
// one pays and starts the exit; whatever follows must pay nothing.
TEST_F(TetrisDialogsTest, ThePopupPaysOnceWhateverArrives) {
    struct Case {
        const char* name;
        std::vector<std::string> steps; // "claim" or a rewarded unit
        int paid;
    };
    // Unit 10 is the one this popup answers to, paying 5 x 10 = 50. Unit 9 belongs to something
    // else, so the claim after it still pays its 5.
    const Case kCases[] = {
        {"claim", {"claim"}, 5},
        {"video", {"10"}, 50},
        {"another unit is ignored", {"9", "claim"}, 5},
        {"claim, then a late reward", {"claim", "10"}, 5},
        {"two rewards", {"10", "10"}, 50},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Coins add up over the rows, so each row measures from its own starting amount.
        const int before = coins();
        TetrisLevelUpAnimation* popup = showPopup();
        ASSERT_NE(popup, nullptr);
        // The popup leaves the scene by itself, and this reference keeps it valid for the parent
        // check at the end.
        engine::RefPtr<TetrisLevelUpAnimation> hold(popup);
        int left = 0;
        popup->setOnExitCallback([&left] { ++left; });
        // Lets the entrance finish first.
        harness.advance(1.2f);
        for (const std::string& step : c.steps) {
            if (step == "claim") {
                harness.tapNode(byId(popup, "btn_claim"));
            } else {
                popup->onRewardReceived(std::stoi(step));
            }
            // The gap is much shorter than the exit of about 1.1 s, so a second step reaches a
            // popup that is already leaving but still in the scene.
            harness.advance(0.1f);
        }
        harness.advance(2.0f);
        EXPECT_EQ(coins() - before, c.paid);
        EXPECT_EQ(popup->getParent(), nullptr) << "gone after its exit";
        // The exit callback must run once even when two steps both asked for the popup to close.
        EXPECT_EQ(left, 1);
    }
}

// Walks along the exit's timeline: content shrunk by 0.25 s, backdrop gone by 0.35 s, still no
// callback at 1.05 s, callback and removal by 1.15 s.
TEST_F(TetrisDialogsTest, ThePopupsExitShrinksFadesAndLeavesAfterOnePointOneSeconds) {
    TetrisLevelUpAnimation* popup = showPopup();
    ASSERT_NE(popup, nullptr);
    engine::RefPtr<TetrisLevelUpAnimation> hold(popup);
    int left = 0;
    popup->setOnExitCallback([&left] { ++left; });
    harness.advance(1.2f);
    popup->dismiss();
    harness.advance(0.25f);
    // The button's parent is the content node, which shrinks separately from the popup's backdrop.
    EXPECT_EQ(byId(popup, "btn_claim")->getParent()->getScale(), 0) << "the content shrank";
    EXPECT_GT(popup->getOpacity(), 0) << "the fade takes 0.3 s";
    harness.advance(0.1f);
    EXPECT_EQ(popup->getOpacity(), 0);
    harness.advance(0.7f);
    // The popup is already invisible here but not yet reported as left; code that waits for the
    // callback must allow for this pause.
    EXPECT_EQ(left, 0);
    harness.advance(0.1f);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(popup->getParent(), nullptr);
}

// Covers both dialogs. The codes are counted separately in each, so 0 and 1 mean different buttons
// depending on the dialog that reports them.
TEST_F(TetrisDialogsTest, EveryButtonDismissesItsDialogAndReportsItsCode) {
    struct Case {
        const char* button;
        int code;
    };
    for (const Case& c : {Case{"btn_replay", 0}, Case{"btn_exit", 1}, Case{"btn_play", 2}}) {
        SCOPED_TRACE(c.button);
        auto* dialog = tessera::create<TetrisExitDialog>(0.0f);
        ASSERT_NE(dialog, nullptr);
        scene->addChild(dialog, 500);
        engine::RefPtr<TetrisExitDialog> hold(dialog);
        // The exit dialog's entrance is over after this, with the backdrop at its full 226.
        harness.advance(0.5f);
        EXPECT_EQ(dialog->getOpacity(), 226);
        std::vector<int> results;
        dialog->setCallback([&results](int code) { results.push_back(code); });
        harness.tapNode(byId(dialog, c.button));
        // The second tap hits a dialog that is already closing. The result list must still hold
        // exactly one code, so a double tap cannot start two actions.
        harness.tapNode(byId(dialog, c.button));
        harness.advance(1.0f);
        EXPECT_EQ(results, std::vector<int>{c.code});
        EXPECT_EQ(dialog->getParent(), nullptr);
    }
    for (const Case& c : {Case{"btn_new", 0}, Case{"btn_back", 1}}) {
        SCOPED_TRACE(c.button);
        auto* dialog = tessera::create<TetrisDoneDialog>(120);
        ASSERT_NE(dialog, nullptr);
        scene->addChild(dialog, 500);
        engine::RefPtr<TetrisDoneDialog> hold(dialog);
        std::vector<int> results;
        dialog->setCallback([&results](int code) { results.push_back(code); });
        // The done dialog holds its buttons back until its entrance has finished, so the tap has
        // to wait longer than with the exit dialog.
        harness.advance(3.0f);
        EXPECT_EQ(dialog->getOpacity(), 204);
        harness.tapNode(byId(dialog, c.button));
        harness.tapNode(byId(dialog, c.button));
        harness.advance(1.0f);
        EXPECT_EQ(results, std::vector<int>{c.code});
    }
}

// Adds a way to show the end dialog and inherits the level set-up and reset.
class TetrisDoneDialogTest : public TetrisDialogsTest {
protected:
    // Works like showPopup(): a failed creation is reported here and returned as null for the
    // caller to check.
    TetrisDoneDialog* showDone(int score) {
        auto* dialog = tessera::create<TetrisDoneDialog>(score);
        if (dialog == nullptr) {
            ADD_FAILURE() << "no dialog";
            return nullptr;
        }
        scene->addChild(dialog, 500);
        return dialog;
    }
};

// Follows the blocker from its appearance to its removal. While it exists a tap must not get
// through; once it is gone, both buttons are opaque and answer.
TEST_F(TetrisDoneDialogTest, TheButtonsWakeOnlyWhenTheEntranceFinishes) {
    TetrisDoneDialog* dialog = showDone(300);
    ASSERT_NE(dialog, nullptr);
    std::vector<int> results;
    dialog->setCallback([&results](int code) { results.push_back(code); });
    auto* newGame = byId<tessera::FlatButton>(dialog, "btn_new");
    auto* back = byId<tessera::FlatButton>(dialog, "btn_back");
    ASSERT_TRUE(newGame && back);
    EXPECT_EQ(newGame->getOpacity(), 0);
    harness.advance(0.5f); // the backdrop is in: the blocker holds the buttons
    ASSERT_NE(dialog->getBlocker(), nullptr);
    // The button is tapped while it is blocked, so an empty result list shows that the blocker
    // took the touch.
    harness.tapNode(newGame);
    EXPECT_TRUE(results.empty());
    harness.advance(1.0f);
    // By 1.5 s the entrance has ended and the dialog has dropped the blocker, which frees the
    // buttons.
    EXPECT_EQ(dialog->getBlocker(), nullptr);
    EXPECT_EQ(newGame->getOpacity(), 255);
    EXPECT_EQ(back->getOpacity(), 255);
    harness.tapNode(newGame);
    EXPECT_EQ(results, std::vector<int>{0});
}

TEST_F(TetrisDoneDialogTest, TheScoreCountsUpLinearly) {
    TetrisDoneDialog* dialog = showDone(1000);
    ASSERT_NE(dialog, nullptr);
    auto* label = byId<engine::Label>(dialog, "label_score");
    ASSERT_NE(label, nullptr);
    std::vector<int> shown;
    // Takes eight samples over 0.8 s, by which time the full score must stand there. The first
    // three are used for the slope, since later ones may already rest at 1000.
    for (int i = 0; i < 8; ++i) {
        harness.advance(0.1f);
        shown.push_back(std::stoi(label->getString()));
    }
    EXPECT_EQ(shown.back(), 1000);
    // Linear: equal steps while it counts.
    EXPECT_GT(shown[0], 0);
    // Allows a difference of 40 because a step may hold a frame more or less: steps of 150 and 180
    // would pass, 150 and 200 would not.
    EXPECT_NEAR(shown[1] - shown[0], shown[2] - shown[1], 40);
}

TEST_F(TetrisDoneDialogTest, TheCelebrationPlaysAtEveryEndEvenAtScoreZero) {
    for (int score : {0, 4200}) {
        SCOPED_TRACE(score);
        // Empties the list of played sounds, so that the single play expected below belongs to
        // this round's dialog.
        audio->clear();
        TetrisDoneDialog* dialog = showDone(score);
        ASSERT_NE(dialog, nullptr);
        // The crown is looked for twice, absent at 0.2 s and present at 0.5 s, to tie the
        // celebration to the end of the backdrop's fade.
        harness.advance(0.2f);
        EXPECT_EQ(byId(dialog, "crown"), nullptr) << "not before the backdrop";
        harness.advance(0.3f);
        EXPECT_EQ(played("sfx/e_game_done.mp3"), 1);
        const engine::Node* holder = byId(dialog, "node_done");
        const engine::Node* crown = byId(dialog, "crown");
        ASSERT_NE(crown, nullptr);
        EXPECT_EQ(crown->getParent(), holder);
        EXPECT_EQ(crown->getLocalZOrder(), -1);
        // Crown and light are placed from the centre of their own parents, 402 and 180 above it,
        // so a change in a parent's size moves them along.
        EXPECT_EQ(crown->getPosition(),
                  engine::Vec2(holder->getContentSize().width / 2, holder->getContentSize().height / 2 + 402));
        const engine::Node* light = byId(dialog, "light");
        ASSERT_NE(light, nullptr);
        const engine::Node* root = light->getParent();
        EXPECT_EQ(light->getPosition(),
                  engine::Vec2(root->getContentSize().width / 2, root->getContentSize().height / 2 + 180));

        auto* left = byId<tessera::SpineAnimation>(dialog, "speak_left");
        auto* right = byId<tessera::SpineAnimation>(dialog, "speak_right");
        ASSERT_TRUE(left && right);
        EXPECT_EQ(left->getParent(), dialog);
        // The right speaker is mirrored by a negative x scale and stands on the other side of the
        // centre from the left one.
        EXPECT_EQ(right->getScaleX(), -1);
        const engine::Size size = dialog->getContentSize();
        EXPECT_FLOAT_EQ(left->getPositionY(), size.height / 2 + 60);
        EXPECT_LT(left->getPositionX(), size.width / 2);
        EXPECT_GT(right->getPositionX(), size.width / 2);
        // Counts particle systems that are direct children of the dialog. The one behind the
        // number hangs on the score label and is checked separately below.
        int flowers = 0;
        for (engine::Node* child : dialog->getChildren()) {
            if (dynamic_cast<engine::ParticleSystem*>(child) != nullptr) {
                ++flowers;
                EXPECT_FLOAT_EQ(child->getPositionY(), size.height / 2 + 140);
            }
        }
        EXPECT_EQ(flowers, 2);
        const engine::Node* scoreLabel = byId(dialog, "label_score");
        bool numberLight = false;
        for (engine::Node* child : scoreLabel->getChildren()) {
            numberLight = numberLight || dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
        }
        EXPECT_TRUE(numberLight);
        // The layout keeps both skeletons hidden, as the layout test checks, so being visible here
        // means the celebration has switched them on.
        EXPECT_TRUE(byId(dialog, "spine_plant")->isVisible());
        EXPECT_TRUE(byId(dialog, "spine_banner")->isVisible());
        // The speakers' start ends in the looping stop on track 2.
        harness.advance(5.0f);
        for (const tessera::SpineAnimation* speaker : {left, right}) {
            const auto* entry = speaker->getSkeletonNode()->getCurrent(2);
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(entry->getAnimation()->getName(), "done_spaker_stop");
            EXPECT_TRUE(entry->getLoop());
        }
        // Takes the dialog away so that the next score starts with no earlier dialog on top of the
        // scene.
        dialog->removeFromParent();
    }
}

// The name passed in picks the pair of animations: "normal" plays done_normal_start once on track
// 1 and then loops done_normal_stop on track 2.
TEST_F(TetrisDoneDialogTest, ADoneSkeletonStartsThenLoopsItsStop) {
    tessera::SpineAnimation* spine = TetrisDoneDialog::createDoneSpine(scene.get(), "normal");
    ASSERT_NE(spine, nullptr);
    EXPECT_EQ(spine->getParent(), scene.get());
    // Gives the animation's name, with " looping" added if it repeats, or an empty text when the
    // track has none. This lets one comparison check both name and loop.
    const auto playing = [spine](int track) -> std::string {
        const auto* entry = spine->getSkeletonNode()->getCurrent(track);
        return entry != nullptr && entry->getAnimation() != nullptr
                   ? entry->getAnimation()->getName() + (entry->getLoop() ? " looping" : "")
                   : "";
    };
    EXPECT_EQ(playing(1), "done_normal_start");
    // The looping part must not be there from the start; it begins on its own track after the
    // first animation.
    EXPECT_EQ(playing(2), "");
    harness.advance(5.0f);
    EXPECT_EQ(playing(2), "done_normal_stop looping");
    // A name without a skeleton gives null, so callers have to check the result.
    EXPECT_EQ(TetrisDoneDialog::createDoneSpine(scene.get(), "nothing"), nullptr);
}

TEST_F(TetrisDoneDialogTest, WithoutItsEntranceDocumentTheButtonsAreFreeAtOnce) {
    TetrisDoneDialog* dialog = showDone(10);
    ASSERT_NE(dialog, nullptr);
    // The document's folder is left out of the search paths for the entrance.
    const std::vector<std::string> paths = engine::FileUtils::shared().getSearchPaths();
    // Lets the dialog get going with the normal paths. The entrance document is needed only once
    // the backdrop is in, so changing the paths now affects that load.
    harness.advance(0.2f);
    engine::FileUtils::shared().setSearchPaths({TESSERA_BUILD_RESOURCE_DIR "/"});
    // Captures the log from here on, so the message about the entrance can be found afterwards.
    engine::testing::LogCapture log;
    harness.advance(0.4f);
    // The file utilities are shared, so the old paths go back before anything else loads a
    // resource.
    engine::FileUtils::shared().setSearchPaths(paths);
    EXPECT_TRUE(log.contains("did not run"));
    // If the blocker stayed when the entrance could not run, the player could never leave the
    // dialog.
    EXPECT_EQ(dialog->getBlocker(), nullptr);
}

// Loads the two layouts without their dialogs, so an id renamed or given another kind in a
// document shows up here by name.
TEST(TetrisLayoutsTest, EveryIdTheCodeLooksUpIsThereWithItsKind) {
    // Made without a parent, so this reference is what keeps the tree alive for the lookups.
    engine::RefPtr<engine::Node> exitRoot(
        tessera::makeNodeWithXml(nullptr, "layout/tetris/tetris_exit_dialog.xml", nullptr));
    ASSERT_NE(exitRoot, nullptr);
    for (const char* id : {"btn_replay", "btn_exit", "btn_play"}) {
        EXPECT_NE(byId<tessera::FlatButton>(exitRoot.get(), id), nullptr) << id;
    }
    engine::RefPtr<engine::Node> doneRoot(
        tessera::makeNodeWithXml(nullptr, "layout/tetris/tetris_done_dialog.xml", {{"title", "SCORE"}}));
    ASSERT_NE(doneRoot, nullptr);
    EXPECT_NE(byId<engine::Label>(doneRoot.get(), "label_score"), nullptr);
    EXPECT_NE(byId(doneRoot.get(), "node_done"), nullptr);
    for (const char* id : {"spine_plant", "spine_banner"}) {
        auto* spine = byId<tessera::SpineAnimation>(doneRoot.get(), id);
        ASSERT_NE(spine, nullptr) << id;
        // Both start hidden, and the dialog shows them when the celebration begins.
        EXPECT_FALSE(spine->isVisible()) << id;
    }
    for (const char* id : {"btn_new", "btn_back"}) {
        EXPECT_NE(byId<tessera::FlatButton>(doneRoot.get(), id), nullptr) << id;
    }
}

} // namespace
