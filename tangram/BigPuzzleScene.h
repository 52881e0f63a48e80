#pragma once

#include "engine/base/Log.h"

#include "framework/scene/SceneState.h"
#include "framework/scene/StatefulScene.h"

class BigPuzzleWidget;

/// The picture-puzzle hub: one page per big picture, built up from the solved small puzzles. Not drawn yet:
/// `init` logs and answers false, so nothing is pushed or replaced, and no page exists.
class BigPuzzleScene : public tessera::StatefulScene {
public:
    using tessera::StatefulScene::init;
    bool init(tessera::SceneState* /*state*/) override {
        engine::logAt(engine::LogLevel::Warning, "picture scene: not available in this build");
        return false;
    }
    [[nodiscard]] tessera::SceneState* getState() override { return tessera::makeState<BigPuzzleScene>(); }

    /// The page on screen; null while no page exists.
    [[nodiscard]] BigPuzzleWidget* getCurrentPage() const { return nullptr; }
};
