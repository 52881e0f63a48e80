#include "tetris/TetrisScene.h"

#include "engine/base/Log.h"

bool TetrisScene::init(tessera::SceneState* /*state*/) {
    static bool logged = false;
    if (!logged) {
        logged = true;
        engine::logAt(engine::LogLevel::Warning, "TetrisScene: the falling-block scene is not in this build");
    }
    return false;
}
