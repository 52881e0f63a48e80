#include "economy/CoinManager.h"

CoinManager* CoinManager::shared() {
    static CoinManager* instance = new CoinManager();
    return instance;
}

int CoinManager::getCount(VirtualItemType /*item*/) const {
    return 0;
}
