/*
 * Plays the tangram board through simulated touches, with a clock set by hand and fixed random
 * numbers. SetUp puts a plain scene at the bottom of the stack, enter pushes the game on top of
 * it, and dragTo turns a target cell into finger movements. The tests then read the game's pieces,
 * labels and outlines. Time has two controls: harness.advance runs frames and animations, while
 * the set clock decides how long a press lasted. The last test uses no fixture and builds a game
 * for every packaged puzzle to check the drawer's scale.
 */
#include "tangram/TangramGameScene.h"

#include "TangramFixtures.h"

#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "framework/scene/NodeTemplates.h"
#include "framework/scene/SceneStack.h"
#include "framework/scene/SceneState.h"
#include "framework/scene/StatefulScene.h"
#include "framework/widgets/FlatButton.h"

#include "classic/CollectItemAnimation.h"
#include "economy/CoinManager.h"
#include "economy/SkinManager.h"
#include "tangram/BorderNode.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramPuzzleStore.h"
#include "tangram/TangramShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace {

using tangram_test::puzzleFromArt;

/// The scene a puzzle is entered from.
class PlainScene : public tessera::StatefulScene {
public:
    using tessera::StatefulScene::init;
    // The scene has nothing to keep, so its state is made without arguments.
    tessera::SceneState* getState() override { return tessera::makeState<PlainScene>(); }
};

// Starts each test from the same point: default skin, sheets loaded, fixed seed and clock, and one
// plain scene running. The stack, clock, skin and coins are shared by the process, so whatever a
// test changes there has to be put back.
class TangramGameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio = engine::testing::AudioRecorder::install();
        SkinManager::shared()->setActive(SkinManager::shared()->getDefaultSkin());
        const std::vector<std::string>& paths = engine::FileUtils::shared().getSearchPaths();
        // The path list outlives a test, so the directory is added only once.
        if (std::find(paths.begin(), paths.end(), TESSERA_BUILD_RESOURCE_DIR "/") == paths.end()) {
            engine::FileUtils::shared().addSearchPath(TESSERA_BUILD_RESOURCE_DIR "/");
        }
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/tangram.plist");
        engine::seedRandomEngine(5);
        // A fixed clock makes the length of a press exactly what a test adds between touching down
        // and letting go.
        engine::steadyclock::setForTesting(100.0);
        (void)tessera::SceneStack::globalStack.popToRoot();
        // The typed null stands for no saved state. This is the scene that a finished game has to
        // come back to.
        harness.runScene(tessera::create<PlainScene>(static_cast<tessera::SceneState*>(nullptr)));
    }
    void TearDown() override {
        // An empty value ends the override, so tests that run later do not see the clock standing
        // at a set time.
        engine::steadyclock::setForTesting(std::nullopt);
        (void)tessera::SceneStack::globalStack.popToRoot();
        // The hints granted here would show in the next test's menu.
        CoinManager::shared()->clearData();
    }

    // Opens the puzzle the way the game does, with a transition, and runs one second so that the
    // scene has settled before the first touch. The returned pointer is not an owning one; a test
    // that lets the game finish has to hold its own reference.
    TangramGameScene* enter(TangramPuzzleData* puzzle) {
        TangramGameScene* game = tessera::pushSceneWithAnim<TangramGameScene>("trans/tangram_to_big_pic", puzzle);
        harness.advance(1);
        return game;
    }

    /// The finger's end so that the piece's bottom-left cell lands on `cell`.
    [[nodiscard]] static engine::Vec2 fingerFor(const TangramGameScene* game, const TangramShape* shape, IVec2 cell) {
        // Goes from the cell's corner to the centre of the piece. For cell (1, 0) the corner is
        // the board's origin plus one cell width, and half the piece's size leads on to the
        // centre. The content size is the unscaled one, so the smaller scale in the drawer does
        // not enter into it.
        const TangramMetrics& m = game->getMetrics();
        const engine::Vec2 centre = m.origin +
                                    engine::Vec2(static_cast<float>(cell.x), static_cast<float>(cell.y)) * m.cell +
                                    engine::Vec2(shape->getContentSize().width / 2, shape->getContentSize().height / 2);
        // A lifted piece is held 200 units above the finger, so the finger has to end that much
        // lower than the piece.
        return centre - engine::Vec2(0, 200);
    }

    /// Drags a drawer piece from its home so that it would snap to `cell`; `seconds` pass before the release.
    void dragTo(const TangramGameScene* game, TangramShape* shape, IVec2 cell, double seconds = 0.5) {
        // Read before the touch, because lifting moves the piece.
        const engine::Vec2 start = shape->getPosition();
        harness.touchDown(start);
        // A stop halfway makes the drag more than a single jump.
        harness.touchMove((start + fingerFor(game, shape, cell)) / 2);
        harness.touchMove(fingerFor(game, shape, cell));
        // The clock moves on after the last move and before the release, so the game sees a press
        // of the given length. Frames run only after that, to let the piece finish its way to the
        // cell or back home.
        engine::steadyclock::setForTesting(engine::steadyclock::now() + seconds);
        harness.touchUp(fingerFor(game, shape, cell));
        harness.advance(0.3f);
    }

    // The cell where the stored solution puts the piece's bottom-left corner. The bounds are added
    // because a piece's cells need not begin at (0, 0). Pieces from puzzleFromArt do begin there,
    // so for them the result equals the offset.
    [[nodiscard]] static IVec2 solutionOf(const TangramShape* shape) {
        const TangramShapeData* data = shape->getShapeData();
        const IRect b = computeBounds(*data);
        return data->offset + IVec2{b.x, b.y};
    }

    engine::testing::Harness harness;
    std::shared_ptr<engine::testing::AudioRecorder> audio;
};

