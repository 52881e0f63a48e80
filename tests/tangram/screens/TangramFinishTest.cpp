// The tangram scene as the Java side and the servers see it: entering, the finish with its flight, the ways
// back, the pause menu, and the picture geometry the flight aims at.
#include "../TangramFixtures.h"
#include "TangramScreenFixture.h"

#include "engine/scene/Director.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"
#include "framework/widgets/FlatButton.h"

#include "shell/BackConfirmDialog.h"
#include "shell/Sounds.h"
#include "tangram/BigPuzzleScene.h"
#include "tangram/BigPuzzleWidget.h"
#include "tangram/ChallengeMenuDialog.h"
#include "tangram/TangramImage.h"
#include "tangram/TangramPuzzleData.h"

#include <algorithm>

namespace tangramscreens {
namespace {

// Plays the tangram scene through its ways of ending and checks what it sends out: calls recorded
// by JavaSide, uploads, sounds, and the scene that runs afterwards. A test enters a packaged
// puzzle or one built from letter art, acts by touches, buttons or the back key, and then lets
// frames pass. JavaSide::takeCalls() empties the record, so the points at which it is called
// decide which calls a later assertion sees. Tests that look at the game after it may have been
// left hold it in a RefPtr.
class TangramFinishTest : public TangramScreenTest {
protected:
    /// Places every piece on its stored cell.
    void solve(TangramGameScene* game) {
        // The game can end with any drop, so the state is asked before each drag; once it is over,
        // the remaining pieces are passed by without a touch.
        for (TangramShape* shape : game->getShapes()) {
            if (!game->isGameOver()) {
                dragTo(game, shape, solutionOf(shape));
            }
        }
    }
    // Searches the node itself and then its children, depth first, and stops at the first label
    // whose whole string equals the text.
    static bool showsText(const engine::Node* node, const std::string& text) {
        if (const auto* label = dynamic_cast<const engine::Label*>(node);
            label != nullptr && label->getString() == text) {
            return true;
        }
        return std::any_of(node->getChildren().begin(), node->getChildren().end(),
                           [&](const engine::Node* child) { return showsText(child, text); });
    }
    // Looks at direct children only and returns the first of type T, or null when there is none. A
    // dialog nested deeper is not found.
    template <typename T> static T* dialogOn(const engine::Node* scene) {
        for (engine::Node* child : scene->getChildren()) {
            if (auto* dialog = dynamic_cast<T*>(child)) {
                return dialog;
            }
        }
        return nullptr;
    }
};

TEST_F(TangramFinishTest, EnteringShowsTheBannerAndInterstitialFourAndReportsTheLevel) {
    TangramPuzzleData* puzzle = packagedPuzzle(6);
    ASSERT_NE(puzzle, nullptr);
    TangramGameScene* game = enter(puzzle);
    ASSERT_NE(game, nullptr);
    // Taken once and kept, because the ad and event checks below read the same batch and a second
    // take would no longer hold these calls.
    const json calls = JavaSide::takeCalls();
    EXPECT_FALSE(argsOf(calls, "showBannerAd").empty());
    const json ads = argsOf(calls, "showAd");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_EQ(ads[0][0], 4);
    const json events = JavaSide::eventsIn(calls);
    // Searched by name, so other events in the batch and their order do not matter.
    const auto enterEvent =
        std::find_if(events.begin(), events.end(), [](const json& e) { return e.at(0) == "Game_bv_enter"; });
    ASSERT_NE(enterEvent, events.end());
    EXPECT_EQ((*enterEvent)[1]["lv"], puzzle->getStatKey());
    EXPECT_EQ((*enterEvent)[1]["release"], TangramPuzzleStore::shared()->getReleaseTag());
    auto* back = tessera::findChildById<tessera::FlatButton>(game, "btn_back");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getLabel(), nullptr);
    EXPECT_EQ(back->getLabel()->getString(), puzzle->getTitle());
}

TEST_F(TangramFinishTest, TheFinishRecordsUploadsRecoloursFliesAndReturns) {
    TangramPuzzleData* puzzle = packagedPuzzle(6);
    ASSERT_NE(puzzle, nullptr);
    // Pays for the two hints taken below.
    CoinManager::shared()->add(static_cast<VirtualItemType>(4), 2, 0);
    TangramGameScene* game = enter(puzzle);
    const engine::RefPtr<TangramGameScene> keep(game);
    game->onHintClicked();
    game->onHintClicked();
    ASSERT_EQ(game->getHintOutlines().size(), 2u);
    // Discards the calls made by entering and by the hints, so the batch read after the last drop
    // begins here.
    JavaSide::takeCalls();
    // 12.5 s of play in all when the last piece lands.
    const std::vector<TangramShape*> shapes = game->getShapes();
    // Stops one short and leaves the last piece for the touches below: with six pieces it drags
    // indexes 0 to 4. Writing i + 1 < size also avoids the wrap of size - 1 on an unsigned zero.
    for (size_t i = 0; i + 1 < shapes.size(); ++i) {
        dragTo(game, shapes[i], solutionOf(shapes[i]));
    }
    // The drags may have used up play time already, so the rest is filled frame by frame up to the
    // mark instead of by a fixed wait.
    while (game->getElapsed() < 12.5f) {
        frames(1);
    }
    // From here on the record can only hold sounds of the last placement and the finish.
    audio->clear();
    const engine::Vec2 start = shapes.back()->getPosition();
    // Worked out before the touch begins, while the piece still rests at its starting position.
    const engine::Vec2 end = fingerFor(game, shapes.back(), solutionOf(shapes.back()));
    harness.touchDown(start);
    harness.touchMove(end);
    // Moves the steady clock while the finger is still down, which puts half a second between the
    // last move and the release.
    engine::steadyclock::setForTesting(engine::steadyclock::now() + 0.5);
    harness.touchUp(end);
    ASSERT_TRUE(game->isGameOver());

    const std::vector<std::string> sounds = audio->playedPaths();
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(),
                            [](const std::string& path) { return path.find("e_game_done") != std::string::npos; }));
    EXPECT_TRUE(puzzle->isFinished());
    const json finish = JavaSide::eventsIn(JavaSide::takeCalls());
    const auto event =
        std::find_if(finish.begin(), finish.end(), [](const json& e) { return e.at(0) == "Game_bv_finish"; });
    ASSERT_NE(event, finish.end());
    // The event carries whole seconds: 12.5 s of play is reported as 13. The hint count matches
    // the two clicks above.
    EXPECT_EQ((*event)[1]["duration"], 13);
    EXPECT_EQ((*event)[1]["hint"], 2);
    // The upload may arrive later than the finish itself, so the main thread is run until one is
    // seen; the next line then rules out a second one.
    EXPECT_TRUE(engine::testing::runMainThreadUntil([this] { return uploads() > 0; }));
    EXPECT_EQ(uploads(), 1u);

    // The decorations are gone and the figure holds every piece.
    for (const char* id : {"border"}) {
        EXPECT_FALSE(tessera::findChildById<engine::Node>(game, id)->isVisible()) << id;
    }
    for (const TangramShapeShadow* outline : game->getHintOutlines()) {
        EXPECT_FALSE(outline->isVisible());
    }
    engine::Node* result = tessera::findChildById<engine::Node>(game, "result");
    ASSERT_NE(result, nullptr);
    // With every piece under one node, moving and scaling that node carries the whole figure
    // through the flight.
    for (TangramShape* shape : shapes) {
        EXPECT_EQ(shape->getParent(), result);
    }
    // No touch and no back key reaches the scene any more.
    harness.pressBack();
    EXPECT_EQ(dialogOn<BackConfirmDialog>(game), nullptr);
    // Kept for the comparison after the flight, which shows that play time stands still once the
    // game is over.
    const float elapsed = game->getElapsed();

    // Recoloured, then the interstitial, then the flight to the picture, then back to the scene below.
    const TangramImage* image = puzzle->getImage();
    ASSERT_NE(image, nullptr);
    // The scale at which a board cell becomes as wide as a block of the picture. A block width of
    // 20 and a cell of 80 would give 0.25.
    const float ratio = BigPuzzleWidget::getBlockWidth(image) / game->getMetrics().cell;
    const engine::Size board = game->getMetrics().size;
    // On the screen: the current page stands centred.
    const engine::Vec2 pageLeft((engine::Director::shared()->getVisibleSize().width - kBigPicFrameSize) / 2, 0);
    // The target is the middle of the figure, hence half the scaled board on top of the corner. At
    // a ratio of 0.25 a board 400 wide adds 50.
    const engine::Vec2 dest =
        pageLeft + BigPuzzleWidget::getDestPosition(puzzle) + engine::Vec2(board.width, board.height) * ratio / 2;
    bool recoloured = false;
    bool adBeforeLeaving = false;
    bool flown = false;
    // Runs for at most 240 single frames, so a scene that never returns ends in failed
    // expectations and not in an endless loop.
    for (int i = 0; i < 4 * 60 && dynamic_cast<PlainScene*>(engine::Director::shared()->getRunningScene()) == nullptr;
         ++i) {
        frames(1);
        const json calls = JavaSide::takeCalls();
        // Checked before recoloured is updated for this frame, so the colours must have been seen
        // in an earlier frame than the ad. Swapping the two steps would let both arrive in the
        // same frame.
        if (!argsOf(calls, "showAd").empty()) {
            EXPECT_EQ(argsOf(calls, "showAd")[0][0], 5);
            EXPECT_TRUE(recoloured) << "the interstitial comes after the colours";
            // True only if the game is still the current scene when the interstitial is asked for.
            adBeforeLeaving = TangramGameScene::getCurrent() == game;
        }
        // Recolouring shows as extra children beside the pieces, so six pieces need at least a
        // seventh child. The flag stays set once it is true.
        recoloured = recoloured || result->getChildrenCount() > shapes.size();
        // Position and scale must both match in the same frame. The flag is latched because the
        // figure may rest at its target only briefly before the scene changes.
        flown = flown || (result->getPosition().distance(dest) < 0.5f && std::abs(result->getScale() - ratio) < 1e-3f);
    }
    EXPECT_TRUE(adBeforeLeaving);
    EXPECT_TRUE(flown) << "the figure reached its place in the picture";
    EXPECT_EQ(game->getElapsed(), elapsed);
    play(1);
    EXPECT_NE(dynamic_cast<PlainScene*>(engine::Director::shared()->getRunningScene()), nullptr);
}

