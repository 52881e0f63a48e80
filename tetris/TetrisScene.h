#pragma once

#include "framework/scene/SceneState.h"
#include "framework/scene/StatefulScene.h"

/// The falling-block game scene. Not built yet: init answers false, so no such scene is ever made or run,
/// and pauseGame() does nothing. Main thread only.
class TetrisScene : public tessera::StatefulScene {
public:
    using tessera::StatefulScene::init;
    /// False in this build (logged once): the mode's scene comes with its own subsystem.
    bool init(tessera::SceneState* state) override;
    [[nodiscard]] tessera::SceneState* getState() override { return tessera::makeState<TetrisScene>(); }

    /// Stops gravity and opens the pause dialog; nothing in this build.
    void pauseGame() {}
};