TEST_F(TangramGameSceneTest, BuildsTheBoardTheDrawerAndTheMenu) {
    auto puzzle = puzzleFromArt({"aab", "cbb"});
    TangramGameScene* game = enter(puzzle.get());
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(TangramGameScene::getCurrent(), game);
    for (const char* id : {"content", "shape_container", "drawer", "btn_back", "btn_restart", "btn_bg", "btn_label",
                           "btn_addcoin", "btn_hint", "hint_num"}) {
        EXPECT_NE(tessera::findChildById<engine::Node>(game, id), nullptr) << id;
    }
    EXPECT_NE(tessera::findChildById<BorderNode>(game, "border"), nullptr);
    auto* hints = tessera::findChildById<engine::Label>(game, "hint_num");
    ASSERT_NE(hints, nullptr);
    // Holds because no hints were granted; TearDown clears the coins and items of the test before.
    EXPECT_EQ(hints->getString(), "0");
    // The count sits on its button; a puzzle without a name still has a back button that shows something.
    const auto* hint = tessera::findChildById<engine::Node>(game, "btn_hint");
    // The label and the button sit in different parents. The centre goes through world space into
    // the space of the button's parent, which is the one its bounding box is given in.
    const engine::Vec2 countCentre =
        hints->convertToWorldSpace({hints->getContentSize().width / 2, hints->getContentSize().height / 2});
    EXPECT_TRUE(hint->getBoundingBox().containsPoint(hint->getParent()->convertToNodeSpace(countCentre)));
    const auto* back = tessera::findChildById<tessera::FlatButton>(game, "btn_back");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getIcon(), nullptr);
    EXPECT_TRUE(back->getIcon()->isVisible());
    ASSERT_EQ(game->getShapes().size(), 3u);
    ASSERT_EQ(game->getShadows().size(), 3u);
    // Home positions lie inside the drawer, and the pieces keep the colour of their place in the list.
    const engine::Node* drawer = tessera::findChildById<engine::Node>(game, "drawer");
    const engine::Rect area = drawer->getBoundingBox();
    for (size_t i = 0; i < game->getShapes().size(); ++i) {
        TangramShape* shape = game->getShapes()[i];
        EXPECT_TRUE(area.containsPoint(shape->getHomePosition()));
        EXPECT_FLOAT_EQ(shape->getScale(), game->getDrawerScale());
        // The table of colours is used in a circle of 20. An entry is 0xRRGGBB, and the casts
        // below keep only the low byte after each shift.
        const uint32_t rgb = TANGRAM_SHAPE_COLORS[i % 20];
        EXPECT_EQ(shape->getBlocks()->getChildren()[0]->getColor(),
                  engine::Color3B(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                  static_cast<uint8_t>(rgb)));
        // Compares addresses: a shape refers to the puzzle's own piece, not to a copy, and the
        // shapes stand in the order of the pieces.
        EXPECT_EQ(shape->getShapeData(), &puzzle->getPieces()[i]);
    }
    // Three small pieces fit at 0.8. Larger puzzles may shrink further, which the last test limits
    // to one half.
    EXPECT_FLOAT_EQ(game->getDrawerScale(), 0.8f);
}

