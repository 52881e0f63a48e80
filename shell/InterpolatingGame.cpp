#include "shell/InterpolatingGame.h"

#include "engine/base/Log.h"

// The strip is not in this build: it does not initialise, so nothing adds it.
bool InterpolatingGame::init() {
    engine::logAt(engine::LogLevel::Info, "InterpolatingGame: the cross-promotion strip is not in this build");
    return false;
}

void InterpolatingGame::makeContent() {}
