#include "shell/Restart.h"

#include "engine/base/Log.h"

#include "bridge/AdManager.h"

void restartFromSplash() {
    AdManager::shared()->hideBanner();
    // The splash scene is not built yet: until it is, the running scene stays.
    engine::logAt(engine::LogLevel::Warning, "restartFromSplash: no splash scene yet; the running scene stays");
}
