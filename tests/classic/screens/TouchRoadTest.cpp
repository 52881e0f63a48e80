// The classic scene's touch road on the real, restored scene: pieces are moved by touches only (down on the
// tray slot, moves, up), so that the lift, the clamp, the shadows and hints, parking, dropping back and the
// placement are seen as a player's finger produces them.

#include "TouchDrag.h"

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

#include "classic/CellSprite.h"
#include "classic/Drawer.h"
#include "classic/Shape.h"

#include <string>
#include <vector>

namespace {

using namespace classictest;
using engine::testing::Harness;
using nlohmann::json;

// Checks piece handling on a restored classic scene by sending touches and then reading the
// scene's own state: drawer slots, selected piece, board model, score and drained Java events.
// Each scenario writes a saved board and tray through enterWith, which starts the score at 10 and
// empties the recorded Java calls, so later assertions see only what the gesture caused. Board
// cells are indexed x + 10 * y, so (4, 4) is 44. The inherited m_finger carries the finger
// position from pickUp through moveTo to release, so those three must run in that order.
class TouchRoadTest : public TouchDragTest {
protected:
    // Counts by visibility rather than pool size, because a shadow sprite stays in the pool after
    // it is hidden.
    static int visibleShadows(const GameScene* game) {
        int n = 0;
        for (const auto& s : game->shadowPool) {
            n += s->isVisible() ? 1 : 0;
        }
        return n;
    }

