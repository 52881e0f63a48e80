#include "classic/LevelManager.h"

#include "shell/Settings.h"

#include <algorithm>

LevelManager* LevelManager::shared() {
    static LevelManager* instance = new LevelManager();
    return instance;
}

LevelManager::LevelManager() : curLevel(std::max(1, Settings::getInt(Settings::kCurLevel, 1))) {}
