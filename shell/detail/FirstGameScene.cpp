/*
 * Makes no scene: it logs a warning and returns null, so callers need a fallback.
 */
#include "shell/detail/FirstGameScene.h"

#include "engine/base/Log.h"

namespace shell::detail {

engine::Scene* createTutorialScene() {
    engine::logAt(engine::LogLevel::Warning, "SplashScene: no tutorial scene in this build");
    return nullptr;
}

} // namespace shell::detail