TEST_F(TangramGameSceneTest, AStateWithoutAPuzzleIsRefusedAndTheStateRebuildsTheSamePuzzle) {
    engine::testing::LogCapture log;
    // A state made without arguments holds no puzzle, and restoring it gives null instead of an
    // empty board.
    engine::RefPtr<tessera::SceneState> empty(tessera::makeState<TangramGameScene>());
    EXPECT_EQ(empty->restore(), nullptr);
    auto puzzle = puzzleFromArt({"ab"});
    TangramGameScene* game = enter(puzzle.get());
    engine::RefPtr<tessera::SceneState> state(game->getState());
    // The state is restored while the first scene is still running. The result has to refer to the
    // very same puzzle object.
    auto* again = dynamic_cast<TangramGameScene*>(state->restore());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getPuzzle(), puzzle.get());
}

TEST_F(TangramGameSceneTest, GesturesSnapOrSendPiecesHome) {
    // a: two cells on the left; b: an L on the right; c: one cell.
    auto puzzle = puzzleFromArt({"aab", "cbb"});
    TangramGameScene* game = enter(puzzle.get());
    ASSERT_NE(game, nullptr);
    // Finds a piece by its place in the solution: a at (0, 1), b at (1, 0) and c at (0, 0),
    // counted from the bottom-left.
    auto shapeOf = [&](char name) -> TangramShape* {
        for (TangramShape* s : game->getShapes()) {
            const IVec2 at = solutionOf(s);
            if ((name == 'a' && at == IVec2{0, 1}) || (name == 'b' && at == IVec2{1, 0}) ||
                (name == 'c' && at == IVec2{0, 0})) {
                return s;
            }
        }
        return nullptr;
    };
    TangramShape* a = shapeOf('a');
    TangramShape* c = shapeOf('c');
    ASSERT_NE(a, nullptr);
    ASSERT_NE(c, nullptr);

    struct Case {
        const char* name;
        std::function<void()> gesture;
        TangramShape* piece;
        bool onBoard;
        std::function<bool()> where;
    };
    // The rows run in this order on one game, and each starts from what the one before left
    // behind. Moving or removing a row changes the start of the later ones: c has to be on the
    // board before a is dropped onto it, and back in the drawer before it is dragged out again.
    const Case kCases[] = {
        {"outside the silhouette",
         [&] {
             // The silhouette is 3 x 2, so (5, 5) lies outside it and c returns to the drawer.
             dragTo(game, c, {5, 5});
         },
         c, false, [&] { return c->getPosition() == c->getHomePosition(); }},
        {"onto its place",
         [&] {
             dragTo(game, c, {0, 0});
         },
         c, true,
         [&] {
             return game->getShapeLocation(c) == IVec2{0, 0};
         }},
        {"onto another piece",
         [&] {
             // From (0, 0) piece a would cover (0, 0) and (1, 0), and c already holds the first of
             // them.
             dragTo(game, a, {0, 0});
         },
         a, false, [&] { return a->getPosition() == a->getHomePosition(); }},
        {"a quick drag from the drawer snaps",
         [&] {
             // The press lasts only 0.1 seconds, as long as the tap in the next row. Here the
             // piece came from the drawer and was moved, so it must snap and not count as a tap.
             dragTo(game, a, {0, 1}, 0.1);
         },
         a, true,
         [&] {
             return game->getShapeLocation(a) == IVec2{0, 1};
         }},
        {"a quick tap on a placed piece sends it home",
         [&] {
             harness.touchDown(c->getPosition());
             engine::steadyclock::setForTesting(engine::steadyclock::now() + 0.1);
             harness.touchUp(c->getPosition());
             harness.advance(0.3f);
         },
         c, false, [&] { return c->getPosition() == c->getHomePosition(); }},
        {"a corner 0.9 cells left of the origin snaps to column 0",
         [&] {
             // The finger ends 0.9 - 0.5 = 0.4 cells left of the exact place for (0, 0). That is
             // less than half a cell, so c still lands in column 0.
             const float cell = game->getMetrics().cell;
             harness.touchDown(c->getPosition());
             harness.touchMove(fingerFor(game, c, {0, 0}) - engine::Vec2(0.9f * cell - 0.5f * cell, 0));
             engine::steadyclock::setForTesting(engine::steadyclock::now() + 1);
             harness.touchUp(fingerFor(game, c, {0, 0}) - engine::Vec2(0.9f * cell - 0.5f * cell, 0));
             harness.advance(0.3f);
         },
         c, true,
         [&] {
             return game->getShapeLocation(c) == IVec2{0, 0};
         }},
        {"a long press without moving snaps back",
         [&] {
             // With a full second between down and up this is no tap, so c stays on the cell it
             // was lifted from.
             harness.touchDown(c->getPosition());
             engine::steadyclock::setForTesting(engine::steadyclock::now() + 1);
             harness.touchUp(c->getPosition());
             harness.advance(0.3f);
         },
         c, true,
         [&] {
             return game->getShapeLocation(c) == IVec2{0, 0};
         }},
    };
    for (const Case& k : kCases) {
        SCOPED_TRACE(k.name);
        k.gesture();
        EXPECT_EQ(k.piece->isInContainer(), k.onBoard);
        EXPECT_TRUE(k.where());
        // Whatever the gesture ended in, no piece may stay selected and no shadow may stay
        // visible.
        EXPECT_EQ(game->getSelectedShape(), nullptr);
        for (auto* shadow : game->getShadows()) {
            EXPECT_FALSE(shadow->isVisible());
        }
    }
    // At this point a and c are placed and b is still in the drawer, so the board is not covered.
    EXPECT_FALSE(game->isGameOver());
}

