#pragma once

#include "engine/base/Log.h"

#include "tangram/TangramGameScene.h"

class TangramPuzzleData;

/// The guided first tangram game. Not built yet: `init` logs and answers false, so nothing is pushed and
/// "first_tangram" stays set.
class TangramTutorial : public TangramGameScene {
public:
    using TangramGameScene::init;
    bool init(TangramPuzzleData* /*puzzle*/) override {
        engine::logAt(engine::LogLevel::Warning, "tangram tutorial: not available in this build");
        return false;
    }
    [[nodiscard]] tessera::SceneState* getState() override { return tessera::makeState<TangramTutorial>(); }
};
