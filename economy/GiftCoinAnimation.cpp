#include "economy/GiftCoinAnimation.h"

#include "engine/base/Log.h"

#include "economy/CoinManager.h"

void GiftCoinAnimation::show(const engine::Vec2& /*from*/, bool /*toPiggyBank*/) {
    static bool logged = false;
    if (!logged) {
        logged = true;
        engine::log("GiftCoinAnimation: no coin target on screen in this build; the coin goes into the piggy bank");
    }
    // Without a target widget the coin goes into the piggy bank, whichever target was asked for.
    CoinManager::shared()->depositCoin(1, 0.0f);
}

bool GiftCoinAnimation::init(const engine::Vec2& /*from*/, const engine::Vec2& /*to*/, bool /*toPiggyBank*/) {
    return false;
}
