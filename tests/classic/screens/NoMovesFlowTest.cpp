// A blocked classic board on the real scene: the banner, the frozen rows, the swallowed touches and what follows
// after two seconds, for the situations a player meets.

#include "GameOverFixture.h"

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "classic/CellSprite.h"
#include "classic/Drawer.h"
#include "classic/PointsManager.h"

#include <functional>

namespace {

using classictest::GameOverTest;

// Cells are stored row by row, ten to a row, so (0, 9) is index 90. A cell without an overlay
// counts as opacity 0, the same as one whose overlay can't be seen yet.
uint8_t overlayOpacity(const GameScene* game, int x, int y) {
    const engine::Sprite* overlay = game->cells[static_cast<size_t>(x + 10 * y)]->getFreezeOverlay();
    return overlay != nullptr ? overlay->getOpacity() : 0;
}

using NoMovesFlowTest = GameOverTest;

TEST_F(NoMovesFlowTest, ABlockedBoardBannersFreezesAndThenOffersOrEnds) {
    struct Case {
        const char* name;
        bool continued;
        bool duringPointsUp;
        // The number of reports in all: the first is made before the loop, so 3 means two more
        // passes and 1 means none.
        int reports;
        const char* text;
        bool offersContinue;
    };
    const Case kCases[] = {
        {"the first block of a game", false, false, 1, "NO MOVES", true},
        {"the block after a continue", true, false, 1, "", false},
        {"a second report while blocked", false, false, 3, "NO MOVES", true},
        {"a block while a points-up page is open", false, true, 1, "NO MOVES", true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        GameScene* game = enterCheckerboard(c.continued);
        ASSERT_NE(game, nullptr);
        PointsManager* points = PointsManager::shared();
        // Set by hand in place of a real page; the game has to hold its banner back while it is
        // true.
        points->isLevelUpShowing = c.duringPointsUp;
        game->onAllShapeDisabled();
        for (int i = 1; i < c.reports; ++i) {
            // The tray may report again and the record banner's path asks again: one sequence only.
            game->onAllShapeDisabled();
            game->showNoMovesAnimation();
        }
        EXPECT_TRUE(game->isNoMoves);
        if (c.duringPointsUp) {
            harness.advance(1.0f);
            EXPECT_TRUE(dialogs<NoMoves>().empty()) << "no banner while the page is open";
            points->isLevelUpShowing = false;
            // The end of a page is played by hand: the flag goes down, the one-shot callback is
            // copied and cleared, and the copy is called. Cleared first, the slot is free if the
            // callback sets a new one. A filled slot also shows that the blocked game had left its
            // follow-up there.
            const std::function<void()> finished = points->onLevelUpFinished;
            points->onLevelUpFinished = nullptr;
            ASSERT_TRUE(finished);
            finished();
        }
        ASSERT_EQ(dialogs<NoMoves>().size(), 1u);
        EXPECT_EQ(dialog<NoMoves>()->text, c.text);

        // Rows freeze top first, 0.12 s apart, empty cells too.
        harness.advance(0.3f);
        EXPECT_GT(overlayOpacity(game, 1, 0), 0);
        EXPECT_GT(overlayOpacity(game, 0, 0), 0);
        EXPECT_EQ(overlayOpacity(game, 0, 9), 0);
        harness.advance(1.2f);
        EXPECT_GT(overlayOpacity(game, 0, 9), 0);

        // The tray takes no touch.
        const engine::Vec2 slot = game->drawer->getShapeWorldPosition(0);
        harness.touchDown(slot);
        harness.advance(0.3f);
        EXPECT_EQ(game->selectedShape, nullptr);
        harness.touchUp(slot);

        // The waits since the banner are 0.3 + 1.2 + 0.3 + 0.1 s. The next 0.15 s lead to 2.05 s,
        // so the two checks lie on either side of the two-second mark.
        harness.advance(0.1f); // 1.9 s
        EXPECT_EQ(dialog<ContinueDialog>(), nullptr);
        EXPECT_FALSE(game->isGameOver);
        harness.advance(0.15f);
        // Sizes are compared, not mere presence, so that repeated reports can't open two dialogs
        // unnoticed.
        EXPECT_EQ(dialogs<ContinueDialog>().size(), c.offersContinue ? 1u : 0u);
        EXPECT_EQ(game->isGameOver, !c.offersContinue);
        EXPECT_EQ(dialogs<DoneDialog>().size(), c.offersContinue ? 0u : 1u);
        EXPECT_EQ(game->getChildByName("freeze_touches"), nullptr) << "the freeze's touch block is gone";
        harness.advance(0.5f);
        EXPECT_TRUE(dialogs<NoMoves>().empty());
    }
}

using NoMovesBannerTest = GameOverTest;

TEST_F(NoMovesBannerTest, AnEmptyBannerStillLivesAboutTwoAndAHalfSeconds) {
    // No result yet; -1 can be told apart from the 0 that the banner reports.
    int reported = -1;
    auto* banner = tessera::show<NoMoves>(std::string());
    ASSERT_NE(banner, nullptr);
    banner->setCallback([&](int result) { reported = result; });
    // The result comes between 1.95 and 2.05 s, but the banner stays beyond it and leaves between
    // 2.35 and 2.55 s.
    harness.advance(1.95f);
    EXPECT_EQ(reported, -1);
    harness.advance(0.1f);
    EXPECT_EQ(reported, 0);
    harness.advance(0.3f); // 2.35 s
    EXPECT_EQ(dialogs<NoMoves>().size(), 1u);
    harness.advance(0.2f); // 2.55 s
    EXPECT_TRUE(dialogs<NoMoves>().empty());
}

TEST_F(NoMovesBannerTest, ALongTextWrapsWithinNinetyPercentOfTheWidth) {
    const std::string text = "NO MORE MOVES ARE LEFT ON THIS BOARD FOR ANY OF THE PIECES";
    auto* banner = tessera::show<NoMoves>(text);
    ASSERT_NE(banner, nullptr);
    // The label is taken to be the banner's first child; a node put before it would make the cast
    // give null.
    auto* longLabel = dynamic_cast<engine::Label*>(banner->getChildren().front());
    ASSERT_NE(longLabel, nullptr);
    auto* shortBanner = tessera::show<NoMoves>(std::string("NO MOVES"));
    auto* shortLabel = dynamic_cast<engine::Label*>(shortBanner->getChildren().front());
    ASSERT_NE(shortLabel, nullptr);
    const float visible = engine::Director::shared()->getVisibleSize().width;
    EXPECT_LE(longLabel->getContentSize().width, visible * 0.9f + 0.5f);
    // Two lines are about twice as high as one; 1.8 leaves room for line spacing.
    EXPECT_GT(longLabel->getContentSize().height, shortLabel->getContentSize().height * 1.8f) << "it wraps";
    // Lets both banners run out before the test ends.
    harness.advance(2.6f);
}

} // namespace
