#pragma once

#include "engine/base/Log.h"

#include "tangram/TangramGameScene.h"

/// The guided first tangram puzzle. Not built yet: `init` logs and answers false, so nothing is pushed.
class TangramTutorial : public TangramGameScene {
public:
    using TangramGameScene::init;
    bool init(TangramPuzzleData* /*puzzle*/) override {
        engine::logAt(engine::LogLevel::Warning, "tangram tutorial: not available in this build");
        return false;
    }
    [[nodiscard]] bool isTutorial() const override { return true; }
};
