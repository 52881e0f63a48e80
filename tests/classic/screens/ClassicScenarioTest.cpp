// The first part of the scripted classic game, played as a player plays it: the scene entered through its
// transition from a saved game, pieces dragged by touches, the points-up page claimed by a tap, a piece parked
// in the holder. Later parts of the script (no moves, continue, game over) carry on from where this one ends.

#include "TouchDrag.h"

#include "engine/base/Random.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"

#include "framework/layout/Align.h"
#include "framework/scene/StatefulScene.h"

#include "classic/CellSprite.h"
#include "classic/PointsProgress.h"
#include "classic/PointsUpAnimation.h"
#include "classic/ShapeConfig.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace classictest;
using nlohmann::json;

/// The catalogue group of a dealt piece; 0 when it is not in the catalogue.
int groupOf(const Shape* shape) {
    const ShapeConfig* config = ShapeConfig::shared();
    for (size_t i = 0; i < config->grids.size(); ++i) {
        const ShapeData& grid = config->grids[i];
        if (grid.width == shape->data.width && grid.height == shape->data.height && grid.cells == shape->data.cells) {
            return config->shapes[i].group;
        }
    }
    return 0;
}

int blocksOf(const Shape* shape) {
    return static_cast<int>(std::count(shape->data.cells.begin(), shape->data.cells.end(), true));
}

class ClassicScenarioTest : public TouchDragTest {
protected:
    void SetUp() override {
        TouchDragTest::SetUp();
        Settings::set(Settings::kFirstUse, false);
        Settings::set(Settings::kFinishCount, 0);
        Settings::set(Settings::kFirstClear, true);
        engine::seedRandomEngine(20240313);
        // The records: today (a Wednesday) 200, Monday 300, earlier this month 500, this year 900, last year 2000.
        for (const auto& [date, record] : std::vector<std::pair<const char*, int>>{{"2024-03-13", 200},
                                                                                   {"2024-03-11", 300},
                                                                                   {"2024-03-02", 500},
                                                                                   {"2024-01-20", 900},
                                                                                   {"2023-06-01", 2000}}) {
            ASSERT_TRUE(DbHelper::shared()->execSql("INSERT INTO records (date, record) VALUES (?, ?);", date, record));
        }
        StateManager::shared()->reloadHighScore();
        json state = boardWith(rowBut(4, 4));
        state["csc"] = 140;
        state["plv"] = 1;
        state["pexp"] = 140;
        state["shct"] = 3;
        state["shd"] = tray({"1", "11111", "10-11"});
        writeState(state);
    }

    PointsUpAnimation* page() const {
        for (engine::Node* child : m_game->getChildren()) {
            if (auto* found = dynamic_cast<PointsUpAnimation*>(child)) {
                return found;
            }
        }
        return nullptr;
    }

    GameScene* m_game = nullptr;
};

