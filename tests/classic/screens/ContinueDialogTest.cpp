// The continue offer over a blocked classic board: the coin and ad revives with the one-result rule, the close,
// the copies of the pieces, the exit animations and the revive on the scene.

#include "GameOverFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

#include "classic/CellSprite.h"
#include "classic/Drawer.h"
#include "classic/Shape.h"
#include "economy/CoinManager.h"

#include <algorithm>
#include <cmath>

namespace {

using classictest::countEvent;
using classictest::eventParams;
using classictest::GameOverTest;
using classictest::trayOf;
using nlohmann::json;

// Cases looped in one test share the result list, the coin store and the Java side. A case that
// reads the results clears the list first and sets its coins before the dialog opens, so nothing
// carries over from the case before.
class ContinueDialogTest : public GameOverTest {
protected:
    /// The dialog over a scene on the checkerboard, its results collected.
    ContinueDialog* open(GameScene* game) {
        auto* d = tessera::show<ContinueDialog>(game->drawer, 0.3f);
        if (d != nullptr) {
            // Set only on a dialog that was really shown; the null goes back to the caller, which
            // asserts on it before going on.
            d->setCallback([this](int result) { results.push_back(result); });
        }
        return d;
    }

    // Adds the difference to what the store holds, so the balance left by an earlier case doesn't
    // matter. After a case that ends at 40 coins, setCoins(59) adds 19; going down from 100 to 59
    // adds -41.
    static void setCoins(int n) {
        CoinManager* coins = CoinManager::shared();
        coins->add(kCoins, n - coins->getCount(kCoins), 0);
    }

    /// Engine frames with the Java side's hand-over after each, as the desktop runner does.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            harness.step();
            testing_jni::JavaSide::runFrame();
        }
    }

    // Each reported code is appended in order of arrival and the list is compared whole, so a
    // second result fails a test as surely as a wrong one.
    std::vector<int> results;
};

TEST_F(ContinueDialogTest, TheCoinButtonWaitsForItsCueThenPaysOrOpensTheShop) {
    struct Case {
        const char* name;
        int coins;
        int coinsAfter;
        std::vector<int> results;
        bool stays;
    };
    // A revive takes 60 coins: 100 leaves 40 and reports 1. With 59, one short, the tap still logs
    // its click, but no coins go, no result comes and the dialog stays.
    const Case kCases[] = {
        {"100 coins", 100, 40, {1}, false},
        {"too few coins", 59, 59, {}, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        results.clear();
        GameScene* game = enterCheckerboard();
        setCoins(c.coins);
        ContinueDialog* d = open(game);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(eventParams(testing_jni::JavaSide::takeEvents(), "Ad_revive_show"), json({{"finish", 3}}));

        // One second after opening the tap must be ignored: no result, no payment, no click event.
        // The second tap comes about 2.7 s after opening, when the button takes touches.
        harness.advance(1.0f);
        harness.tapNode(button(d, "btn_coin"));
        EXPECT_TRUE(results.empty()) << "untouchable before coin_show";
        EXPECT_EQ(CoinManager::shared()->getCount(kCoins), c.coins);
        EXPECT_EQ(countEvent(testing_jni::JavaSide::takeEvents(), "Revive_coin_click"), 0);

        harness.advance(1.7f);
        harness.tapNode(button(d, "btn_coin"));
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(CoinManager::shared()->getCount(kCoins), c.coinsAfter);
        EXPECT_EQ(countEvent(testing_jni::JavaSide::takeEvents(), "Revive_coin_click"), 1);
        // Gives the exit time to end, since a dialog that has reported is still in the scene until
        // its animation is over.
        harness.advance(0.5f);
        EXPECT_EQ(dialog<ContinueDialog>() != nullptr, c.stays);
    }
}

TEST_F(ContinueDialogTest, OnlyTheFirstResultCountsWhateverArrivesLate) {
    struct Case {
        const char* name;
        const char* first; // "btn_ad", "btn_close", "btn_coin" or "unit9"
        bool lateReward;   // a scripted unit 11 after the first step
        std::vector<int> results;
        // Null where the case expects no click event to check.
        const char* event;
    };
    const Case kCases[] = {
        {"a rewarded unit 11 revives", "btn_ad", false, {1}, nullptr},
        {"a reward of unit 9 does not", "unit9", false, {}, nullptr},
        {"close reports 0", "btn_close", false, {0}, "Revive_close_click"},
        {"a unit 11 after the close", "btn_close", true, {0}, "Revive_close_click"},
        {"a unit 11 after a coin revive", "btn_coin", true, {1}, "Revive_coin_click"},
    };
    // Makes each rewarded video end as completed, so tapping the ad button is enough to earn a
    // reward.
    testing_jni::JavaSide::set("adOutcomes.rewarded", "completed");
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        results.clear();
        GameScene* game = enterCheckerboard();
        setCoins(100);
        ContinueDialog* d = open(game);
        ASSERT_NE(d, nullptr);
        // Past the cue of the coin button, so that all of the dialog's buttons can be tapped.
        harness.advance(2.6f);
        testing_jni::JavaSide::takeCalls();

        const std::string first = c.first;
        if (c.lateReward) {
            // The video is asked for first; its answer comes only after the other choice.
            harness.tapNode(button(d, "btn_ad"));
        }
        if (first == "unit9") {
            // Hands the dialog a reward directly, with no video asked for. Only the unit must
            // decide here: 11 revives, 9 leaves the dialog open and the result list empty.
            d->onRewardReceived(9);
        } else {
            harness.tapNode(button(d, c.first));
        }
        // The answer to a video is handed over in these frames, not during the taps. In "a unit 11
        // after the close" the ad is asked for, the close reports 0, and only now does the reward
        // arrive; the list must still be {0}.
        frames(8);
        EXPECT_EQ(results, c.results);
        const json events = testing_jni::JavaSide::takeEvents();
        if (c.event != nullptr) {
            EXPECT_EQ(countEvent(events, c.event), 1);
        }
        // The end of the video is logged even when its reward comes too late to count.
        if (first == "btn_ad" || c.lateReward) {
            EXPECT_EQ(countEvent(events, "Ad_revive_end"), 1) << "the video completed";
        }
        harness.advance(0.5f);
        EXPECT_EQ(dialog<ContinueDialog>() != nullptr, c.results.empty());
    }
}

