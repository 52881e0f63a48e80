#include "social/LeaderboardManager.h"

LeaderboardManager* LeaderboardManager::shared() {
    static auto* instance = new LeaderboardManager();
    return instance;
}

void LeaderboardManager::submitScore(int /*score*/, const std::function<void(bool)>& /*done*/) {}

bool LeaderboardManager::isShowHintable() const {
    return false;
}

void LeaderboardManager::showHinting() {}
