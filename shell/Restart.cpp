#include "shell/Restart.h"

#include "engine/base/Log.h"

void restartFromSplash() {
    // AdManager::hideBanner() joins here with the ad manager.
    // The splash scene is not built yet: until it is, the running scene stays.
    engine::logAt(engine::LogLevel::Warning, "restartFromSplash: no splash scene yet; the running scene stays");
}
