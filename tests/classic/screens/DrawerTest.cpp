/*
 * Runs the tray of pieces on a bare scene, with a board the tests fill themselves and a listener
 * that records what the tray reports. Most tests put known pieces in with restoreShapes, call one
 * operation and read back the slots, the recorded calls or the saved entries. Slots 0 to 2 are the
 * tray proper and slot 100 is the holder, which the piece count leaves out. The tray reads the
 * fixture's board through a pointer, so cells filled during a test count at its next status
 * update.
 */
#include "classic/Drawer.h"

#include "../ClassicNodeFixture.h"
#include "support/JavaSide.h"

#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/testing/LogCapture.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"

#include "classic/DrawerStatusListener.h"
#include "classic/FillData.h"
#include "classic/Shape.h"
#include "classic/StateManager.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Keeps the calls in the order they come, so a test can check both which reports were made and
// which was the last.
struct RecordingDrawerListener final : DrawerStatusListener {
    void onAllShapeDisabled() override { calls.push_back("allDisabled"); }
    void onNewShapeGenerated() override { calls.push_back("newShapes"); }
    std::vector<std::string> calls;
};

class DrawerTest : public classictest::ClassicNodeTest {
protected:
    // The generator settings go to the Java side before the base set-up and before the tray
    // exists, so nothing that deals pieces can have read other values.
    void SetUp() override {
        testing_jni::JavaSide::set("intConfig.shape_generate_constraints", 1);
        testing_jni::JavaSide::set("intConfig.generator_bad", 0);
        testing_jni::JavaSide::set("intConfig.generator_combo", 0);
        classictest::ClassicNodeTest::SetUp();
        drawer = tessera::make<Drawer>(scene.get(), 70);
        ASSERT_NE(drawer, nullptr);
        drawer->setPosition(375, 300);
        drawer->board = &board;
        drawer->listener = &listener;
    }

    /// Fills every cell but the last, so that only a single block fits.
    void fillAllButOne() {
        // Cells 0 to 98 are filled and cell 99 stays open. A "1" still fits there; "11" and "111"
        // fit nowhere.
        for (int i = 0; i < 99; ++i) {
            board.fill(i, 1);
        }
    }

    FillData board;
    RecordingDrawerListener listener;
    Drawer* drawer = nullptr;
};

TEST_F(DrawerTest, ADealFillsTheThreeSlotsAndReportsLast) {
    // Rotate mode is on before the deal, so new pieces must take it up themselves: each one that
    // can turn is in rotate mode, the others are not. The calls recorded up to here are dropped.
    drawer->toggleRotateMode();
    listener.calls.clear();
    drawer->removeShapes();
    drawer->generatedSets = 1;
    drawer->generateShapes(true);
    EXPECT_EQ(drawer->getShapeCount(), 3);
    EXPECT_EQ(drawer->generatedSets, 2);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"newShapes"}));
    for (int slot = 0; slot < 3; ++slot) {
        Shape* shape = drawer->getShapeByIndex(slot);
        ASSERT_NE(shape, nullptr);
        // Slots are 176 apart, relative to the tray: -264, -88 and 88. The home position must
        // match, as that is where the piece belongs when it isn't being dragged.
        EXPECT_EQ(shape->getPosition(), engine::Vec2(static_cast<float>(176 * slot - 264), 0));
        EXPECT_EQ(shape->homePosition, shape->getPosition());
        EXPECT_EQ(shape->rotateMode, shape->data.canRotate);
        EXPECT_EQ(drawer->getShapeIndex(shape), slot);
    }
    EXPECT_EQ(drawer->getShapeIndex(nullptr), Drawer::kNoSlot);
    // Slot 3 doesn't exist and the holder, slot 100, is empty; both answer null.
    EXPECT_EQ(drawer->getShapeByIndex(3), nullptr);
    EXPECT_EQ(drawer->getShapeByIndex(100), nullptr);
}

TEST_F(DrawerTest, PlacingTheThirdPieceDealsBeforeTheLandingCallback) {
    // One piece alone stands for the last of a set: placing it empties the tray and brings on the
    // next deal.
    drawer->restoreShapes(json::array({"1"}));
    ASSERT_EQ(drawer->getShapeCount(), 1);
    listener.calls.clear();
    // Stays -1 if the callback never runs. A 0 would mean the callback came before the deal, a 3
    // that the new set was already there.
    int countAtDone = -1;
    drawer->getShapeByIndex(0)->placeTo({0, 0}, [&](int) { countAtDone = drawer->getShapeCount(); });
    harness.advance(0.05f);
    EXPECT_EQ(countAtDone, 3);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"newShapes"}));
}

