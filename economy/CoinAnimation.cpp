#include "economy/CoinAnimation.h"

#include "economy/CoinManager.h"

void CoinAnimation::show(int coins, bool /*showAmount*/) {
    CoinManager::shared()->add(kCoins, coins, 0.0f);
}

bool CoinAnimation::init(int /*coins*/, bool /*showAmount*/) {
    return engine::Node::init();
}
