#pragma once

#include "engine/event/Event.h"

#include "framework/scene/SceneState.h"
#include "framework/scene/StatefulScene.h"
#include "framework/widgets/PageViewListener.h"

namespace engine {
class ClippingNode;
class Touch;
class TouchListener;
} // namespace engine

class BigPuzzleWidget;
class PuzzlePageView;

/// The picture-puzzle hub: one page per big picture of the catalogue and a trailing coming-soon page, an info
/// block and one play button. Rebuilt from nothing on every visit (it keeps only the page last looked at in
/// the settings); coming back from the puzzle that finished a picture, it plays the reveal and the reward
/// once its entering transition has ended. Main thread only.
class BigPuzzleScene : public tessera::StatefulScene, public tessera::PageViewListener {
public:
    /// The seconds a page scroll takes, and the wait after the reward dialog before it.
    static constexpr float kScrollTime = 0.8f;
    static constexpr float kAfterRewardDelay = 1.0f;

    using tessera::StatefulScene::init;
    /// False when the layout lacks its pager parent ("content").
    bool init(tessera::SceneState* state) override;
    [[nodiscard]] tessera::SceneState* getState() override;

    void onPageChanged() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onKeyPressed(engine::KeyCode code, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);

    void setupMenu();
    /// Back from a solved puzzle, the play button drops below the screen and rises again.
    void setupButton();
    void createPages();
    void setDefaultPage();
    void updateUnlockKey();
    void onClickPlayBtn();
    /// Enters the current page's first unsolved puzzle (the tutorial the very first time).
    void playGame();
    /// After delay seconds, scrolls to the page and remembers it.
    void scrollToNextBigPuzzle(int index, float delay);
    void runUnlockAnim();
    /// The reveal of the picture just finished, then the reward dialog.
    void runFinishAnim();
    /// Home, restoring the skin the player chose.
    void goBack();

    /// The page on screen; null while no page exists.
    [[nodiscard]] BigPuzzleWidget* getCurrentPage() const;
    [[nodiscard]] PuzzlePageView* getPageView() const { return m_pageView; }
    [[nodiscard]] bool isFinishPending() const { return m_finishPending; }
    [[nodiscard]] int getNextIndex() const { return m_nextIndex; }
    [[nodiscard]] engine::ClippingNode* getRevealClip() const { return m_revealClip; }

    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;

private:
    void showFlash(engine::Node* button);
    [[nodiscard]] int pictureCount() const;

    PuzzlePageView* m_pageView = nullptr;
    engine::ClippingNode* m_revealClip = nullptr;
    engine::TouchListener* m_touchListener = nullptr;
    int m_nextIndex = 0;
    bool m_finishPending = false;
};
