// The falling-block rules on the real scene: each case writes a saved game, lets the scene restore it, and
// plays through touches at world points under the stepped clock.
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"

#include "framework/widgets/FlatButton.h"
#include "framework/widgets/RepeatSprite.h"
#include "framework/widgets/ShallowTouches.h"

#include "classic/ScoreAnimation.h"
#include "classic/ShapeConfig.h"
#include "economy/CoinHud.h"
#include "economy/RewardHelper.h"
#include "shell/Settings.h"
#include "tetris/TetrisDoneDialog.h"
#include "tetris/TetrisSceneFixture.h"

#include <cmath>

namespace {

using tetristest::bottom;
using tetristest::Game;
using tetristest::modelRows;
using tetristest::readBack;
using tetristest::spriteRows;

// Adds nothing to the base fixture but the suite's name. Cells are written (column, row) on a
// board of 12 columns and 16 rows, with row 0 at the top and row 15 on the floor. A saved position
// names the middle cell of the piece's five-cell box, while anchor() gives the cell of the
// pattern's top-left corner, so the two usually differ.
class TetrisSceneRulesTest : public tetristest::TetrisSceneTest {};

TEST_F(TetrisSceneRulesTest, TheLayoutHasEveryPartAndItsGridMeetsTheCells) {
    TetrisScene* s = play({}, 0);
    ASSERT_NE(s, nullptr);
    EXPECT_NE(tessera::findChildById<tessera::FlatButton>(s, "btn_pause"), nullptr);
    EXPECT_NE(tessera::findChildById<engine::Scale9Sprite>(s, "drawer_bg"), nullptr);
    EXPECT_NE(tessera::findChildById<engine::Label>(s, "label_score"), nullptr);
    EXPECT_NE(tessera::findChildById<engine::Label>(s, "label_level"), nullptr);
    EXPECT_NE(tessera::findChildById<engine::Scale9Sprite>(s, "progress_level"), nullptr);
    EXPECT_NE(tessera::findChildById<GameCoinHud>(s, "coinHud"), nullptr);
    auto* container = tessera::findChildById<engine::Node>(s, "cell_container");
    ASSERT_NE(container, nullptr);
    // With its origin at the world's origin and a scale of 1, a position inside the container is
    // also a world position. The last check of this test compares a cell sprite's own position
    // with a world point and depends on that.
    EXPECT_EQ(container->convertToWorldSpace({0, 0}), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(container->getScale(), 1);
    auto* grid = tessera::findChildById<tessera::RepeatSprite>(s, "board_cells");
    ASSERT_NE(grid, nullptr);
    // 12 columns by 16 rows.
    ASSERT_EQ(grid->getChildren().size(), 192U);
    // Each tile is turned into a cell index and back into that cell's centre. A grid shifted by
    // part of a cell would still find an index, but its tiles would miss the centres.
    for (engine::Node* tile : grid->getChildren()) {
        const engine::Vec2 world = grid->convertToWorldSpace(tile->getPosition());
        const IVec2 cell = TetrisMetrics::shared()->getCellIndex(world);
        const engine::Vec2 centre = cellCenter(cell);
        EXPECT_NEAR(world.x, centre.x, 0.01) << cell.x << "," << cell.y;
        EXPECT_NEAR(world.y, centre.y, 0.01) << cell.x << "," << cell.y;
    }
    // The queue takes the drawer's size from its bottom-left corner.
    TetrisDrawer* queue = s->getDrawer();
    EXPECT_EQ(queue->getContentSize(), queue->getParent()->getContentSize());
    EXPECT_EQ(queue->convertToWorldSpace({0, 0}), queue->getParent()->convertToWorldSpace({0, 0}));
    EXPECT_EQ(s->getCellSprite(11, 15)->getPosition(), cellCenter({11, 15}));
}

TEST_F(TetrisSceneRulesTest, EachPatternSpawnsWithItsTopLeftCellWhereTheBoxPutsIt) {
    for (const ShapeItemConfig& item : ShapeConfig::shared()->getTetrisShapes()) {
        SCOPED_TRACE(item.cells);
        const TetrisShapeData data(item.cells, 0);
        Game game;
        // The front of the queue is the next piece to spawn, and with no falling piece in the save
        // it enters at once.
        game.queue.front() = item.cells;
        TetrisScene* s = play(game);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(pattern(), item.cells);
        // The box's middle cell spawns at (6, 0). The pattern's left edge is width / 2 columns to
        // the left of it and its top (height - 1) / 2 rows above, in whole numbers. A flat bar of
        // four starts at column 6 - 2 = 4, row 0; a piece three high starts at row -1, above the
        // board.
        const int column = data.width == 1 ? 6 : (data.width <= 3 ? 5 : 4);
        const int row = data.height <= 2 ? 0 : (data.height <= 4 ? -1 : -2);
        const engine::Vec2 expected = TetrisMetrics::shared()->getCellCenter({column, row});
        const engine::Vec2 got = s->getFallingShape()->getShapeAnchorPos();
        EXPECT_NEAR(got.x, expected.x, 0.01);
        EXPECT_NEAR(got.y, expected.y, 0.01);
        // The save holds the box's middle cell, so it is the same for every pattern whatever its
        // corner.
        EXPECT_EQ(readBack().position, IVec2(6, 0)) << "saved at the spawn";
    }
}

TEST_F(TetrisSceneRulesTest, TheSpawnIsTestedWhereThePieceIsDrawn) {
    struct Case {
        const char* name;
        std::string piece;
        IVec2 filled;
        bool ends;
    };
    // The T's corner is at (5, 0), but that cell is empty and its nose fills (6, 0), so a block
    // there ends the game. The bar covers columns 4 to 7 of row 0: a block at column 9 leaves it
    // free, one at column 4 does not.
    for (const Case& c :
         {Case{"T over (6, 0)", "010-111", {6, 0}, true}, Case{"bar of four beside (9, 0)", "1111", {9, 0}, false},
          Case{"bar of four over (4, 0)", "1111", {4, 0}, true}}) {
        SCOPED_TRACE(c.name);
        Game game;
        game.board = bottom({});
        // The board is indexed by row first, then by column.
        game.board[static_cast<size_t>(c.filled.y)][static_cast<size_t>(c.filled.x)] = '2';
        game.queue.front() = c.piece;
        TetrisScene* s = play(game);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->isOver(), c.ends);
        EXPECT_EQ(s->getFallingShape() == nullptr, c.ends);
        if (c.ends) {
            // The blocking piece is drawn into the board before the end.
            const int filled =
                static_cast<int>(std::count_if(s->getCellContainer()->getChildren().begin(),
                                               s->getCellContainer()->getChildren().end(), [](engine::Node* n) {
                                                   auto* cell = dynamic_cast<TetrisCellSprite*>(n);
                                                   return cell != nullptr && cell->filled;
                                               }));
            // The saved board holds a single block. Four filled sprites can be reached only if the
            // piece was drawn in as well, and one of its cells shares the place of that block.
            EXPECT_GE(filled, 4);
            EXPECT_FALSE(TetrisStateManager::shared()->hasSavedGame());
        }
    }
}

TEST_F(TetrisSceneRulesTest, AThreeHighPieceIsTestedFromRowZeroWhereItsAnchorReads) {
    // Drawn one row above the board, read at row 0: a block at row 3 stops its first fall.
    Game game;
    // Read from row 0, the piece fills (5, 0), (5, 1), (5, 2) and (6, 2). One fall would put its
    // lowest cell of column 5 on (5, 3), which is taken, so it lands where it is. Read from row
    // -1, it would have had one more row to fall.
    game.board = bottom({});
    game.board[3][5] = '2';
    game.queue.front() = "10-10-11";
    TetrisScene* s = play(game);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(anchor(), IVec2(5, 0));
    EXPECT_FALSE(s->isOver());
    harness.advance(1.01f);
    EXPECT_EQ(s->getFallingShape(), nullptr) << "landed at the first tick";
    EXPECT_EQ(modelRows(s->getBoard())[0], ".....x......");
    EXPECT_EQ(modelRows(s->getBoard())[2], ".....xx.....");
}

TEST_F(TetrisSceneRulesTest, DragsMoveByWholeCellsAndNeverPlace) {
    // The T falls at (5, 0) .. (7, 1) as anchored; each drag begins on the board.
    struct Step {
        float dx;
        float dy;
    };
    struct Case {
        const char* name;
        std::vector<Step> moves;
        std::vector<std::string> board;
        IVec2 expected;
        bool rotated;
    };
    const float c = 54;
    // A T anchored at (7, 0) would cover (9, 1). With this block there, the drag to the right
    // stops one column earlier, at 6.
    std::vector<std::string> blocked = bottom({});
    blocked[1][9] = '3';
    // Sideways, travel counts once it fills a cell of 54 units, and the rest is kept for the same
    // touch: 50 moves nothing, 50 + 10 = 60 moves one column, and 2.9 cells move two. Downward,
    // 1.5 cells already bring the piece to row 2. The T is two rows high, so row 14 is the lowest
    // anchor the floor allows. An upward drag of 60 neither moves nor turns it.
    const std::vector<Case> cases = {
        {"50 sideways, then a tap", {{50, 0}}, {}, {5, 0}, true},
        {"50 then 10 more", {{50, 0}, {10, 0}}, {}, {6, 0}, false},
        {"2.9 cells right", {{2.9f * c, 0}}, {}, {7, 0}, false},
        {"2.9 cells right, a block in the way", {{2.9f * c, 0}}, blocked, {6, 0}, false},
        {"2.9 cells left three times, at the wall",
         {{-2.9f * c, 0}, {-2.9f * c, 0}, {-2.9f * c, 0}},
         {},
         {0, 0},
         false},
        {"1.5 cells down", {{0, -1.5f * c}}, {}, {5, 2}, false},
        {"60 up", {{0, 60}}, {}, {5, 0}, false},
        {"down past the floor", {{0, -20 * c}}, {}, {5, 14}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Game game;
        game.board = k.board.empty() ? bottom({}) : k.board;
        game.queue.front() = "010-111";
        TetrisScene* s = play(game);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(anchor(), IVec2(5, 0));
        // One touch runs through all the moves of a case, so each step adds to the point where the
        // last one ended.
        engine::Vec2 at = boardPoint();
        harness.touchDown(at);
        harness.step();
        for (const Step& m : k.moves) {
            at = at + engine::Vec2(m.dx, m.dy);
            harness.touchMove(at);
            harness.step();
        }
        harness.touchUp(at);
        harness.step();
        ASSERT_NE(s->getFallingShape(), nullptr) << "a drag never places";
        EXPECT_EQ(pattern(), k.rotated ? "10-11-10" : "010-111") << "only an unused touch turns";
        EXPECT_EQ(played("sfx/tetris_rotate.mp3"), k.rotated ? 1 : 0);
        // Sounds add up across cases; clearing them lets the next case count from zero.
        audio->clear();
        // The turned T is two wide and three high, so its corner is no longer comparable with the
        // one it spawned with.
        if (k.rotated) {
            continue;
        }
        EXPECT_EQ(anchor(), k.expected);
        if (k.expected != IVec2(5, 0)) {
            EXPECT_EQ(readBack().position, TetrisMetrics::shared()->getCellIndex(s->getFallingShape()->getPosition()));
        }
    }
}

TEST_F(TetrisSceneRulesTest, ADownwardDragRestartsGravityAWholeDelayLater) {
    Game game;
    game.queue.front() = "010-111";
    TetrisScene* s = play(game);
    ASSERT_NE(s, nullptr);
    // Leaves about 0.2 s of the first 1.1 s wait, so a timer that was not restarted would fire
    // within the next second.
    harness.advance(0.9f);
    harness.touchDown(boardPoint());
    harness.step();
    harness.touchMove(boardPoint() + engine::Vec2(0, -1.5f * 54));
    harness.step();
    harness.touchUp(boardPoint() + engine::Vec2(0, -1.5f * 54));
    harness.step();
    ASSERT_EQ(anchor(), IVec2(5, 2));
    harness.advance(1.0f);
    EXPECT_EQ(anchor(), IVec2(5, 2)) << "the old tick is gone";
    // 1.0 + 0.15 = 1.15 s after the drag the new wait has run out once, which gives exactly one
    // row.
    harness.advance(0.15f);
    EXPECT_EQ(anchor(), IVec2(5, 3));
}

TEST_F(TetrisSceneRulesTest, TapsTurnWhereTheTurnFits) {
    struct Case {
        const char* name;
        std::string piece;
        IVec2 at;
        std::vector<std::string> board;
        std::string turned;
        IVec2 anchorAfter;
    };
    std::vector<std::string> crowded = bottom({});
    // The flat bar at (6, 5) would stand in column 6 on rows 4 to 7, and this block at (6, 6) is
    // in its way, so the turn is refused and the bar stays as it was.
    crowded[6][6] = '4';
    // A turn keeps the box's middle cell and works out the corner anew. The T at (6, 5) goes from
    // corner (5, 5) to (6 - 1, 5 - 1) = (5, 4). The bar in column 0 would start at column -2 and
    // is pushed to 0. The bar at row 14 would stand on rows 13 to 16 and is lifted one row, to 12.
    const std::vector<Case> cases = {
        {"a T in the open", "010-111", {6, 5}, {}, "10-11-10", {5, 4}},
        {"a square", "11-11", {6, 5}, {}, "11-11", {5, 5}},
        {"a standing bar in column 0, pushed right", "1-1-1-1", {0, 5}, {}, "1111", {0, 5}},
        {"a turn below the floor moves up", "1111", {6, 14}, {}, "1-1-1-1", {6, 12}},
        {"an overlapping trial", "1111", {6, 5}, crowded, "1111", {4, 5}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Game game;
        game.board = k.board.empty() ? bottom({}) : k.board;
        game.falling = k.piece;
        game.at = k.at;
        TetrisScene* s = play(game, 0.1f);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(pattern(), k.piece);
        // Taken before the tap so the check below can show that trying a turn leaves the board's
        // own sprites alone.
        const std::vector<std::string> before = spriteRows(s);
        // A coin roll would win at once and spend this.
        const int coinScore = 1000000000;
        RewardHelper::shared()->setCoinScore(coinScore);
        const bool turns = k.turned != k.piece;
        harness.tap(boardPoint());
        harness.step();
        EXPECT_EQ(pattern(), k.turned);
        EXPECT_EQ(anchor(), k.anchorAfter);
        EXPECT_EQ(played("sfx/tetris_rotate.mp3"), turns ? 1 : 0);
        EXPECT_EQ(RewardHelper::shared()->getCoinScore(), coinScore) << "the trial asks no coin roll";
        EXPECT_EQ(spriteRows(s), before);
        if (turns) {
            EXPECT_EQ(readBack().fallingShape.raw, k.turned);
        }
        audio->clear();
        // Put back to zero, or the high score would carry over into the piece the next case
        // creates.
        RewardHelper::shared()->setCoinScore(0);
    }
}

TEST_F(TetrisSceneRulesTest, CellsFilledOffTheBoardOrTwiceEndTheGame) {
    struct Case {
        const char* name;
        IVec2 cell;
        bool ends;
    };
    for (const Case& c : {Case{"a free cell", {3, 15}, false}, Case{"a filled cell", {6, 15}, true},
                          Case{"off the board", {-1, 4}, true}}) {
        SCOPED_TRACE(c.name);
        Game game;
        game.board = bottom({"......1....."});
        game.falling = "1";
        TetrisScene* s = play(game, 0.1f);
        ASSERT_NE(s, nullptr);
        // Calls the fill directly, past the tests a falling piece goes through. Both a cell that
        // is already taken and one outside the board end the game.
        s->fillCells({c.cell});
        EXPECT_EQ(s->isOver(), c.ends);
    }
}

TEST_F(TetrisSceneRulesTest, GravityFollowsTheScore) {
    struct Case {
        int score;
        float delay;
    };
    // The delay shrinks as the score grows. Each case checks a window of 0.04 s around it: nothing
    // has moved 0.02 s before the delay is up, and one row has gone by 0.02 s after it.
    for (const Case& c : {Case{100, 1.1f}, Case{1000, 1.05f}, Case{14000, 0.4f}}) {
        SCOPED_TRACE(c.score);
        Game game;
        game.score = c.score;
        game.falling = "010-111";
        game.at = {6, 3};
        TetrisScene* s = play(game, 0.5f);
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->getDelay(), c.delay);
        // Read once play() has returned, because the waits below are counted from that moment.
        const IVec2 start = anchor();
        harness.advance(c.delay - 0.02f);
        EXPECT_EQ(anchor(), start);
        harness.advance(0.04f);
        EXPECT_EQ(anchor(), start + IVec2(0, 1));
        // The box started at (6, 3), so exactly one fall has been saved, and gravity writes the
        // save as it moves the piece.
        EXPECT_EQ(readBack().position, IVec2(6, 4));
    }
}

TEST_F(TetrisSceneRulesTest, ANewDelayCountsFromTheNextStart) {
    Game game;
    game.falling = "010-111";
    TetrisScene* s = play(game, 0.5f);
    ASSERT_NE(s, nullptr);
    harness.advance(0.2f);
    // Arrives while the 1.1 s timer is running. If it took effect at once, the piece would fall
    // more than one row in the 0.95 s that follow.
    s->onTetrisDelayChanged(0.4f);
    const IVec2 start = anchor();
    // 0.2 + 0.95 = 1.15 s, just past the old delay. The timer started by that fall uses 0.4 s, so
    // a further 0.42 s gives the second row.
    harness.advance(0.95f);
    EXPECT_EQ(anchor(), start + IVec2(0, 1)) << "the running timer keeps 1.1 s";
    harness.advance(0.42f);
    EXPECT_EQ(anchor(), start + IVec2(0, 2));
}

TEST_F(TetrisSceneRulesTest, APieceThatCannotFallLandsAtThatTick) {
    Game game;
    // The open column 10 keeps this row from clearing, so the landed cells can still be found in
    // the board afterwards.
    game.board = bottom({"1111111111.1"});
    game.falling = "1-1";
    game.at = {6, 13};
    TetrisScene* s = play(game, 0.5f);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(anchor(), IVec2(6, 13));
    // The piece stands on rows 13 and 14, straight on top of row 15. A single tick of 1.1 s must
    // both find it blocked and place it, with no extra tick of grace.
    harness.advance(1.11f);
    EXPECT_EQ(s->getFallingShape(), nullptr) << "landed on the tick that found it blocked";
    EXPECT_TRUE(s->getBoard().isFilled(6, 14));
}

TEST_F(TetrisSceneRulesTest, PlacementsScoreByRowsCleared) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        std::string piece;
        IVec2 at;
        int points;
        std::vector<int> styles;
    };
    // Each piece already rests on the floor and fills the open column 5, so the number of rows
    // given is the number cleared. The bar of four has its box at row 13 and its top one higher,
    // which puts it on rows 12 to 15. The length of styles is the count of cleared rows used
    // below.
    const std::vector<Case> cases = {
        {"no row", {}, "1", {6, 15}, 10, {}},
        {"one row", {"11111.111111"}, "1", {5, 15}, 100, {1}},
        {"two rows", {"11111.111111", "11111.111111"}, "1-1", {5, 14}, 300, {1, 2}},
        {"four rows",
         {"11111.111111", "11111.111111", "11111.111111", "11111.111111"},
         "1-1-1-1",
         {5, 13},
         1000,
         {1, 2, 3, 3}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Game game;
        game.board = bottom(k.rows);
        game.falling = k.piece;
        game.at = k.at;
        TetrisScene* s = play(game, 0.5f);
        ASSERT_NE(s, nullptr);
        const int before = s->getScore();
        // Nothing is left to fall through, so this one call lands the piece and scores it.
        s->moveDown();
        EXPECT_EQ(s->getScore() - before, k.points);
        EXPECT_EQ(readBack().score, s->getScore());
        // Between the landing and the next spawn the save holds no falling piece.
        EXPECT_TRUE(readBack().fallingShape.raw.empty());
        for (int r = 0; r < 16; ++r) {
            EXPECT_FALSE(s->getBoard().isRowAllFilled(r)) << "the model is compacted at once";
        }
        bool label = false;
        bool animation = false;
        for (engine::Node* child : s->getChildren()) {
            if (auto* text = dynamic_cast<engine::Label*>(child)) {
                label = label || text->getString() == "+10";
            }
            if (dynamic_cast<ScoreAnimation*>(child) != nullptr) {
                animation = true;
                // One row: beside the middle of that row; more: at the board's centre.
                const engine::Vec2 at = k.styles.size() == 1 ? cellCenter({6, 15}) + engine::Vec2(27, 0)
                                                             : TetrisMetrics::shared()->getCellOrigin({6, 7});
                EXPECT_EQ(child->getPosition(), at);
                EXPECT_EQ(child->getLocalZOrder(), 10);
            }
        }
        // A landing without a cleared row shows the small label, a clear shows the animation, and
        // the two do not appear together.
        EXPECT_EQ(label, k.points == 10);
        EXPECT_EQ(animation, k.points != 10);
        harness.advance(0.05f);
        const int bottomRow = 15;
        for (size_t i = 0; i < k.styles.size(); ++i) {
            // Walks the cleared rows from the top one down to 15: with four rows, 12, 13, 14 and
            // 15. Column 0 is looked at because it is already empty after 0.05 s.
            EXPECT_FALSE(s->getCellSprite(0, bottomRow - static_cast<int>(k.styles.size() - 1 - i))->filled);
        }
        harness.advance(0.6f);
        EXPECT_EQ(spriteRows(s), modelRows(s->getBoard())) << "the sprites follow 0.5 s later";
        ASSERT_NE(s->getFallingShape(), nullptr) << "then the next piece";
    }
}

TEST_F(TetrisSceneRulesTest, ASplitClearCompactsTheModelAtOnceAndTheSpritesLater) {
    Game game;
    // The bar of three fills column 5 on rows 13 to 15. Rows 13 and 15 become full, while row 14
    // still lacks column 6 and survives between them.
    game.board = bottom({"11111.111111", "11111..11111", "11111.111111"});
    game.falling = "1-1-1";
    game.at = {5, 14};
    TetrisScene* s = play(game, 0.5f);
    ASSERT_NE(s, nullptr);
    s->moveDown();
    // Two rows are gone, so the surviving one drops by the single cleared row beneath it, from 14
    // to 15.
    std::vector<std::string> compacted(15, std::string(12, '.'));
    compacted.push_back("xxxxxx.xxxxx");
    EXPECT_EQ(modelRows(s->getBoard()), compacted);
    EXPECT_EQ(spriteRows(s)[15], std::string(12, 'x')) << "the sprites show the landing first";
    harness.advance(0.1f);
    EXPECT_EQ(spriteRows(s)[15], std::string(12, '.'));
    // The cleared rows are blank by now, but the surviving row is still drawn at its old height.
    // The sprites close up only in the next wait.
    EXPECT_EQ(spriteRows(s)[14], "xxxxxx.xxxxx");
    harness.advance(0.5f);
    EXPECT_EQ(spriteRows(s), modelRows(s->getBoard()));
}

TEST_F(TetrisSceneRulesTest, ACoinBlockInAClearedRowPaysOneCoin) {
    Game game;
    game.board = bottom({"11c11.111111"});
    game.falling = "1";
    game.at = {5, 15};
    TetrisScene* s = play(game, 0.5f);
    ASSERT_NE(s, nullptr);
    // The shared count may start at any value, so the test compares the difference.
    const int before = CoinManager::shared()->getCount(kCoins);
    s->moveDown();
    // Leaves time for the clear and the payout to finish before the coins are counted.
    harness.advance(3);
    EXPECT_EQ(CoinManager::shared()->getCount(kCoins) - before, 1);
}

TEST_F(TetrisSceneRulesTest, AGameEndsWithTheFreezeAndTheDoneDialog) {
    Game game;
    game.board = bottom({});
    // Column 9 stays open so that neither row counts as full. The T spawns on columns 5 to 7 of
    // these two rows and is blocked at once.
    game.board[0] = "111111111.11";
    game.board[1] = "111111111.11";
    game.queue.front() = "010-111";
    game.score = 480;
    game.best = 2000;
    // The setting counts finished games across the whole run, so it is read before this one ends.
    const int finished = Settings::getInt(Settings::kTetrisFinish, 0);
    TetrisScene* s = play(game, 0.55f);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isOver());
    EXPECT_EQ(played("sfx/e_game_continue.mp3"), 1);
    EXPECT_EQ(Settings::getInt(Settings::kTetrisFinish, 0), finished + 1);
    // Touches stay blocked from the end of the game until the dialog is up; the second loop below
    // expects the blocking node to be gone by then.
    bool blocked = false;
    for (engine::Node* child : s->getChildren()) {
        blocked = blocked || dynamic_cast<tessera::ShallowTouches*>(child) != nullptr;
    }
    EXPECT_TRUE(blocked);
    harness.advance(1.1f);
    bool dialog = false;
    harness.advance(0.2f);
    for (engine::Node* child : s->getChildren()) {
        dialog = dialog || dynamic_cast<TetrisDoneDialog*>(child) != nullptr;
        EXPECT_EQ(dynamic_cast<tessera::ShallowTouches*>(child), nullptr);
    }
    EXPECT_TRUE(dialog);
    // The freeze has spread to the bottom-left corner, a cell that held no block.
    EXPECT_NE(s->getCellSprite(0, 15)->getFreezeOverlay(), nullptr);
    const TetrisSavedData saved = readBack();
    // The unfinished game is wiped, but the best score remains, since 480 does not beat 2000.
    EXPECT_EQ(saved.score, 0);
    EXPECT_EQ(saved.bestScore, 2000);
    EXPECT_FALSE(TetrisStateManager::shared()->hasSavedGame());
}

} // namespace