TEST_F(DrawerTest, TheHolderHintRule) {
    struct Case {
        const char* name;
        json slots;
        bool holder;
        bool hint;
        bool reported;
    };
    const Case kCases[] = {
        {"one stuck piece, holder empty", json::array({"11"}), false, true, false},
        {"one stuck piece, holder taken", json::array({"11"}), true, false, true},
        {"two stuck pieces", json::array({"11", "111"}), false, false, true},
        {"a piece that fits", json::array({"1", "11"}), false, false, false},
    };
    fillAllButOne();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The holder outlives a refill of the slots, so the piece of the case before has to be
        // taken out here.
        drawer->emptyHolder();
        if (c.holder) {
            drawer->restoreShapes(std::vector<ShapeSaveData>{{100, 1, 0, "111"}});
        }
        // The list form replaces the pieces in the slots and leaves the holder alone, so the piece
        // put there above stays.
        drawer->restoreShapes(c.slots);
        listener.calls.clear();
        drawer->updateAllShapeStatus();
        // This condition looks only at one remaining piece and a free holder. Whether the piece is
        // stuck is decided in updateAllShapeStatus, which shows the hint.
        EXPECT_EQ(drawer->needShowHolderHint(), !c.holder && c.slots.size() == 1);
        bool hinted = false;
        for (engine::Node* child : drawer->getChildren()) {
            // The hint has no id to look for; its z order of 500 marks it among the tray's
            // children.
            hinted = hinted || child->getLocalZOrder() == 500;
        }
        EXPECT_EQ(hinted, c.hint);
        // The tray reports being blocked only when the holder offers no way out. A lone stuck "11"
        // with a free holder brings the hint instead; with the holder taken it brings the report.
        EXPECT_EQ(!listener.calls.empty() && listener.calls.back() == "allDisabled", c.reported);
        EXPECT_EQ(drawer->isAllDisabled(), c.reported);
    }
}

TEST_F(DrawerTest, EmptySlotsAreSkippedEverywhere) {
    drawer->restoreShapes(std::vector<ShapeSaveData>{{0, 1, 0, "11"}, {2, 1, 0, "1"}, {100, 1, 100, "111"}});
    const std::vector<Shape*> all = drawer->getAllShapes();
    // Three slots and the holder always make four entries, with null for an empty slot, so whoever
    // walks the list must check each one.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1], nullptr);
    drawer->updateAllShapeStatus();
    drawer->toggleRotateMode();
    EXPECT_FALSE(drawer->isAllDisabled());
    drawer->reviveGenerateShapes();
    // The revive fills the empty slot 1 as well. The holder still has its piece, yet the count is
    // 3.
    EXPECT_EQ(drawer->getShapeCount(), 3);
}

TEST_F(DrawerTest, SavedEntriesFollowSlotOrderAndLeaveLandingPiecesOut) {
    drawer->restoreShapes(std::vector<ShapeSaveData>{{2, 1, 0, "111"}, {0, 1, 0, "10-11"}, {100, 1, 0, "1"}});
    drawer->getShapeByIndex(0)->rotateShape();
    std::vector<ShapeSaveData> saved = drawer->getShapeSaveData();
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].slot, 0);
    EXPECT_EQ(saved[0].cells, "10-11"); // as built, not as turned
    EXPECT_EQ(saved[1].slot, 2);
    EXPECT_EQ(saved[2].slot, 100);

    // No frame runs between this call and the next save, so the piece is still landing. Its entry
    // is gone already, and the holder's moves up to index 1.
    drawer->getShapeByIndex(2)->placeTo({0, 0}, nullptr);
    saved = drawer->getShapeSaveData();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].slot, 100);
}