TEST_F(TangramFinishTest, APuzzleOutsideAnyPictureFinishesInPlace) {
    auto puzzle = tangram_test::puzzleFromArt({"ab", "cc"});
    ASSERT_EQ(puzzle->getImage(), nullptr);
    // Without a picture there is no block width to scale to, and the destination is just the
    // origin for a null image.
    EXPECT_EQ(BigPuzzleWidget::getBlockWidth(nullptr), 0);
    EXPECT_EQ(BigPuzzleWidget::getDestPosition(puzzle.get()), BigPuzzleWidget::getOrigin(nullptr));
    TangramGameScene* game = enter(puzzle.get());
    const engine::RefPtr<TangramGameScene> keep(game);
    solve(game);
    ASSERT_TRUE(game->isGameOver());
    engine::Node* result = tessera::findChildById<engine::Node>(game, "result");
    ASSERT_NE(result, nullptr);
    const engine::Vec2 at = result->getPosition();
    // Long enough for a flight to show if there were one; position and scale must be unchanged
    // before the following second brings the plain scene back.
    play(2.1f);
    EXPECT_EQ(result->getPosition(), at);
    EXPECT_FLOAT_EQ(result->getScale(), 1);
    play(1);
    EXPECT_NE(dynamic_cast<PlainScene*>(engine::Director::shared()->getRunningScene()), nullptr);
}