TEST_F(ClassicScenarioTest, FromASavedGameThroughARoundToTheHolder) {
    // 1. Enter through the transition and let it finish.
    ASSERT_NE(tessera::replaceSceneWithAnim<GameScene>("trans/home_game"), nullptr);
    harness.advance(3.0f);
    m_game = dynamic_cast<GameScene*>(harness.director()->getRunningScene());
    ASSERT_NE(m_game, nullptr);
    for (int i = 0; i < 100; ++i) {
        const bool filled = i / 10 == 4 && i != 44;
        EXPECT_EQ(m_game->cells[static_cast<size_t>(i)]->filled, filled) << i;
        EXPECT_EQ(m_game->boardModel.filled[static_cast<size_t>(i)], filled) << i;
    }
    EXPECT_EQ(m_game->scoreLabel->getString(), "140");
    EXPECT_EQ(m_game->recordScoreLabel->getString(), "200");
    EXPECT_EQ(node<engine::Label>(m_game, "record_label")->getString(), "Best Today");
    EXPECT_TRUE(hasEvent(testing_jni::JavaSide::takeEvents(), "Game_enter"));
    EXPECT_EQ(StateManager::shared()->getSavedData().resumeCount, 1);

    // 2. The single block into the hole of row 4: the row clears and the points level rises.
    const int bank = CoinManager::shared()->getBankCoins();
    audio->clear();
    dragOver(m_game, 0, {4, 4});
    release();
    for (int x = 0; x < 10; ++x) {
        EXPECT_FALSE(m_game->boardModel.filled[static_cast<size_t>(40 + x)]) << x;
    }
    EXPECT_EQ(m_game->score, 150);
    harness.advance(0.5f);
    const json events = testing_jni::JavaSide::takeEvents();
    EXPECT_EQ(countEvent(events, "Game_first_clear"), 1);
    EXPECT_TRUE(hasEvent(events, "Level_up_page_show"));
    const std::vector<std::string> played = audio->playedPaths();
    const auto fill = std::find_if(played.begin(), played.end(),
                                   [](const std::string& p) { return p.find("e_game_fill.") != std::string::npos; });
    EXPECT_NE(fill, played.end()) << "effect 1 at the landing";
    EXPECT_TRUE(shows(m_game->cells[45], "combo/row_1_5.png")) << "row 4 clears in line style 1";

    PointsUpAnimation* shown = page();
    ASSERT_NE(shown, nullptr);
    harness.advance(1.0f);
    harness.tapNode(node(shown, "btn_claim"));
    EXPECT_EQ(CoinManager::shared()->getBankCoins(), bank + 5);
    harness.advance(2.0f);
    EXPECT_EQ(page(), nullptr);
    const auto* bar = node<PointsProgress>(m_game, "points_progress");
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar->getRoundText(), nullptr);
    EXPECT_EQ(bar->getMultiplierLabel()->getString(), "x2");
    EXPECT_EQ(PointsManager::shared()->pointLevel, 2);
    json saved = savedFile();
    EXPECT_EQ(saved.at("csc").get<int>(), 150);
    EXPECT_EQ(saved.at("plv").get<int>(), 2);
    for (int x = 0; x < 10; ++x) {
        EXPECT_FALSE(saved.at("fid").at(static_cast<size_t>(40 + x)).get<bool>()) << x;
    }

    // 3. "11111" on row 0 scores its five cells twice and ends the combo; "10-11" empties the tray, and the new
    // set is dealt before the landing.
    dragTo(m_game, 1, {0, 0});
    EXPECT_EQ(m_game->score, 160);
    EXPECT_EQ(m_game->combo, 0);
    dragOver(m_game, 2, {0, 6});
    release();
    harness.step();
    int blocks = 0;
    int ofGroup9 = 0;
    bool oneFits = false;
    for (int slot = 0; slot < 3; ++slot) {
        const Shape* dealt = m_game->drawer->getShapeByIndex(slot);
        ASSERT_NE(dealt, nullptr) << slot;
        blocks += blocksOf(dealt);
        ofGroup9 += groupOf(dealt) == 9 ? 1 : 0;
        oneFits = oneFits || m_game->boardModel.canPlaceShape(dealt->data);
    }
    EXPECT_GE(blocks, 9);
    EXPECT_LE(ofGroup9, 1);
    EXPECT_TRUE(oneFits);
    harness.advance(1.5f);
    EXPECT_TRUE(m_game->boardModel.filled[60]);
    EXPECT_TRUE(m_game->boardModel.filled[70]);
    EXPECT_TRUE(m_game->boardModel.filled[71]);
    saved = savedFile();
    EXPECT_EQ(saved.at("shct").get<int>(), 4);
    testing_jni::JavaSide::takeEvents();

    // 4. A piece dropped over the holder is parked there; a second one is refused.
    const auto* frame = node<engine::Scale9Sprite>(m_game, "holder_frame");
    ASSERT_NE(frame, nullptr);
    const engine::Vec2 holder = frame->convertToWorldSpace(tessera::getCenter(frame));
    for (int slot = 0; slot < 2; ++slot) {
        const engine::Vec2 offset = pickUp(m_game, slot);
        moveTo(holder - offset);
        release();
        harness.advance(0.5f);
    }
    EXPECT_EQ(countEvent(testing_jni::JavaSide::takeEvents(), "Game_holder_use"), 1);
    EXPECT_NE(m_game->drawer->getShapeByIndex(Drawer::kHolderSlot), nullptr);
    EXPECT_NE(m_game->drawer->getShapeByIndex(1), nullptr);
}

} // namespace
