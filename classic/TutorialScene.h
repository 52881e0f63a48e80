#pragma once

#include "engine/base/Geometry.h"

#include "classic/GameScene.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace engine {
class Sprite;
}

namespace tessera {
class FlatButton;
}

class TutorialMask;

/// The guided first game on the classic board: the whole classic screen, then a script of three placements
/// (a single block, a corner that clears two columns, and a piece that fits only after one turn with the rotate
/// tool), each with its board pattern, one dealt piece, blinking target marks and an animated finger. Only the
/// scripted drop is taken. After the last step, or on SKIP, a new classic scene replaces it. Writes no
/// setting, saved game or record of its own. Made with tessera::create<TutorialScene>(); main thread only.
class TutorialScene : public GameScene {
public:
    /// The step after the last placement: the tutorial ends 1 s into it.
    static constexpr int kLastStep = 3;

    TutorialScene() = default;
    ~TutorialScene() override = default;
    TutorialScene(const TutorialScene&) = delete;
    TutorialScene& operator=(const TutorialScene&) = delete;

    using GameScene::init;
    /// The classic scene, then the skip button, the mask and step 0; false when the classic scene fails.
    bool init() override;
    [[nodiscard]] bool isTutorial() const override;
    /// The tutorial never reports a record.
    bool checkHighScore(int points) override;
    /// Only the current step's target cells take the piece (any free cell after the last placement).
    bool canPutDown() override;
    /// Only in step 2: switches the tray's rotate mode, the button's look and the finger.
    void toggleRotateMode() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    /// The back key does nothing here.
    void onKeyPressed(engine::KeyCode code, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
    /// Only refreshes the tray: none of the classic scene's launch work runs.
    void onEnterTransitionDidFinish() override;

    /// Stores the step and runs it; a step above 3 is stored and does nothing else.
    void showStep(int step);
    void startTutorial();
    /// Cancels the pending end and replaces the tutorial with a new classic scene; the tutorial stays when
    /// that scene cannot be made.
    void endTutorial();
    /// After delay: every cell sprite and every model cell empty.
    void cleanCells(float delay);
    /// After delay: those cells (indices x + 10 * y) grow in and are filled with decor 1 in the model.
    void showCells(const std::vector<int>& indices, float delay);
    /// After delay: the tray holds the pieces of the array (three cells texts, "" for an empty slot).
    void showShaps(const nlohmann::json& shapes, float delay);
    /// Blinking marks over the cells the piece would cover with its top-left cell at (x, y).
    void showHint(Shape* shape, int x, int y);
    /// After delay: the finger tapping at point (world), frames 1, 2, 3 every 0.2 s.
    void showFinger(const engine::Vec2& point, float delay);
    /// After delay: the finger sliding from `from` to `to` (world), for ever.
    void showFingerMoveAnim(const engine::Vec2& from, const engine::Vec2& to, float delay);
    void hideFinger();

    [[nodiscard]] int getStep() const { return m_step; }
    [[nodiscard]] engine::Sprite* getFinger() const { return m_finger; }
    [[nodiscard]] TutorialMask* getMask() const { return m_mask; }
    [[nodiscard]] tessera::FlatButton* getSkipButton() const { return m_skipButton; }

protected:
    /// SKIP: acts once, unless the classic scene after it could not be made.
    void onSkip();

private:
    /// The hint marks and the finger of steps 0 to 2.
    void showGuide();
    /// Cancels the pending end and enters a new classic scene; false when it could not be made.
    bool replaceWithClassic();
    /// Lands the accepted piece, clears and scores it, and moves the script on.
    void placeScripted();
    /// The finger's spot on the rotate tool, in world coordinates.
    [[nodiscard]] engine::Vec2 rotateButtonPoint() const;
    /// The middle tray slot, where the finger points at the dealt piece.
    [[nodiscard]] engine::Vec2 middleSlotPoint() const;
    void setRotateLook(bool on);
    engine::Sprite* ensureFinger();

    int m_step = 0;
    engine::Sprite* m_finger = nullptr;
    TutorialMask* m_mask = nullptr;
    tessera::FlatButton* m_skipButton = nullptr;
    bool m_skipping = false;
};
