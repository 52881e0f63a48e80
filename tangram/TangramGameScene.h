#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/event/Event.h"

#include "framework/scene/StatefulScene.h"

#include "classic/IVec2.h"
#include "economy/CoinManager.h"
#include "tangram/TangramMetrics.h"
#include "tangram/TangramPuzzleData.h"

#include <memory>
#include <vector>

namespace engine {
class DrawNode;
class SpriteBatchNode;
class Touch;
} // namespace engine

class BigPuzzleScene;
class BorderNode;
class TangramShape;
class TangramShapeShadow;

/// The screen of one small tangram puzzle: the silhouette on top, the pieces packed in the drawer below. A piece
/// snaps to the grid only where all its cells land on free silhouette cells; when every piece lies on the board
/// the puzzle is solved, whatever arrangement covers it. Main thread only.
class TangramGameScene : public tessera::StatefulScene, public CoinListener {
public:
    using tessera::StatefulScene::init;
    /// False when the puzzle is null or has no piece.
    virtual bool init(TangramPuzzleData* puzzle);
    /// The puzzle kept under "puzzle"; false (nothing built) when the state holds none.
    bool init(tessera::SceneState* state) override;
    [[nodiscard]] tessera::SceneState* getState() override;

    /// The running scene when it is a tangram puzzle scene; null otherwise and while a transition runs.
    static TangramGameScene* getCurrent();

    [[nodiscard]] virtual bool isTutorial() const;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onKeyPressed(engine::KeyCode code, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);
    void onVirtualItemChanged(VirtualItemType item, float delay) override;
    /// Back to the scene below on the scene stack, through "trans/tangram_to_big_pic".
    virtual void backToBigPicture();
    /// The finish's return; a picture scene coming back takes the solved figure into its page.
    virtual void backToBigPicture(engine::Node* figure);

    [[nodiscard]] TangramShape* findShapeAt(const engine::Vec2& point) const;
    /// The cell of the piece's bottom-left cell, rounded to the nearest cell.
    [[nodiscard]] IVec2 getShapeLocation(TangramShape* shape) const;
    /// The snap cell, or (-1, -1) when a cell would leave the silhouette or cover another board piece.
    [[nodiscard]] IVec2 findDestLocation(TangramShape* shape) const;
    [[nodiscard]] bool hasOverlap(TangramShape* a, TangramShape* b) const;
    void updateShadow();
    void checkResult();
    /// Every board piece goes home; time and shown hints stay.
    void restart();

    /// Where flying rewards of that item aim, in world coordinates: the hint button for item 4.
    [[nodiscard]] engine::Vec2 getItemBtnPosition(VirtualItemType item) const;
    /// The arrival effect on the hint button.
    void showItemSpark(VirtualItemType item);
    void showGameOver();

    /// Spends one hint item on the next unsolved piece's outline; with none held, the props offer would open.
    void onHintClicked();
    bool showHint();
    /// The first piece, in list order, not at its solution place and without an outline; -1 when none.
    [[nodiscard]] int findNextShapeForHint() const;
    [[nodiscard]] bool canShowHint() const;
    [[nodiscard]] bool isHintForShapeShowing(int index) const;
    void hidenUI();
    [[nodiscard]] const std::vector<TangramShapeShadow*>& getHintOutlines() const { return m_hintOutlines; }

    [[nodiscard]] TangramPuzzleData* getPuzzle() const { return m_puzzle.get(); }
    [[nodiscard]] bool isGameOver() const { return m_gameOver; }
    [[nodiscard]] const std::vector<TangramShape*>& getShapes() const { return m_shapes; }
    [[nodiscard]] const std::vector<TangramShapeShadow*>& getShadows() const { return m_shadows; }
    [[nodiscard]] const TangramMetrics& getMetrics() const { return m_metrics; }
    [[nodiscard]] TangramShape* getSelectedShape() const { return m_selected; }
    [[nodiscard]] float getElapsed() const { return m_elapsed; }
    [[nodiscard]] float getDrawerScale() const { return m_drawerScale; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

protected:
    void setupMenu();
    void drawContainer();
    void createShapes();
    void createShadows();
    void drawPlaceHolder();
    void placeSelected(TangramShape* shape, IVec2 cell);
    void updateHintCount();
    /// Replaces this scene with the one below on the scene stack; with none (or one that fails to rebuild), a
    /// new picture scene, else a new home scene. The scene that runs next, or null (logged) when none could.
    engine::Scene* restoreBelow();
    /// Lifts a piece as a touch begins on it.
    void pickUp(TangramShape* shape, engine::Touch* touch);
    /// Hides the selected piece's shadow and lets it go.
    void releaseSelected();
    /// The picture page takes the figure at 0.4 s, or as this scene exits.
    void handFigureTo(BigPuzzleScene* pictures, engine::Node* figure);
    /// Whether the picture pages opened this scene (so leaving it leaves the skin to them).
    [[nodiscard]] bool wasOpenedFromPictures() const { return m_openedFromPictures; }

    /// The figure waits this long in the outgoing scene before the picture page takes it, seconds.
    static constexpr float kFigureHandOverDelay = 0.4f;
    struct FigureHandOver;
    std::shared_ptr<FigureHandOver> m_figureHandOver;

    engine::Node* m_container = nullptr;
    engine::DrawNode* m_boardFill = nullptr;
    engine::SpriteBatchNode* m_drawerMarks = nullptr;
    BorderNode* m_border = nullptr;
    std::vector<TangramShape*> m_shapes;
    std::vector<TangramShapeShadow*> m_shadows;
    std::vector<TangramShapeShadow*> m_hintOutlines;
    TangramShape* m_selected = nullptr;
    TangramShape* m_lastPlaced = nullptr;
    double m_touchStart = 0;
    engine::RefPtr<TangramPuzzleData> m_puzzle;
    TangramMetrics m_metrics;
    bool m_gameOver = false;
    float m_elapsed = 0;
    float m_drawerScale = 0.8f;
    bool m_touchBeganOnBoard = false;
    bool m_openedFromPictures = false;
};