TEST_F(TangramFinishTest, AnEmptyStackFallsBackToThePicturesAndSaysSo) {
    auto puzzle = tangram_test::puzzleFromArt({"ab", "cc"});
    TangramGameScene* game = enter(puzzle.get());
    const engine::RefPtr<TangramGameScene> keep(game);
    (void)tessera::SceneStack::globalStack.popToRoot();
    // Starts after the stack has been emptied, so the message must come from the return itself.
    engine::testing::LogCapture log;
    // With nothing left on the stack to go back to, the call has to run a BigPuzzleScene instead.
    game->backToBigPicture();
    play(2);
    EXPECT_TRUE(log.contains("the scene stack is empty"));
    EXPECT_NE(dynamic_cast<BigPuzzleScene*>(engine::Director::shared()->getRunningScene()), nullptr);
}

TEST_F(TangramFinishTest, TheRestartButtonSendsBoardPiecesHomeAndReportsIt) {
    auto puzzle = tangram_test::puzzleFromArt({"ab", "cc"});
    TangramGameScene* game = enter(puzzle.get());
    const engine::RefPtr<TangramGameScene> keep(game);
    TangramShape* placed = game->getShapes()[0];
    dragTo(game, placed, solutionOf(placed));
    // Without a piece on the board the checks after the restart would hold even if the button did
    // nothing.
    ASSERT_TRUE(placed->isInContainer());
    // Removes the calls from entering and dragging; the comparison at the end is with the exact
    // list of names and allows no other event.
    JavaSide::takeCalls();
    harness.tapNode(tessera::findChildById<engine::Node>(game, "btn_restart"));
    play(0.5f);
    EXPECT_FALSE(placed->isInContainer());
    EXPECT_EQ(placed->getPosition(), placed->getHomePosition());
    EXPECT_EQ(eventNames(JavaSide::takeCalls()), (std::vector<std::string>{"Game_bv_reset"}));
}