TEST_F(ContinueDialogTest, TheTraysPiecesAreCopiedAsACentredRowOverThreeSingleCells) {
    struct Case {
        const char* name;
        json tray;
        // The copies are centred on 0 and 175 apart: two pieces stand at -87.5 and 87.5, three at
        // -175, 0 and 175.
        std::vector<float> xs;
        std::vector<bool> coinCopies;
        std::vector<bool> coinSingles;
    };
    json three = trayOf({"11", "111", "1,1"});
    three[1]["spe"] = 100;
    // The coin piece lies in slot 2 with slot 1 empty. Copies close the gap, so it is the second
    // copy, while the singles keep to their slots, so the coin is on the third.
    json two = json::array({trayOf({"11"})[0], {{"pos", 2}, {"dec", 1}, {"spe", 100}, {"raw", "111"}}});
    const Case kCases[] = {
        {"three pieces, the middle one with a coin", three, {-175, 0, 175}, {false, true, false}, {false, true, false}},
        {"slots 0 and 2", two, {-87.5f, 87.5f}, {false, true}, {false, false, true}},
        {"one piece", trayOf({"1"}), {0}, {false}, {false, false, false}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // An open board: a tray that fits nowhere would be ended at entry.
        json state = {{"csc", 10}};
        state["shd"] = c.tray;
        writeState(state);
        GameScene* game = enter();
        ASSERT_NE(game, nullptr);
        ContinueDialog* d = open(game);
        ASSERT_NE(d, nullptr);
        auto* holder = tessera::findChildById<engine::Node>(d, "drawer");
        ASSERT_NE(holder, nullptr);
        std::vector<Shape*> copies;
        std::vector<Shape*> singles;
        // Copies and singles are children of the same node and are told apart by cell size, 50 for
        // the singles. Both lists keep the child order, so the checks by index below also fix the
        // order from left to right.
        for (engine::Node* child : holder->getChildren()) {
            if (auto* shape = dynamic_cast<Shape*>(child)) {
                (shape->cellSize == 50 ? singles : copies).push_back(shape);
            }
        }
        ASSERT_EQ(copies.size(), c.xs.size());
        for (size_t i = 0; i < copies.size(); ++i) {
            EXPECT_EQ(copies[i]->getPosition(), engine::Vec2(c.xs[i], 94));
            EXPECT_FALSE(copies[i]->enabled) << "copies show disabled";
            EXPECT_EQ(copies[i]->getSpecialDecor() == 100, c.coinCopies[i]);
        }
        ASSERT_EQ(singles.size(), 3u);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(singles[k]->getPosition(), engine::Vec2(175.0f * (static_cast<float>(k) - 1), -94));
            EXPECT_EQ(singles[k]->data.text, "1");
            EXPECT_EQ(singles[k]->getSpecialDecor() == 100, c.coinSingles[k]);
        }
        d->removeFromParent();
    }
}