TEST_F(TangramGameSceneTest, ASecondFingerIsNotClaimedWhileAPieceIsLifted) {
    auto puzzle = puzzleFromArt({"ab"});
    TangramGameScene* game = enter(puzzle.get());
    TangramShape* first = game->getShapes()[0];
    TangramShape* second = game->getShapes()[1];
    harness.touchDown(first->getPosition(), 0);
    // The second finger comes down while the first still holds its piece. It must not lift
    // anything, and its release must not disturb the piece held by the other finger.
    harness.touchDown(second->getPosition(), 1);
    EXPECT_TRUE(first->isSelected());
    EXPECT_FALSE(second->isSelected());
    harness.touchUp(second->getPosition(), 1);
    harness.touchUp(first->getPosition(), 0);
    harness.advance(0.3f);
    EXPECT_FALSE(first->isSelected());
    EXPECT_EQ(first->getPosition(), first->getHomePosition());
}

TEST_F(TangramGameSceneTest, AnyCoveringArrangementFinishesAndReturnsToTheSceneBelow) {
    // Two vertical bars tile the square as well as the stored horizontal ones.
    auto puzzle = puzzleFromArt({"aa", "bb"});
    // Both pieces become bars two cells high in a single column, placed side by side, so the
    // solved shape is still the 2 x 2 square. This has to happen before enter, because the game
    // builds its shapes from these cells.
    puzzle->getPieces()[0].cells = {{0, 0}, {0, 1}};
    puzzle->getPieces()[1].cells = {{0, 0}, {0, 1}};
    puzzle->getPieces()[0].offset = {0, 0};
    puzzle->getPieces()[1].offset = {1, 0};
    // Now solve it with the pieces swapped.
    TangramGameScene* game = enter(puzzle.get());
    // The game leaves the stack when it finishes. This reference keeps it valid for the calls made
    // after the last drag.
    engine::RefPtr<TangramGameScene> keep(game);
    // Each bar goes to the other one's column. The finish must depend on the covered cells, not on
    // every piece being at its stored offset.
    dragTo(game, game->getShapes()[0], {1, 0});
    EXPECT_FALSE(game->isGameOver());
    dragTo(game, game->getShapes()[1], {0, 0});
    EXPECT_TRUE(game->isGameOver());
    // Long enough for the finish to play and the scene below to come back.
    harness.advance(4);
    EXPECT_NE(dynamic_cast<PlainScene*>(engine::Director::shared()->getRunningScene()), nullptr);
    // Our reference still keeps the game alive here, so the current game has to be cleared by
    // leaving the scene, not by its destruction.
    EXPECT_EQ(TangramGameScene::getCurrent(), nullptr);
}