TEST_F(DrawerTest, RestoringSkipsTakenSlotsAndBadEntries) {
    engine::testing::LogCapture log;
    // The first entry for a slot wins: "11" keeps slot 1 and the coin piece keeps the holder. The
    // two repeats and slot 7 are logged, and the entry with no cells gives no piece.
    drawer->restoreShapes(std::vector<ShapeSaveData>{
        {1, 1, 0, "11"}, {1, 1, 0, "111"}, {100, 1, 100, "1"}, {100, 1, 0, "11"}, {7, 1, 0, "1"}, {0, 1, 0, ""}});
    EXPECT_EQ(drawer->getShapeCount(), 1);
    EXPECT_EQ(drawer->getShapeByIndex(1)->data.text, "11");
    ASSERT_NE(drawer->getShapeByIndex(100), nullptr);
    EXPECT_EQ(drawer->getShapeByIndex(100)->getSpecialDecor(), 100);
    EXPECT_EQ(log.count("two saved pieces name slot"), 2u);
    EXPECT_EQ(log.count("names slot 7"), 1u);
    int pieces = 0;
    for (engine::Node* child : drawer->getChildren()) {
        pieces += dynamic_cast<Shape*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(pieces, 2); // nothing on screen that the tray does not track

    // The null and the empty array use up no slot. The 5 takes slot 0, "11" goes to slot 1, "1" to
    // slot 2, and "111" finds no slot left.
    drawer->restoreShapes(json::array({nullptr, 5, json::array(), "11", "1", "111"}));
    EXPECT_EQ(drawer->getShapeByIndex(0), nullptr); // 5 takes slot 0 without a piece
    EXPECT_EQ(drawer->getShapeByIndex(1)->data.text, "11");
    EXPECT_EQ(drawer->getShapeByIndex(2)->data.text, "1");
}

TEST_F(DrawerTest, TheReviveSetKeepsEachSlotsCoinAndIsNotCounted) {
    drawer->restoreShapes(std::vector<ShapeSaveData>{{0, 1, 100, "11"}, {1, 1, 0, "111"}, {2, 1, 100, "1"}});
    // The revive set must leave the counter at 4 and tell the listener nothing, unlike a normal
    // deal, which adds one and reports new shapes.
    drawer->generatedSets = 4;
    listener.calls.clear();
    drawer->reviveGenerateShapes();
    EXPECT_EQ(drawer->generatedSets, 4);
    EXPECT_TRUE(listener.calls.empty());
    for (int slot = 0; slot < 3; ++slot) {
        ASSERT_NE(drawer->getShapeByIndex(slot), nullptr);
        EXPECT_EQ(drawer->getShapeByIndex(slot)->data.text, "1");
        EXPECT_EQ(drawer->getShapeByIndex(slot)->getSpecialDecor(), slot == 1 ? 0 : 100);
    }
    harness.advance(1.0f);
    // Once its entrance is over, a piece rests at the small tray size: cells of 70 drawn at 24, a
    // scale of about 0.34.
    EXPECT_NEAR(drawer->getShapeByIndex(0)->getScale(), 24.0f / 70.0f, 1e-4);
}

TEST_F(DrawerTest, APointOverBothPrefersTheSlotPiece) {
    drawer->restoreShapes(std::vector<ShapeSaveData>{{2, 1, 0, "1"}, {100, 1, 0, "1"}});
    // Slot 2 (x 88) and the holder (x 276) overlap nowhere; move the holder piece over slot 2.
    Shape* held = drawer->getShapeByIndex(100);
    held->setPosition(drawer->getShapePosition(2));
    const engine::Vec2 point = drawer->getShapeWorldPosition(2);
    EXPECT_EQ(drawer->getShapeByPos(point), drawer->getShapeByIndex(2));
    // A placed piece no longer takes touches, so the same point now finds the holder's piece
    // beneath it.
    drawer->getShapeByIndex(2)->placed = true;
    EXPECT_EQ(drawer->getShapeByPos(point), held);
    EXPECT_EQ(drawer->getShapeByPos({0, 0}), nullptr);
}

TEST_F(DrawerTest, TheLayoutElementBuildsATrayFoundById) {
    engine::Node* root = tessera::makeNodeWithXmlData(
        scene.get(), R"(<Container id="root"><Drawer id="shape_drawer" pos="375,300"/></Container>)", nullptr);
    ASSERT_NE(root, nullptr);
    Drawer* found = tessera::findChildById<Drawer>(root, "shape_drawer");
    ASSERT_NE(found, nullptr);
    // The element gives no cell size, so 70 is what the layout supplies by itself.
    EXPECT_EQ(found->cellSize, 70);
}

TEST_F(DrawerTest, TheTraysSaveCarriesItsPiecesCounterAndRewards) {
    drawer->restoreShapes(std::vector<ShapeSaveData>{{2, 1, 0, "111"}, {0, 1, 100, "11"}});
    drawer->generatedSets = 6;
    RewardHelper::shared()->setCoinScore(321);
    RewardHelper::shared()->setKeyScore(45);
    board.fill(5, 1);
    StateManager::shared()->saveGameState(board, drawer, 900);
    // The save is written on the IO queue; reading the file before that queue is idle could find
    // it missing or half written.
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);

    std::ifstream in(engine::FileUtils::shared().getWritablePath() + "state", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // With exceptions off, broken data gives a discarded value, and the check below fails instead
    // of the parse throwing.
    const json state = json::from_msgpack(bytes, true, false);
    ASSERT_TRUE(state.is_object());
    // The pieces went in as slot 2, then slot 0, and are saved in slot order, so index 0 is the
    // coin piece.
    ASSERT_EQ(state["shd"].size(), 2u);
    EXPECT_EQ(state["shd"][0]["pos"], 0);
    EXPECT_EQ(state["shd"][0]["spe"], 100);
    EXPECT_EQ(state["shd"][1]["raw"], "111");
    EXPECT_EQ(state["shct"], 6);
    EXPECT_EQ(state["csc"], 900);
    EXPECT_EQ(state["rwdc"], 321);
    EXPECT_EQ(state["rwda"], 45);
    // Removes the save and waits again, so that no later test starts from this board.
    StateManager::shared()->clearGameState();
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
}

} // namespace
