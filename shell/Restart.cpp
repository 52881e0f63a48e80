/*
 * Builds the new splash before touching the running scene, so a splash that fails to initialise
 * leaves the player where they were, though the banner has already been hidden by then.
 */
#include "shell/Restart.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include "framework/scene/NodeTemplates.h"

#include "bridge/AdManager.h"
#include "shell/SplashScene.h"

void restartFromSplash() {
    AdManager::shared()->hideBanner();
    SplashScene* splash = tessera::create<SplashScene>(static_cast<tessera::SceneState*>(nullptr));
    if (splash == nullptr) {
        engine::logAt(engine::LogLevel::Error,
                      "restartFromSplash: the splash did not initialise; the running scene stays");
        return;
    }
    engine::logAt(engine::LogLevel::Info, "restartFromSplash: starting over at the splash");
    engine::Director::shared()->replaceScene(splash);
}