    static int visibleHints(const GameScene* game) {
        int n = 0;
        for (const auto& mark : game->hintPool) {
            // An entry of this pool may be null and then counts as not shown.
            n += mark != nullptr && mark->isVisible() ? 1 : 0;
        }
        return n;
    }
};

TEST_F(TouchRoadTest, APickedPieceRidesAboveTheFingerAndStopsAboveTheBottom) {
    GameScene* game = enterWith({}, {"1", "11111", "11"});
    const engine::Vec2 offset = pickUp(game, 0);
    // The offset runs from finger to anchor and is read after pickUp has let the lift settle for
    // 0.5 s; a positive y means the piece is above the finger.
    EXPECT_GT(offset.y, 100.0f);

    // Below bottomInset - 70 the piece keeps its height and follows x only.
    const float low = game->bottomInset - 70;
    moveTo({m_finger.x, low});
    const float heightAtLimit = game->selectedShape->getShapeAnchorPos().y;
    // Going 200 further down while moving 40 sideways separates the two axes: the height must stay
    // at the limit while x still tracks the finger with the offset from the pick-up.
    moveTo({m_finger.x + 40, low - 200});
    EXPECT_NEAR(game->selectedShape->getShapeAnchorPos().y, heightAtLimit, 0.5f);
    EXPECT_NEAR(game->selectedShape->getShapeAnchorPos().x - m_finger.x, offset.x, 2.0f);
    release();
}

TEST_F(TouchRoadTest, ShadowsAndClearHintsFollowTheAnchor) {
    std::vector<int> filled = rowBut(4, 4);
    GameScene* game = enterWith(filled, {"1", "11111", "11"});
    // Row 4 lacks only cell 44, so the single block over (4, 4) completes it. Cell 43 must light
    // up, while 63 in the empty row 6 must not.
    dragOver(game, 0, {4, 4});
    EXPECT_EQ(visibleShadows(game), 1);
    EXPECT_EQ(game->shadowPool[0]->getPosition(), game->metrics.getCellCenter({4, 4}));
    // The board cells of the completed row light up; an unrelated row does not.
    EXPECT_TRUE(game->cells[3 + 10 * 4]->highlighted);
    EXPECT_FALSE(game->cells[3 + 10 * 6]->highlighted);

    // Away from any fit: no shadow and no lit cell.
    moveTo(game->metrics.getCellCenter({4, 4}) + engine::Vec2(0, 400));
    EXPECT_EQ(visibleShadows(game), 0);
    EXPECT_FALSE(game->cells[3 + 10 * 4]->highlighted);
    release();
}

TEST_F(TouchRoadTest, APlacementClearsAtReleaseScoresAndLands) {
    Settings::set(Settings::kFirstClear, true);
    GameScene* game = enterWith(rowBut(4, 4), {"1", "11111", "11"});
    dragOver(game, 0, {4, 4});
    // Nothing advances the clock between this release and the checks below, so they prove that the
    // model, score and combo change inside the touch-up handling and not when the landing
    // animation ends.
    release();
    // At release the model already holds the clear and the score.
    for (int x = 0; x < 10; ++x) {
        EXPECT_FALSE(game->boardModel.filled[static_cast<size_t>(x + 40)]) << x;
    }
    // From the starting 10, the one-block placement with its cleared line adds 10.
    EXPECT_EQ(game->score, 20);
    EXPECT_EQ(game->combo, 1);
    EXPECT_EQ(game->selectedShape, nullptr);
    harness.advance(1.5f);
    // Taking the events also empties the record, so the later check for the same event covers only
    // the second placement.
    json events = testing_jni::JavaSide::takeEvents();
    EXPECT_EQ(countEvent(events, "Game_first_clear"), 1);
    // The fallback is true, so this passes only if false was really stored; a missing key would
    // fail.
    EXPECT_FALSE(Settings::getBool(Settings::kFirstClear, true));

    // A second clear of the install sends nothing.
    const json saved = savedFile();
    EXPECT_EQ(saved.at("csc").get<int>(), 20);
    EXPECT_FALSE(saved.at("fid").at(44).get<bool>());

    // Placing without a clear scores the cells and ends the combo.
    dragTo(game, 1, {0, 0});
    // The five blocks of "11111" add one point each, 20 + 5. They cover cells 0 to 4 of row 0, and
    // cell 4 stands for the far end of the piece.
    EXPECT_EQ(game->score, 25);
    EXPECT_EQ(game->combo, 0);
    EXPECT_TRUE(game->boardModel.filled[4]);
    EXPECT_FALSE(hasEvent(testing_jni::JavaSide::takeEvents(), "Game_first_clear"));
}

// Rows 0 to 2 are full except for column 9, and the piece "1-1-1" is one block wide and three
// high. Anchored at (9, 0) it fills cells 9, 19 and 29, completing three rows with one drop.
TEST_F(TouchRoadTest, ThreeLinesAtOnceVibrateWhenVibrationIsOn) {
    std::vector<int> filled;
    for (int row = 0; row < 3; ++row) {
        const std::vector<int> part = rowBut(row, 9);
        filled.insert(filled.end(), part.begin(), part.end());
    }
    for (const bool vibrate : {true, false}) {
        SCOPED_TRACE(vibrate);
        Settings::set(Settings::kVibrateOn, vibrate);
        // Entering again in each pass restores the filled rows and drops the Java calls of the
        // previous pass, so a vibration from the first pass cannot leak into the second.
        GameScene* game = enterWith(filled, {"1-1-1", "1", "1"});
        dragTo(game, 0, {9, 0});
        EXPECT_EQ(game->lineCount, 3);
        bool vibrated = false;
        for (const json& call : testing_jni::JavaSide::takeCalls()) {
            vibrated = vibrated || call.dump().find("vibrate") != std::string::npos;
        }
        EXPECT_EQ(vibrated, vibrate);
    }
}

TEST_F(TouchRoadTest, OnePlaceHintShowsForAHeldPieceOnlyAndNotAfterAQuickRelease) {
    // Only (9, 9) is free: the single cell fits there only.
    std::vector<int> filled;
    for (int i = 0; i < 99; ++i) {
        filled.push_back(i);
    }
    {
        GameScene* game = enterWith(filled, {"1", "1", "1"});
        harness.touchDown(game->drawer->getShapeWorldPosition(0));
        // Together the two blocks bracket the hint's delay: it is up after 0.1 s of holding, but
        // not yet due at 0.03 s.
        harness.advance(0.1f);
        EXPECT_EQ(visibleHints(game), 1);
        harness.touchUp(game->drawer->getShapeWorldPosition(0));
        // Checked without advancing a frame, so the release itself has to hide the mark.
        EXPECT_EQ(visibleHints(game), 0);
    }
    {
        GameScene* game = enterWith(filled, {"1", "1", "1"});
        const engine::Vec2 at = game->drawer->getShapeWorldPosition(0);
        harness.touchDown(at);
        harness.advance(0.03f);
        harness.touchUp(at);
        // Waiting past the moment the hint would have appeared shows that the release cancelled
        // it, rather than the check merely coming too early.
        harness.advance(0.1f);
        EXPECT_EQ(visibleHints(game), 0);
    }
}

TEST_F(TouchRoadTest, ParkingInTheHolderAndDroppingBack) {
    // Only (9, 9) is free: a release anywhere else on the board cannot place.
    std::vector<int> filled;
    for (int i = 0; i < 99; ++i) {
        filled.push_back(i);
    }
    GameScene* game = enterWith(filled, {"1", "1", "1"});
    const auto* frame = node<engine::Scale9Sprite>(game, "holder_frame");
    ASSERT_NE(frame, nullptr);
    const engine::Vec2 holder = game->drawer->getShapeWorldPosition(Drawer::kHolderSlot);

    // Dropping back anywhere else changes nothing.
    const engine::Vec2 home = game->drawer->getShapeByIndex(0)->getPosition();
    (void)pickUp(game, 0);
    // The finger, not the anchor, goes to (3, 3), so the piece hangs higher up; the exact cell
    // doesn't matter because only cell 99 is free.
    moveTo(game->metrics.getCellCenter({3, 3}));
    release();
    harness.advance(0.5f);
    ASSERT_NE(game->drawer->getShapeByIndex(0), nullptr);
    EXPECT_EQ(game->drawer->getShapeByIndex(0)->getPosition(), home);
    EXPECT_EQ(game->drawer->getShapeByIndex(Drawer::kHolderSlot), nullptr);
    EXPECT_FALSE(game->boardModel.filled[99]);

    // Slot 0 parks in the empty holder. Slot 1 then finds it occupied and must fall back to its
    // own slot, so two identical gestures yield one holder event and leave piece 1 in the tray.
    for (int slot = 0; slot < 2; ++slot) {
        const engine::Vec2 off = pickUp(game, slot);
        // Subtracting the offset brings the anchor, not the finger, onto the holder.
        moveTo(holder - off);
        release();
        harness.advance(0.5f);
    }
    json events = testing_jni::JavaSide::takeEvents();
    EXPECT_EQ(countEvent(events, "Game_holder_use"), 1);
    EXPECT_NE(game->drawer->getShapeByIndex(Drawer::kHolderSlot), nullptr);
    EXPECT_NE(game->drawer->getShapeByIndex(1), nullptr);
}

TEST_F(TouchRoadTest, RotateModeGestures) {
    CoinManager::shared()->add(kRotate, 3, 0);
    GameScene* game = enterWith({}, {"11", "111", "1"});
    game->toggleRotateMode();
    ASSERT_TRUE(game->drawer->rotateMode);
    // The pointer is kept to prove that later pick-ups select this same piece, already turned, and
    // not a replacement.
    Shape* piece = game->drawer->getShapeByIndex(1);
    const engine::Vec2 at = game->drawer->getShapeWorldPosition(1);

    // A quick tap turns the piece and leaves it in its slot.
    harness.touchDown(at);
    harness.advance(0.05f);
    harness.touchUp(at);
    harness.advance(0.3f);
    EXPECT_TRUE(piece->isRotated());
    EXPECT_EQ(game->selectedShape, nullptr);

    // A tap on empty space does nothing.
    harness.touchDown({5, 5});
    harness.touchUp({5, 5});
    EXPECT_EQ(game->selectedShape, nullptr);

    // A press held 0.2 s picks up.
    harness.touchDown(at);
    harness.advance(0.25f);
    EXPECT_EQ(game->selectedShape, piece);
    harness.touchUp(at);
    harness.advance(0.5f);

    struct Move {
        const char* name;
        engine::Vec2 delta;
        bool picksAtOnce;
    };
    // Moves of 8 units right or up pick the piece up immediately, while left or down leave it to
    // the hold time. The first check runs with no clock advance after the move; the second comes
    // after 0.25 s, past the 0.2 s hold, when all four directions must have picked up.
    for (const Move& m : {Move{"right", {8, 0}, true}, Move{"up", {0, 8}, true}, Move{"left", {-8, 0}, false},
                          Move{"down", {0, -8}, false}}) {
        SCOPED_TRACE(m.name);
        harness.touchDown(at);
        harness.touchMove(at + m.delta);
        EXPECT_EQ(game->selectedShape != nullptr, m.picksAtOnce);
        harness.advance(0.25f);
        EXPECT_EQ(game->selectedShape, piece);
        harness.touchUp(at + m.delta);
        // Gives the released piece time to return to its slot, since the next direction presses
        // the same point.
        harness.advance(0.5f);
    }
    game->toggleRotateMode();
    EXPECT_FALSE(game->drawer->rotateMode);
}

TEST_F(TouchRoadTest, TheRotateToolWithoutItemsOpensNothingButStillSwitchesOff) {
    CoinManager* coins = CoinManager::shared();
    (void)coins->use(kRotate, coins->getCount(kRotate));
    GameScene* game = enterWith({}, {"11", "111", "1"});
    const size_t children = game->getChildren().size();
    game->toggleRotateMode();
    EXPECT_FALSE(game->drawer->rotateMode);
    // An unchanged child count shows that no dialog or other node was added directly to the scene.
    EXPECT_EQ(game->getChildren().size(), children);

    coins->add(kRotate, 1, 0);
    game->toggleRotateMode();
    ASSERT_TRUE(game->drawer->rotateMode);
    (void)coins->use(kRotate, 1);
    // The last item was used up while the mode was on, so this shows that the stock matters for
    // switching on but not for switching off.
    game->toggleRotateMode();
    EXPECT_FALSE(game->drawer->rotateMode);
}

TEST_F(TouchRoadTest, ATurnedPieceSpendsARotateItemAndTheLastOneLeavesRotateMode) {
    CoinManager* coins = CoinManager::shared();
    (void)coins->use(kRotate, coins->getCount(kRotate));
    // The shared stock is emptied first, so exactly one item exists and the count of 0 at the end
    // means this placement spent it.
    coins->add(kRotate, 1, 0);
    GameScene* game = enterWith({}, {"11", "111", "1"});
    game->toggleRotateMode();
    const engine::Vec2 at = game->drawer->getShapeWorldPosition(0);
    harness.touchDown(at);
    harness.touchUp(at);
    harness.advance(0.3f);
    ASSERT_TRUE(game->drawer->getShapeByIndex(0)->isRotated());
    // Hold, then drag onto the board.
    harness.touchDown(at);
    harness.advance(0.3f);
    // The press went straight to the harness instead of through pickUp, so m_finger must be set by
    // hand; moveTo starts from it and release lifts there.
    m_finger = at;
    ASSERT_NE(game->selectedShape, nullptr);
    const engine::Vec2 offset = game->selectedShape->getShapeAnchorPos() - at;
    moveTo(game->metrics.getCellCenter({2, 2}) - offset);
    release();
    harness.advance(1.5f);
    // Turned once, "11" stands upright: anchored at (2, 2) it fills 22 and 32, where the unturned
    // piece would fill 22 and 23.
    EXPECT_TRUE(game->boardModel.filled[2 + 20]);
    EXPECT_TRUE(game->boardModel.filled[2 + 30]);
    EXPECT_EQ(coins->getCount(kRotate), 0);
    EXPECT_FALSE(game->drawer->rotateMode);
    EXPECT_TRUE(hasEvent(testing_jni::JavaSide::takeEvents(), "Game_rotator_use"));
}

} // namespace