TEST_F(ContinueDialogTest, TheCloseSlidesOutAndTheReviveShrinks) {
    const float width = engine::Director::shared()->getVisibleSize().width;
    for (const bool close : {true, false}) {
        SCOPED_TRACE(close ? "closed" : "revived");
        results.clear();
        GameScene* game = enterCheckerboard();
        setCoins(100);
        // Holds a reference of its own, because the dialog leaves the scene during the test and
        // its parent is read after that.
        engine::RefPtr<ContinueDialog> d(open(game));
        ASSERT_NE(d, nullptr);
        harness.advance(2.6f);
        // The exit moves or scales this first child, not the dialog node itself, so the position
        // and scale are read here.
        engine::Node* content = d->getChildren().front();
        const engine::Vec2 before = content->getPosition();
        harness.tapNode(button(d.get(), close ? "btn_close" : "btn_coin"));
        // Late enough for the slide to be more than half a screen width out and for the shrink to
        // have reached 0, but before the check for removal, which comes at about 0.42 s.
        harness.advance(0.22f);
        if (close) {
            EXPECT_LT(content->getPosition().x, before.x - width * 0.5f) << "on its way out to the left";
            EXPECT_EQ(content->getPosition().y, before.y);
        } else {
            EXPECT_NEAR(content->getScale(), 0, 1e-3);
        }
        harness.advance(0.2f);
        EXPECT_EQ(d->getParent(), nullptr) << "removed after its exit";
    }
}

using ReviveTest = ContinueDialogTest;

TEST_F(ReviveTest, TheBoardThawsLastRowFirstAndTheTrayHoldsThreeSingles) {
    GameScene* game = enterCheckerboard();
    setCoins(100);
    // Reports the blocked tray by hand instead of playing up to it; the game itself then opens the
    // dialog, which is there after 2.05 s.
    game->onAllShapeDisabled();
    harness.advance(2.05f);
    ContinueDialog* d = dialog<ContinueDialog>();
    ASSERT_NE(d, nullptr);
    harness.advance(2.8f);
    // Kept by reference because the cells let go of their overlays while thawing, and the
    // opacities are read in the middle of it.
    std::vector<engine::RefPtr<engine::Sprite>> overlays;
    for (CellSprite* cell : game->cells) {
        overlays.emplace_back(cell->getFreezeOverlay());
        ASSERT_NE(overlays.back(), nullptr);
    }
    audio->clear();
    testing_jni::JavaSide::takeCalls();
    harness.tapNode(button(d, "btn_coin"));

    // The flag falls with the tap itself, before any cell has thawed.
    EXPECT_FALSE(game->isNoMoves);
    const std::vector<std::string> played = audio->playedPaths();
    EXPECT_TRUE(std::any_of(played.begin(), played.end(),
                            [](const std::string& p) { return p.find("e_game_revival") != std::string::npos; }));
    harness.advance(0.3f);
    // Cells are stored row by row, ten to a row, so 9 * 10 is the first cell of the last row and 0
    // that of the first.
    EXPECT_LT(overlays[9 * 10]->getOpacity(), 255) << "the last row thaws first";
    EXPECT_EQ(overlays[0]->getOpacity(), 255);

    // Touches stay blocked for a second.
    const engine::Vec2 slot = game->drawer->getShapeWorldPosition(0);
    // This touch goes down about 0.3 s after the revive and is held to 0.6 s, inside the block.
    // The next one goes down at about 1.2 s, outside it, and picks the piece up.
    harness.touchDown(slot);
    harness.advance(0.3f);
    EXPECT_EQ(game->selectedShape, nullptr);
    harness.touchUp(slot);
    harness.advance(0.6f);
    harness.touchDown(slot);
    harness.advance(0.3f);
    EXPECT_NE(game->selectedShape, nullptr) << "after the block a piece can be picked up";
    harness.touchUp(slot);
    harness.advance(1.0f);

    for (int i = 0; i < 3; ++i) {
        const Shape* piece = game->drawer->getShapeByIndex(i);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->data.text, "1");
    }
    for (CellSprite* cell : game->cells) {
        EXPECT_EQ(cell->getFreezeOverlay(), nullptr);
    }
    const json saved = savedFile();
    // The used revive is written to the save, so it is still known when the game is loaded again.
    EXPECT_TRUE(saved.at("ctn").get<bool>());
}

} // namespace