TEST_F(TangramFinishTest, TheBackKeyAndTheMenuReturnOnlyOnResultZero) {
    struct Case {
        const char* name;
        bool viaMenu;
        const char* button;
        bool returns;
    };
    // Each way out is tried with the button that leaves and with the one that stays, so returning
    // must depend on the answer and not on the dialog having closed.
    const Case kCases[] = {
        {"back key, yes", false, "btn_yes", true},
        {"back key, cancel", false, "btn_cancel", false},
        {"menu, back", true, "btn_back", true},
        {"menu, close", true, "btn_close", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto puzzle = tangram_test::puzzleFromArt({"ab", "cc"});
        TangramGameScene* game = enter(puzzle.get());
        ASSERT_NE(game, nullptr);
        const engine::RefPtr<TangramGameScene> keep(game);
        engine::Node* dialog = nullptr;
        if (c.viaMenu) {
            harness.tapNode(tessera::findChildById<engine::Node>(game, "btn_back"));
            play(0.6f);
            dialog = dialogOn<ChallengeMenuDialog>(game);
        } else {
            harness.pressBack();
            play(0.6f);
            dialog = dialogOn<BackConfirmDialog>(game);
            // Must come before the text search, which dereferences the node. The assertion after
            // the branches covers the menu path.
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(showsText(dialog, tessera::L_STR("Back Home?")));
        }
        ASSERT_NE(dialog, nullptr);
        harness.tapNode(tessera::findChildById<engine::Node>(dialog, c.button));
        play(1.5f);
        // The plain scene running again is the sign that the game was left.
        const bool left = dynamic_cast<PlainScene*>(engine::Director::shared()->getRunningScene()) != nullptr;
        EXPECT_EQ(left, c.returns);
        // A case that stays leaves the game running, so the stack is emptied and a new plain scene
        // started; the next case then begins from a plain scene, as it does after a return.
        if (!left) {
            tessera::SceneStack::globalStack.popToRoot();
            harness.runScene(tessera::create<PlainScene>(static_cast<tessera::SceneState*>(nullptr)));
        }
        play(0.5f);
    }
}

} // namespace
} // namespace tangramscreens
