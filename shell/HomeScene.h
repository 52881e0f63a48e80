#pragma once

#include "engine/event/Event.h"

#include "framework/scene/SceneState.h"
#include "framework/scene/StatefulScene.h"

namespace engine {
class Node;
}

/// The hub from which the player picks a mode and opens the shop, the social pages, settings, records, the
/// leaderboard, other games and sign-in. Built from "layout/home/home_scene.xml" with
/// "layout/home/home_content.xml" in its "content"; a missing node is logged and its feature left out.
/// Entered by replacement from the classic game, or restored from its state after settings or tangram.
/// The back key (released) asks "Exit Game?". Main thread only.
class HomeScene : public tessera::StatefulScene {
public:
    using tessera::StatefulScene::init;
    /// False when the scene base fails.
    bool init(tessera::SceneState* state) override;
    /// Builds "content" from its layout and binds it.
    virtual void makeContent();
    /// The end of the content's fade-in: the Facebook invitation when it is due, then the particles.
    virtual void onContentTransitionDidFinish();
    void updateFBButton();
    void updateInsButton();
    void updateSettingButton();
    void startClassic();
    /// Locked: nothing. First time: the tutorial on the first picture's first puzzle; later the picture scene.
    void startTangram();
    /// Removes the four particle systems.
    void stopAllEffect();
    virtual void onKeyPressed(engine::KeyCode code, engine::Event* event);
    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);
    [[nodiscard]] tessera::SceneState* getState() override;

    void onExitTransitionDidStart() override;

    static constexpr float kFadeSeconds = 0.5f;
    static constexpr int kEasterEggTaps = 20;

private:
    void bindButtons();
    void showLevel();
    void showMonthBest();
    void showLocks();
    void resizeFreeBadge();
    void startTetris();
    void openTangramTutorial(bool loaded);

    /// Owned by the scene's tree.
    engine::Node* m_content = nullptr;
    /// A tangram start is under way: a second tap starts no second load or push.
    bool m_tangramStarting = false;
};
