// The points-up page as the player reaches it: a placement that fills the points level opens it on the classic
// scene; its two buttons pay into the piggy bank; its exit sweeps the board and lets the next rise open.

#include "TouchDrag.h"

#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/text/Label.h"

#include "framework/layout/Align.h"
#include "framework/widgets/FlatButton.h"

#include "bridge/AdManager.h"
#include "classic/PointsProgress.h"
#include "classic/PointsUpAnimation.h"
#include "classic/PointsUpButton.h"

#include <string>
#include <vector>

namespace {

using namespace classictest;
using nlohmann::json;

class PointsUpTest : public TouchDragTest {
protected:
    void SetUp() override {
        TouchDragTest::SetUp();
        // Ads are ready and end well unless a test says otherwise: a rewarded video is watched to
        // its end and an interstitial is shown. The two units marked ready are the page's own
        // video, 9, and another screen's, 11.
        testing_jni::JavaSide::set("adsReady", true);
        testing_jni::JavaSide::set("adSdkInited", true);
        testing_jni::JavaSide::set("adReady", json{{"9", true}, {"11", true}});
        testing_jni::JavaSide::set("adOutcomes.rewarded", "completed");
        testing_jni::JavaSide::set("adOutcomes.interstitial", "shown");
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/shop.plist");
    }
    void TearDown() override {
        // The callback holds this fixture's `this`, while PointsManager is shared and outlives the
        // test. It has to be cleared before the fixture goes, or a later rise would count into a
        // dead object.
        PointsManager::shared()->onLevelUpFinished = nullptr;
        TouchDragTest::TearDown();
    }

    /// The classic scene with row 4 full but for (4, 4) and the single block first in the tray.
    GameScene* enterOneBelowARise(int level, int exp) {
        // One-shot: set again for every chain.
        PointsManager::shared()->onLevelUpFinished = [this] { ++m_chainsEnded; };
        // "plv" is the points level and "pexp" the points gained towards the next. Clearing one
        // line adds 10, so level 1 with 140 reaches its 150, and level 2 with 490 its 500.
        return enterWith(rowBut(4, 4), {"1", "11111", "11"}, 140, {{"plv", level}, {"pexp", exp}});
    }

