#pragma once

/// Ad placements: 1 to 7 interstitial, 9 to 17 rewarded (8 is no placement).
using kAdUnit = int;

/// Hears every rewarded video that completed and closed, after the ad manager paid its own reward; each
/// listener acts only on its own unit. Registered with AdManager::addListener, not owned; it must remove
/// itself before it goes away, never from inside onRewardReceived.
class AdListener {
public:
    virtual void onRewardReceived(kAdUnit unit) = 0;

protected:
    AdListener() = default;
    AdListener(const AdListener&) = default;
    AdListener& operator=(const AdListener&) = default;
    ~AdListener() = default;
};
