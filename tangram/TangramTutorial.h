#pragma once

#include "engine/base/Geometry.h"

#include "tangram/TangramGameScene.h"
#include "tangram/TangramShape.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

/// The guide outline at a piece's solution place, in the piece's colour.
class TutorialShadow : public TangramShapeShadow {
public:
    using TangramShapeShadow::init;
    bool init(TangramShapeData* data, TangramMetrics& metrics, const engine::Color3B& colour);
};

/// The guided first tangram puzzle: no buttons, a tip, and a finger that shows one piece after another its
/// place. Only the shown piece moves, and it stays only on its own place.
class TangramTutorial : public TangramGameScene {
public:
    using TangramGameScene::init;
    bool init(TangramPuzzleData* puzzle) override;
    [[nodiscard]] bool isTutorial() const override { return true; }
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    /// Into the picture pages with the figure: opened from home, a new pages scene over home's state;
    /// opened from the pages, back to them.
    void backToBigPicture(engine::Node* figure) override;
    using TangramGameScene::backToBigPicture;

    /// Hides the buttons that the layout has; a missing one is skipped.
    void hiddenBtnUI();
    void showTips(bool visible);
    /// Guides the next piece not yet on its place; with none left, hides the finger.
    void showTutorial();
    void showFinger(bool visible, engine::Vec2 from, engine::Vec2 to);
    TutorialShadow* drawShadow(int index);
    /// The next guide once the guided piece lies on its place.
    void checkAnswer();

    [[nodiscard]] int getGuidedIndex() const { return m_current; }
    [[nodiscard]] engine::Label* getTips() const { return m_tips; }
    [[nodiscard]] engine::Sprite* getFinger() const { return m_finger; }

private:
    [[nodiscard]] bool isCurrentPlaced() const;

    engine::Label* m_tips = nullptr;
    engine::Sprite* m_finger = nullptr;
    int m_current = -1;
};