    // Returns the first page among the scene's direct children, or null; the tests use the null to
    // tell that a page has closed.
    static PointsUpAnimation* page(const GameScene* game) {
        for (engine::Node* child : game->getChildren()) {
            if (auto* found = dynamic_cast<PointsUpAnimation*>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    static std::string textOf(const engine::Node* root, const std::string& id) {
        const auto* label = node<engine::Label>(root, id);
        // A missing label gives a text that no label is expected to have, so the comparison fails
        // with a readable message and not with a null access.
        return label != nullptr ? label->getString() : "(none)";
    }

    /// The two labels of "node_point", joined.
    static std::string multiplierText(const engine::Node* root) {
        // Labels are joined in child order with one space between, "X2" and "POINTS!" giving "X2
        // POINTS!". Without the node the text stays empty.
        std::string text;
        if (const engine::Node* point = node(root, "node_point")) {
            for (engine::Node* child : point->getChildren()) {
                if (const auto* label = dynamic_cast<engine::Label*>(child)) {
                    text += (text.empty() ? "" : " ") + label->getString();
                }
            }
        }
        return text;
    }

    /// Engine frames with the Java side's hand-over after each, as the desktop runner does.
    void frames(int n) {
        // The hand-over follows the step, so what the Java side has to report reaches the game
        // between two frames. The video test waits with this for the reward to arrive.
        for (int i = 0; i < n; ++i) {
            harness.step();
            testing_jni::JavaSide::runFrame();
        }
    }

    /// The units of the showAd calls among calls.
    static std::vector<int> adRequests(const json& calls) {
        std::vector<int> units;
        for (const json& call : calls) {
            if (call.value("method", "") == "showAd") {
                // The unit is the first argument of the call. An empty result means that no ad was
                // asked for.
                units.push_back(call.at("args").at(0).get<int>());
            }
        }
        return units;
    }

    // Matches a part of the path, so tests can name a sound without its folder and extension.
    bool playedEffect(const std::string& file) const {
        for (const std::string& path : audio->playedPaths()) {
            if (path.find(file) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Counts finished chains and not pages: two rises in a row show two pages but add one.
    int m_chainsEnded = 0;
};

TEST_F(PointsUpTest, APlacementThatFillsTheLevelOpensThePage) {
    GameScene* game = enterOneBelowARise(1, 140);
    // Forgets the sounds of entering, so the level-up sound found below comes from the placement.
    audio->clear();
    dragTo(game, 0, {4, 4});
    PointsUpAnimation* shown = page(game);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->getLocalZOrder(), 500);
    EXPECT_EQ(multiplierText(shown), "X2 POINTS!");
    EXPECT_EQ(textOf(shown, "label_round"), "ROUND 2");
    EXPECT_TRUE(hasEvent(testing_jni::JavaSide::takeEvents(), "Level_up_page_show"));
    EXPECT_TRUE(playedEffect("e_common_level_up"));
    EXPECT_TRUE(PointsManager::shared()->isLevelUpShowing);
    EXPECT_EQ(PointsManager::shared()->pointLevel, 2);
    // The chain ends when its last page has closed, so nothing may be counted while this one is
    // open.
    EXPECT_EQ(m_chainsEnded, 0);

    // The enter document brings the page in and ends in "btn_effect": the bonus button beats.
    harness.advance(1.0f);
    auto* bonus = node<PointsUpButton>(shown, "btn_bonus");
    ASSERT_NE(bonus, nullptr);
    EXPECT_NE(bonus->getActionByTag(tessera::FlatButton::kBeatTag), nullptr);
    EXPECT_FLOAT_EQ(node(shown, "node_point")->getScale(), 1.0f);
    EXPECT_EQ(node(shown, "label_round")->getOpacity(), 255);
    // 153 of 255 is 0.6: the page itself stays see-through, while its round label has reached full
    // opacity.
    EXPECT_EQ(shown->getOpacity(), 153);

    // The layout's ids and kinds, and the bands the code fills.
    EXPECT_NE(node<tessera::FlatButton>(shown, "btn_claim"), nullptr);
    EXPECT_EQ(textOf(shown, "label_coin"), "+5");
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    // Heights are measured from the middle of the visible area, so the numbers hold for any screen
    // size.
    const engine::Vec2 centre(visible.width * 0.5f, visible.height * 0.5f);
    EXPECT_NEAR(node(shown, "node_point")->getPosition().y - centre.y, 348, 0.5f);
    EXPECT_NEAR(node(shown, "label_round")->getPosition().y - centre.y, 244, 0.5f);
}

TEST_F(PointsUpTest, ClaimingPaysFiveCoinsAndAsksForTheInterstitialOnlyPastRoundTwoOrFourGames) {
    struct Case {
        const char* name;
        int level;
        int exp;
        int finishCount;
        bool interstitial;
    };
    // The round shown is the level plus one. A new player at round 2 with three finished games
    // sees no ad; round 3 or a fifth game is each enough alone.
    const Case kCases[] = {
        {"a new player at round 2", 1, 140, 3, false},
        {"round 3", 2, 490, 3, true},
        {"a fifth game", 1, 140, 5, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Settings::set(Settings::kFinishCount, c.finishCount);
        GameScene* game = enterOneBelowARise(c.level, c.exp);
        CoinManager* coins = CoinManager::shared();
        const int bank = coins->getBankCoins();
        dragTo(game, 0, {4, 4});
        PointsUpAnimation* shown = page(game);
        ASSERT_NE(shown, nullptr);
        // Drops the calls of the placement. No frame runs between the tap and the next reading, so
        // the requests and the coins checked below result from the tap itself.
        testing_jni::JavaSide::takeCalls();
        harness.tapNode(node(shown, "btn_claim"));
        const json calls = testing_jni::JavaSide::takeCalls();
        EXPECT_EQ(adRequests(calls), c.interstitial ? std::vector<int>{3} : std::vector<int>{});
        EXPECT_EQ(coins->getBankCoins(), bank + 5);
        // The calls have already been taken from the Java side, so the events are picked out of
        // that batch; asking the Java side again would find none of them.
        EXPECT_TRUE(hasEvent(testing_jni::JavaSide::eventsIn(calls), "Level_up_coins_click"));
        frames(90);
        EXPECT_EQ(page(game), nullptr);
        EXPECT_FALSE(PointsManager::shared()->isLevelUpShowing);
    }
    // The count isn't reset between the cases, so three passes must have ended three chains.
    EXPECT_EQ(m_chainsEnded, 3);
}

TEST_F(PointsUpTest, OnlyRewardedVideoNinePaysFiftyAndClosesThePage) {
    GameScene* game = enterOneBelowARise(1, 140);
    dragTo(game, 0, {4, 4});
    PointsUpAnimation* shown = page(game);
    ASSERT_NE(shown, nullptr);
    CoinManager* coins = CoinManager::shared();
    const int bank = coins->getBankCoins();

    // Another screen's video: the page stays and pays nothing.
    AdManager::shared()->show(11);
    frames(8);
    EXPECT_EQ(page(game), shown);
    EXPECT_EQ(coins->getBankCoins(), bank);

    testing_jni::JavaSide::takeCalls();
    harness.tapNode(node(shown, "btn_bonus"));
    EXPECT_EQ(adRequests(testing_jni::JavaSide::takeCalls()), std::vector<int>{9});
    frames(8);
    // The coins arrive within a few frames of the video's end, well before the page has finished
    // closing, for which 90 more frames are given.
    EXPECT_EQ(coins->getBankCoins(), bank + 50);
    frames(90);
    EXPECT_EQ(page(game), nullptr);
    EXPECT_EQ(m_chainsEnded, 1);
}

TEST_F(PointsUpTest, ExitSweepsTheBoardInRingsThenTheBarShowsTheNewRound) {
    GameScene* game = enterOneBelowARise(1, 140);
    dragTo(game, 0, {4, 4});
    PointsUpAnimation* shown = page(game);
    ASSERT_NE(shown, nullptr);
    // Taken with the page open, so that the nodes added by the exit can be seen as growth.
    const size_t before = game->getChildrenCount();
    audio->clear();
    harness.tapNode(node(shown, "btn_claim"));

    engine::SpriteBatchNode* wave = nullptr;
    for (engine::Node* child : game->getChildren()) {
        // Keeps the first batch node met and passes over later ones.
        wave = wave != nullptr ? wave : dynamic_cast<engine::SpriteBatchNode*>(child);
    }
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->getChildrenCount(), 100u);
    EXPECT_GT(game->getChildrenCount(), before);
    // Sprites are added row by row: (4, 4) is index 44, (0, 0) index 0.
    const engine::Node* middle = wave->getChildren().at(44);
    const engine::Node* corner = wave->getChildren().at(0);
    EXPECT_EQ(middle->getPosition(), game->metrics.getCellCenter({4, 4}));
    // The sweep spreads outwards from the middle: at 1.15 s the sprite at (4, 4) has started to
    // grow while the corner is still at scale 0, and by 1.45 s the corner has followed.
    harness.advance(1.15f);
    EXPECT_GT(middle->getScale(), 0.0f);
    EXPECT_EQ(corner->getScale(), 0.0f);
    EXPECT_TRUE(playedEffect("e_common_points_up"));
    harness.advance(0.3f);
    EXPECT_GT(corner->getScale(), 0.0f);
    harness.advance(1.0f);

    EXPECT_EQ(page(game), nullptr);
    const auto* bar = node<PointsProgress>(game, "points_progress");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getMultiplierLabel()->getString(), "x2");
    EXPECT_EQ(PointsManager::shared()->pointLevel, 2);
}

TEST_F(PointsUpTest, TwoRisesAtOnceShowTwoPagesInTurnEachPaying) {
    GameScene* game = enterOneBelowARise(1, 0);
    CoinManager* coins = CoinManager::shared();
    const int bank = coins->getBankCoins();
    // Level 1 takes 150 and level 2 takes 500, so from 0 this one amount fills both exactly and
    // two rises are due at once.
    PointsManager::shared()->increaseScore(150 + 500);
    for (const char* round : {"ROUND 2", "ROUND 3"}) {
        SCOPED_TRACE(round);
        PointsUpAnimation* shown = page(game);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(textOf(shown, "label_round"), round);
        // Checked in both passes: the end of the first page must not count as the end of the chain
        // while a second one follows.
        EXPECT_EQ(m_chainsEnded, 0);
        harness.advance(1.0f);
        harness.tapNode(node(shown, "btn_claim"));
        // Covers the exit of this page and the opening of the next, which the following pass looks
        // for at once.
        harness.advance(1.5f);
    }
    EXPECT_EQ(page(game), nullptr);
    // Two claims of 5 coins each.
    EXPECT_EQ(coins->getBankCoins(), bank + 10);
    EXPECT_EQ(m_chainsEnded, 1);
    EXPECT_FALSE(PointsManager::shared()->isLevelUpShowing);
}

TEST_F(PointsUpTest, APageThatCannotBeBuiltIsSkippedAndTheChainEnds) {
    GameScene* game = enterOneBelowARise(1, 140);
    // Without the game's resources the page's layout is missing.
    const std::vector<std::string> paths = engine::FileUtils::shared().getSearchPaths();
    // Swapped after the scene is up, so that the page alone lacks its files, and put back before
    // the checks.
    engine::FileUtils::shared().setSearchPaths({TESSERA_BUILD_RESOURCE_DIR "/"});
    PointsManager::shared()->increaseScore(10);
    engine::FileUtils::shared().setSearchPaths(paths);
    EXPECT_EQ(page(game), nullptr);
    // The rise itself stands although its page failed. The flag is down and the chain's callback
    // has run, so whatever waits for the end of the page isn't held up.
    EXPECT_EQ(PointsManager::shared()->pointLevel, 2);
    EXPECT_FALSE(PointsManager::shared()->isLevelUpShowing);
    EXPECT_EQ(m_chainsEnded, 1);
}

TEST_F(PointsUpTest, TheBonusButtonsRowGrowsWithTheAmount) {
    auto* button = tessera::create<PointsUpButton>();
    ASSERT_NE(button, nullptr);
    button->setAmount(10);
    const float width10 = button->getContentSize().width;
    // The two bytes are the multiplication sign in UTF-8. The literal is split because a hex
    // escape takes in every hex digit after it: written in one piece, the "10" would become part
    // of \x97.
    EXPECT_EQ(button->getAmountLabel()->getString(), "\xC3\x97"
                                                     "10");
    // The button is as wide as its inner row plus 120, whatever the amount; the larger amount
    // below is held to the same sum.
    EXPECT_NEAR(width10, button->getInnerContainer()->getContentSize().width + 120, 0.5f);
    button->setAmount(1000);
    EXPECT_GT(button->getContentSize().width, width10);
    EXPECT_NEAR(button->getContentSize().width, button->getInnerContainer()->getContentSize().width + 120, 0.5f);

    // Pressed, the row sinks 2 points; released, it comes back.
    scene->addChild(button);
    // Read before the press, as the two comparisons below are made against it.
    const engine::Vec2 resting = button->getInnerContainer()->getPosition();
    const engine::Vec2 centre = button->convertToWorldSpace(tessera::getCenter(button));
    harness.touchDown(centre);
    harness.step();
    EXPECT_EQ(button->getInnerContainer()->getPosition(), resting - engine::Vec2(0, 2));
    harness.touchUp(centre);
    harness.step();
    EXPECT_EQ(button->getInnerContainer()->getPosition(), resting);
}

} // namespace