TEST_F(TangramGameSceneTest, RestartSendsBoardPiecesHomeAndKeepsTheTime) {
    auto puzzle = puzzleFromArt({"ab", "cc"});
    TangramGameScene* game = enter(puzzle.get());
    TangramShape* shape = game->getShapes()[0];
    dragTo(game, shape, solutionOf(shape));
    ASSERT_TRUE(shape->isInContainer());
    const float elapsed = game->getElapsed();
    EXPECT_GT(elapsed, 1);
    // No frames run between this call and the checks, so the pieces have to be home at once. The
    // elapsed time may only stay or grow.
    game->restart();
    EXPECT_FALSE(shape->isInContainer());
    EXPECT_EQ(shape->getPosition(), shape->getHomePosition());
    EXPECT_GE(game->getElapsed(), elapsed);
}

TEST_F(TangramGameSceneTest, HintsSpendItemsAndOutlineUnsolvedPieces) {
    CoinManager::resetForTesting();
    CoinManager::shared()->clearData();
    const auto hint = static_cast<VirtualItemType>(4);
    // Granted before the game is entered, so the label starts at 2. The last argument is the
    // display delay, and 0 means none.
    CoinManager::shared()->add(hint, 2, 0);
    auto puzzle = puzzleFromArt({"ab", "cc"});
    TangramGameScene* game = enter(puzzle.get());
    auto* count = tessera::findChildById<engine::Label>(game, "hint_num");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "2");
    // Two hints and three presses: the third finds nothing to spend, the count stays at 0 and no
    // third outline appears.
    const std::vector<std::string> expected = {"1", "0", "0"};
    for (const std::string& text : expected) {
        game->onHintClicked();
        EXPECT_EQ(count->getString(), text);
    }
    ASSERT_EQ(game->getHintOutlines().size(), 2u);
    EXPECT_EQ(game->getHintOutlines()[0]->getTag(), 0);
    EXPECT_EQ(game->getHintOutlines()[1]->getTag(), 1);
    // A new outline starts above the pieces at 500 and has dropped to 90, at its normal scale,
    // half a second later.
    EXPECT_EQ(game->getHintOutlines()[0]->getLocalZOrder(), 500);
    harness.advance(0.5f);
    EXPECT_EQ(game->getHintOutlines()[0]->getLocalZOrder(), 90);
    EXPECT_NEAR(game->getHintOutlines()[0]->getScale(), 1, 1e-4);
    // The last piece gets its outline; then a press finds nothing to show and spends nothing.
    CoinManager::shared()->add(hint, 2, 0);
    game->onHintClicked();
    EXPECT_EQ(game->getHintOutlines().size(), 3u);
    EXPECT_FALSE(game->canShowHint());
    game->onHintClicked();
    // Two were added. One paid for the third outline, and the press after it spent nothing because
    // every piece already had one.
    EXPECT_EQ(CoinManager::shared()->getCount(hint), 1);
    // A grant shows after its display delay; a second grant inside it restarts the wait.
    CoinManager::shared()->add(hint, 1, 1);
    // The first grant would show at 1.0 seconds. The second one at 0.6 moves that to 1.6, so at
    // 1.2 the label still says 1, and at 1.7 it shows both grants as 3.
    harness.advance(0.6f);
    CoinManager::shared()->add(hint, 1, 1);
    harness.advance(0.6f);
    EXPECT_EQ(count->getString(), "1");
    harness.advance(0.5f);
    EXPECT_EQ(count->getString(), "3");
    EXPECT_NE(game->getItemBtnPosition(hint), engine::Vec2(0, 0));
    // An item without a button in this scene gets the zero position.
    EXPECT_EQ(game->getItemBtnPosition(static_cast<VirtualItemType>(1)), engine::Vec2(0, 0));
}

