#pragma once

#include "engine/base/Log.h"

#include "framework/scene/SceneState.h"
#include "framework/scene/StatefulScene.h"

/// The hub from which the player picks a mode. Not built yet: `init` logs and answers false, so nothing is
/// pushed or replaced.
class HomeScene : public tessera::StatefulScene {
public:
    using tessera::StatefulScene::init;
    bool init(tessera::SceneState* /*state*/) override {
        engine::logAt(engine::LogLevel::Warning, "home scene: not available in this build");
        return false;
    }
    [[nodiscard]] tessera::SceneState* getState() override { return tessera::makeState<HomeScene>(); }
};
