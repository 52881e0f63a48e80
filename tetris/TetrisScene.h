#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/event/Event.h"

#include "framework/scene/SceneState.h"
#include "framework/scene/StatefulScene.h"
#include "framework/widgets/ShallowTouches.h"

#include "classic/IVec2.h"
#include "tetris/TetrisFillData.h"
#include "tetris/TetrisLevelListener.h"
#include "tetris/TetrisMetrics.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Label;
class Touch;
} // namespace engine
namespace tessera {
class ScoreController;
} // namespace tessera

class TetrisCellSprite;
class TetrisDrawer;
class TetrisLevelUpAnimation;
class TetrisShape;

/// The falling-block game: one game per scene, a new game is a new scene. Builds the board from the saved game
/// or starts a new one, runs gravity, drags, turns, landings and row clears, saves after every step, and leaves
/// for home or a new scene through the pause and end dialogs. The level manager's listener while it runs.
/// Main thread only.
class TetrisScene : public tessera::StatefulScene, public TetrisLevelListener {
public:
    using tessera::StatefulScene::init;
    /// The state is not used; false when the framework's set-up or the layout fails.
    bool init(tessera::SceneState* state) override;
    [[nodiscard]] tessera::SceneState* getState() override { return tessera::makeState<TetrisScene>(); }

    void onTetrisDelayChanged(float delay) override;
    void onTetrisScoreChanged(int level, int exp, bool levelUp, std::function<void()> done) override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// Handled as an ended touch.
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;

    /// Stops gravity and opens the pause dialog; nothing while it is already open. Gravity stays held until
    /// "play on".
    void pauseGame();
    void showDoneDialog();

    // Building.
    bool initContent();
    void createCells();
    void initGameStatus();

    // Play.
    /// The queue's first piece enters at cell (6, 0); a piece that does not fit there ends the game.
    void pickShape();
    void scheduleMoveDown();
    void unscheduleMoveDown();
    void moveDown();
    /// The falling piece, moved by `step` cells, stays on the board and fits.
    [[nodiscard]] bool canMove(IVec2 step) const;
    /// Whether a turned copy of the falling piece, clamped onto the board, fits.
    [[nodiscard]] bool canRotate();
    /// Moves a piece whose anchor lies left, right or below the board back onto its edge cell.
    void validRotatePosition(TetrisShape* shape) const;
    void placeShape();
    [[nodiscard]] static int calculateScore(int rows);
    void showScore(int points, int rows, const std::vector<int>& cleared);
    void increaseScore(int points);
    void runClearAnimation(const std::vector<int>& cleared, int decor);
    void runClearRowAnimation(int row, int style, int decor);
    /// The sprite side of the compaction, after the clear animation.
    void removeClearLines(const std::vector<int>& cleared);
    /// Fills the sprites of the cells from the board and flashes them; a cell off the board or already shown
    /// filled ends the game.
    void fillCells(const std::vector<IVec2>& cells);
    void gameOver();
    void freezeBoard(const std::function<void()>& done);

    // Saving, reporting, the level display.
    /// A column of -1 with a falling piece saves the cell under the piece's centre.
    void saveGameStatus(IVec2 position);
    void clearGameStatus();
    void reportStatsEvent(const std::string& name);
    void updateLevel();
    void updateCells();
    void cleanCells();
    static engine::Label* makeScoreLabel(engine::Node* parent, const std::string& text);

    /// The board cell under the centre of the piece's top-left pattern cell.
    [[nodiscard]] IVec2 getAnchorCell(const TetrisShape* shape) const;
    [[nodiscard]] TetrisCellSprite* getCellSprite(int col, int row) const;
    [[nodiscard]] const TetrisFillData& getBoard() const { return m_board; }
    [[nodiscard]] TetrisShape* getFallingShape() const { return m_shape; }
    [[nodiscard]] TetrisDrawer* getDrawer() const { return m_drawer; }
    [[nodiscard]] TetrisLevelUpAnimation* getLevelUpPopup() const { return m_popup; }
    [[nodiscard]] engine::Node* getCellContainer() const { return m_cellContainer; }
    [[nodiscard]] int getScore() const { return m_score; }
    [[nodiscard]] float getDelay() const { return m_delay; }
    [[nodiscard]] bool isOver() const { return m_over; }
    [[nodiscard]] bool isSteerable() const { return m_steerable; }
    [[nodiscard]] bool isPaused() const { return m_paused; }
    [[nodiscard]] bool isGravityRunning() const;

private:
    /// Gravity starts unless the pause dialog or the level-up popup holds it.
    void resumeGravity();
    void landed(const std::vector<int>& cleared, int decor);
    void leaveForHome();
    /// The new game's set-up after the transition: gravity for a restored piece, else the first spawn.
    void startPlay();
    void onPopupLeft(const std::function<void()>& done);

    TetrisMetrics m_metrics;
    int m_score = 0;
    int m_cellSize = 54;
    int m_columns = 12;
    int m_rows = 16;
    float m_delay = 1.1f;
    bool m_moved = false;
    bool m_steerable = true;
    bool m_over = false;
    bool m_paused = false;
    // The first piece or gravity is started once, on the first arrival.
    bool m_started = false;
    bool m_levelUpContinuePending = false;
    engine::Vec2 m_lastTouch;
    TetrisFillData m_board;
    TetrisShape* m_shape = nullptr;
    TetrisDrawer* m_drawer = nullptr;
    tessera::ScoreController* m_scoreDisplay = nullptr;
    engine::Node* m_cellContainer = nullptr;
    std::vector<TetrisCellSprite*> m_cells;
    TetrisLevelUpAnimation* m_popup = nullptr;
    engine::Label* m_levelLabel = nullptr;
    engine::Node* m_levelProgress = nullptr;
    engine::RefPtr<tessera::ShallowTouches> m_freezeBlocker;
    float m_elapsed = 0;
};
