#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/event/Event.h"

#include "framework/scene/StatefulScene.h"

#include "classic/DrawerStatusListener.h"
#include "classic/FillData.h"
#include "classic/Metrics.h"
#include "classic/StateManager.h"
#include "economy/CoinManager.h"
#include "economy/DailyTaskManager.h"
#include "economy/SkinListener.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
class Scale9Sprite;
class Sprite;
class Touch;
class TouchListener;
} // namespace engine

namespace tessera {
class FlatButton;
}

class CellSprite;
class Drawer;
class Shape;
class Skin;
class Task;

/// The classic block-puzzle screen: the 10 x 10 board with its 100 cell sprites, the tray, the score, the next
/// record to beat and the HUD buttons. Owns the board model and the state of one running game; every node
/// belongs to the scene graph. Entered by replacement, always as a new scene: whether a stored game goes on is
/// the saved game's choice. While on stage it listens to the coin, skin and daily-task stores. Main thread only.
///
/// The virtual operations below keep their order: the tutorial scene overrides some of them and later parts of
/// the game fill the ones that do nothing yet (the end of a game).
class GameScene : public tessera::StatefulScene,
                  public DrawerStatusListener,
                  public CoinListener,
                  public SkinListener,
                  public DailyTaskListener {
public:
    static constexpr int kBoardSize = 10;
    static constexpr int kCellCount = kBoardSize * kBoardSize;
    /// The score label never gets wider than this (points).
    static constexpr float kScoreLabelMaxWidth = 250;
    /// The next record's number never gets wider than this (points).
    static constexpr float kRecordLabelMaxWidth = 110;
    /// Nor its caption ("Best Today"), whose translations run longer: it stays clear of the round bar.
    static constexpr float kRecordCaptionMaxWidth = 200;

    GameScene();
    ~GameScene() override;
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    /// The live classic scene, or null. Set at the end of init(); cleared when this scene leaves the stage (a
    /// newer scene that became current first stays current).
    static GameScene* getCurrent();

    /// Builds the scene; false when the base initialisation fails.
    bool init() override;
    /// The state is ignored: a classic scene always starts from the saved game.
    bool init(tessera::SceneState* state) override;
    /// Restores as a new classic scene.
    [[nodiscard]] tessera::SceneState* getState() override;
    [[nodiscard]] virtual bool isTutorial() const;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onKeyPressed(engine::KeyCode code, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);
    void onAllShapeDisabled() override;
    /// Saves the game.
    void onNewShapeGenerated() override;
    /// Rotate items only: the count follows after `delay` seconds, when a flying reward arrives.
    void onVirtualItemChanged(VirtualItemType item, float delay) override;
    void onSkinUnlocked(Skin* skin) override;
    void onTaskFinished(Task* task) override;
    void onTaskClaimed(Task* task) override;
    [[nodiscard]] virtual std::string getLayoutRes() const;
    virtual void initContent();
    /// The menu's red dot: unseen skins or an unclaimed daily task.
    virtual void refreshRedDot();
    virtual void gameOver();
    virtual void showContinue();
    virtual void showGameDone();
    virtual void showNoMovesAnimation();
    /// Restores the saved game when it has a score, else deals a new tray; then the record labels.
    virtual void initGameStatus();
    /// Ends a stored game that cannot be played: its statistics and today's record, an empty board and tray.
    virtual void clearGameStatus();
    virtual void restoreGameStatus();
    virtual void toggleRotateMode();
    /// Stores a new high score; true when this increase broke a period record (banner and event).
    virtual bool checkHighScore(int points);
    /// Adds points: analytics thresholds, records, then the score label counts up to the new score.
    virtual void increaseScore(int points);
    /// The floating score of a placement: the pop-up for a clear, else "+points" over selectedShape.
    virtual void showScore(int points, int lines, int combo, const std::vector<int>& rows, std::vector<int> cols);
    /// A new, empty cell sprite of that size.
    virtual CellSprite* makeCell(int cellSize);
    virtual bool canPutDown();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    /// Counts play time for the next save.
    void update(float dt) override;

    /// Points of one placement: cells of the piece, lines cleared, the combo after it; times the points multiplier.
    [[nodiscard]] int calculateScore(int cells, int lines, int combo) const;
    /// Submits a score that beats this week's or the all-time best to the leaderboard.
    void uploadRecord();
    /// The new-best celebration; no flow of the game starts it.
    void showBestScoreAnim();

    void createCells();
    /// Stores the high score and the play time, then writes the game on the IO queue (never waited for).
    void saveStatus();
    void refreshRotateButton();
    void updateScoreLabel(int value);
    /// The next record to beat for `value` and its caption; the caption sits above the number.
    void updateRecordLabel(int value);
    void updateRecordsButton(int value);
    /// Sends `name` with the 15 statistics of the running game.
    void reportStatsEvent(const std::string& name);
    void highlightHolder(bool show);
    /// The tasks of the first classic scene of a process (cached link, update, tracking event, seasonal
    /// dialog); later scenes skip them.
    void onAppLaunch();
    /// The board's entry on the first game of an install, behind a touch layer; nothing otherwise.
    void showNoviceAnimation();
    /// Shows the looping finger from the first tray slot to the board, or fades it out and forgets it.
    void setNoviceFinger(bool show);
    /// Asks for the notification permission when the saved state wants it; then runs when it is answered, or
    /// at once when nothing is asked.
    void showNotificationAuthIfNeeded(const std::function<void()>& then);

    // The touch road: picking up, dragging with landing shadows and hints, parking, placing.
    /// Makes shape the selected piece and lifts it above touchPoint (world coordinates).
    void selectShape(Shape* shape, const engine::Vec2& touchPoint);
    /// Picks up the tray piece under the touch unless it is turning.
    void selectShapeIfTouched(engine::Touch* touch);
    /// The holder is empty and a block of shape lies inside the holder frame.
    [[nodiscard]] bool isInRetainRect(Shape* shape) const;
    void showShadows();
    void hideShadows();
    void showClearHint();
    /// Marks the one place where the piece fits, when there is exactly one.
    void drawHintIfNeeded(Shape* shape);
    void showHint(Shape* shape, int x, int y);
    void hideHint();
    /// Fills the cell sprites of those board cells from the model, each with its cube light.
    void fillCells(const std::vector<IVec2>& list);
    void runClearAnimation(const std::vector<int>& rows, std::vector<int> cols, int pieceDecor);
    void runClearRowAnimation(int row, int style, int pieceDecor);
    void runClearColAnimation(int col, int style, int pieceDecor);
    /// The board cell under the selected piece's anchor; (-1, -1) with none selected.
    [[nodiscard]] IVec2 getAnchorCell() const;
    /// Where flying rewards of that item aim, in world coordinates; the origin when nothing shows the item.
    [[nodiscard]] engine::Vec2 getItemBtnPosition(VirtualItemType item) const;
    /// The centre of "btn_menu" in world coordinates; the origin without the button.
    [[nodiscard]] engine::Vec2 getMenuPosition() const;
    /// A spark over node and a short beat of it; nothing for null.
    void showSpark(engine::Node* node);
    void showItemSpark(VirtualItemType item);
    void showMenuSpark();
    void updateCells();
    void cleanCells();
    void clearScoreLabel();
    void updateDebugInfo();

    // A blocked board, the continue offer and the end of the game.
    /// Swallows touches and freezes the rows top first; after 2 s ("freeze_board") lifts the block and runs then.
    void freezeBoard(const std::function<void()>& then);
    /// Thaws the rows last row first and blocks touches for 1 s.
    void unfreezeBoard();
    /// The board's exit after a finished game, ending in a new scene in place of this one.
    void showDoneAnimation();
    /// The frame's shadows, a clip of the frame's shape holding the skin's board picture "frame_board" a frame's
    /// height above its place, and cellContainer moved under the frame. Returns "frame_board"; null when it cannot
    /// be made (no "frame_container" or picture).
    engine::Sprite* addBoardFrame();
    /// The frame's visible height (content height times its y scale); the visible height without a frame.
    [[nodiscard]] float getBoardFrameHeight() const;

    // The layout's nodes, found by id in initContent; owned by the scene graph.
    engine::Node* content = nullptr;
    engine::Node* cellContainer = nullptr;
    Drawer* drawer = nullptr;
    engine::Scale9Sprite* holderFrame = nullptr;
    Shape* selectedShape = nullptr;
    engine::Label* scoreLabel = nullptr;
    engine::Label* recordScoreLabel = nullptr;
    engine::Label* rotateCountLabel = nullptr;
    engine::Sprite* noviceFinger = nullptr;
    tessera::FlatButton* scoreButton = nullptr;
    tessera::FlatButton* rotateButton = nullptr;

    Metrics metrics;
    bool isGameOver = false;
    bool isNoMoves = false;
    bool isTouchDown = false;
    bool isRotateDrag = false;
    bool isFirstGame = false;
    int score = 0;
    int lineCount = 0;
    int combo = 0;
    /// Bottom of the safe area plus the bottom banner's height.
    float bottomInset = 0;
    std::vector<engine::RefPtr<engine::Sprite>> shadowPool;
    /// Empty until a hint mark is first needed.
    std::vector<engine::RefPtr<engine::Scale9Sprite>> hintPool;
    /// Index x + 10 * y; children of cellContainer.
    std::vector<CellSprite*> cells;
    FillData boardModel;
    /// Play time since the last save, seconds.
    float pendingDuration = 0;
    /// Set when the no-moves banner of this blocked board has started; cleared by the revive.
    bool isNoMovesShown = false;

protected:
    /// Shows marks from hintPool on the cells shape would cover at (x, y), making missing ones from picture
    /// (nine-slice insets given); answers the marks shown.
    std::vector<engine::Scale9Sprite*> placeHintMarks(Shape* shape, int x, int y, const char* picture,
                                                      const engine::Rect& insets);
    // The handlers of "btn_menu", "btn_score" and "more_game"; "btn_rotate" calls toggleRotateMode().
    void onMenuButton();
    void onRecordsButton();
    void onMoreGameButton();
    /// The pop-in of every tray piece after the enter transition.
    void popInShapes();
    /// The leaderboard notice on a new game when its store says it is due; opening the board as it leaves.
    void showLeaderboardNoticeIfDue();
    /// The bottom of the safe area plus the banner when it sits at the bottom.
    [[nodiscard]] static float computeBottomInset();
    /// Counts the score label up to score under "increments", replacing a count-up that runs.
    void startCountUp();

private:
    /// Writes the selected piece into the model, scores it and lands it; the rest runs when it has landed.
    void placeSelectedShape();
    void onShapeLanded(const std::vector<IVec2>& placed, const std::vector<int>& rows, const std::vector<int>& cols,
                       bool rotated, int pieceDecor);
    /// Lifts the selected piece for a finger at touchPoint (world), in its parent's space.
    [[nodiscard]] engine::Vec2 liftedPosition(const Shape* shape, const engine::Vec2& touchPoint) const;

    engine::TouchListener* m_touchListener = nullptr;
};

/// Gives node the anchor point, content size and position of model; nothing when either is null.
void setNodeAlignWithNode(engine::Node* node, const engine::Node* model);

/// Sends "Game_score_<T>" for each game threshold T with highScore < T <= newScore, in increasing order.
void trackGameScoreStats(int newScore, int highScore);
/// Adds points to today's total and sends "Daily_score_<T>" for each daily threshold it passes.
void trackDailyScoreStats(int points);

/// The localised caption of a record type ("Best Today" ...); empty for any other type.
[[nodiscard]] std::string getRecordsConfig(HighScore::TYPE type);