TEST_F(TangramGameSceneTest, AGrantedHintFliesToTheHintButtonAndSparksIt) {
    auto puzzle = puzzleFromArt({"ab", "cc"});
    TangramGameScene* game = enter(puzzle.get());
    engine::Node* button = tessera::findChildById<engine::Node>(game, "btn_hint");
    ASSERT_NE(button, nullptr);
    const engine::Vec2 target = game->getItemBtnPosition(static_cast<VirtualItemType>(4));
    auto* item = engine::Sprite::createWithFrameOrFile("tangram/icon_hint.png");
    ASSERT_NE(item, nullptr);
    item->setPosition({375, 667});
    game->addChild(item, 600);
    CollectItemAnimation::show(item, static_cast<VirtualItemType>(4), 1, 0);
    // The animation may take the item out of the scene before the loop ends, and the loop goes on
    // reading it.
    const engine::RefPtr<engine::Node> keep(item);
    float closest = 1e9f;
    float smallestButton = 1;
    bool sparked = false;
    // Three seconds in single frames of 1/60. The nearest point, the dip of the button and the
    // sparks are all brief, and one long advance would step over them.
    for (int i = 0; i < 180; ++i) {
        harness.advance(1.0f / 60);
        const engine::Size& size = item->getContentSize();
        closest = std::min(closest, item->convertToWorldSpace({size.width / 2, size.height / 2}).distance(target));
        smallestButton = std::min(smallestButton, button->getScale());
        for (engine::Node* child : game->getChildren()) {
            sparked = sparked || dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
        }
    }
    EXPECT_LT(closest, 2);
    EXPECT_TRUE(sparked);
    // The button shrinks to about 0.8 when the hint arrives and has to be back at full size by the
    // end.
    EXPECT_NEAR(smallestButton, 0.8f, 0.05f);
    EXPECT_NEAR(button->getScale(), 1, 1e-4);
}

TEST(TangramPackaged, EveryPackagedPuzzlePacksInTheDrawerAtHalfScaleOrMore) {
    engine::testing::Harness harness;
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/tangram.plist");
    TangramPuzzleStore* store = TangramPuzzleStore::shared();
    store->resetForTesting();
    // The list is read right after this call, so the packaged puzzles have to be there when it
    // returns. The check that it is not empty keeps the loop from passing without testing
    // anything.
    store->loadBigPuzzles(nullptr);
    ASSERT_FALSE(store->getBigPuzzles().empty());
    for (const auto& big : store->getBigPuzzles()) {
        big->loadData(nullptr);
        for (const auto& sub : big->getData()->getSubPuzzles()) {
            // Creating the game is enough, since the drawer's scale is settled while the scene is
            // built. It is never pushed or run.
            auto* game = tessera::create<TangramGameScene>(sub.get());
            ASSERT_NE(game, nullptr);
            // The small allowance covers float rounding at exactly one half, and the key names the
            // puzzle that failed.
            EXPECT_GE(game->getDrawerScale(), 0.5f - 1e-4f) << sub->getStatKey();
        }
    }
}

} // namespace
