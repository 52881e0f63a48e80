#include "bridge/AdManager.h"

#include "bridge/Maple.h"

AdManager* AdManager::shared() {
    static AdManager* instance = new AdManager();
    return instance;
}

float AdManager::getBannerHeight() const {
    return maple::getBannerHeight();
}

void AdManager::setJumpToStoreToRate() {
    m_jumpedToStoreToRate = true;
}

bool isBannerOnTop() {
    return false;
}

float getBannerAdHeight() {
    return AdManager::shared()->getBannerHeight();
}
