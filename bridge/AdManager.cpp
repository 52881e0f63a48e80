/*
 * Routes the game's ad requests to the Java ad layer through maple and turns its answers into
 * events, rewards and listener calls. An interstitial must pass the frequency cap first; a
 * rewarded video skips the cap but resets the per-request state that the later callbacks read. One
 * remembered unit serves the rewarded callbacks, so they refer to the latest request. Completion
 * only marks the reward as earned, and the close pays it. Both kinds of ad write the same time
 * stamp, so a rewarded video also holds back the next interstitials.
 */
#include "bridge/AdManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include "framework/i18n/Localization.h"
#include "framework/widgets/Toast.h"

#include "analytics/Stats.h"
#include "bridge/LoadingAdLayer.h"
#include "bridge/Maple.h"
#include "bridge/detail/AdHelpers.h"
#include "economy/CoinAnimation.h"
#include "economy/CoinManager.h"
#include "shell/Settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>

namespace {

// Unit 8 falls on the rewarded side although its name is empty; as the initial rewardUnit it
// matches no case in sendReward and pays nothing.
constexpr kAdUnit kFirstRewardedUnit = 8;
constexpr std::time_t kSecondsPerDay = 86400;

// Index = unit; an empty name is no placement.
constexpr std::array<const char*, 18> kPlacementNames = {
    "",
    "game_enter",
    "game_finish",
    "level_up",
    "bv_enter",
    "bv_done",
    "tetris_level_up",
    "tetris_game_done",
    "",
    "level_up_coins",
    "tetris_level_up_coins",
    "revive",
    "add_rotate",
    "shop",
    "tangram",
    "big_finish",
    "add_brick_hint",
    "piggy_bank",
};

// Never returns null: a negative or too large unit gives an empty string like an unnamed one, so
// showInterstial can read the first character unchecked.
const char* placementName(kAdUnit unit) {
    return unit >= 0 && static_cast<size_t>(unit) < kPlacementNames.size() ? kPlacementNames[static_cast<size_t>(unit)]
                                                                           : "";
}

// Units under one key share one remote interval; among the interstitials, 2, 5, 6 and 7 take the
// default key.
const char* intervalKey(kAdUnit unit) {
    switch (unit) {
    case 1:
    case 4:
        return "enter_ad_interval";
    case 3:
        return "lvup_ad_interval";
    default:
        return "done_ad_interval";
    }
}

/// The placement event first, then the one of every rewarded video.
void sendRewardedPair(kAdUnit unit, const char* step) {
    // For unit 13 and the step "show" this sends "Ad_shop_show", then "Ad_rewarded_video_show".
    Stats::onEvent(AdManager::getAdUnitName(unit) + "_" + step);
    Stats::onEvent(std::string("Ad_rewarded_video_") + step);
}

} // namespace

AdManager* AdManager::shared() {
    static AdManager* instance = new AdManager();
    return instance;
}

std::string AdManager::getAdUnitName(kAdUnit unit) {
    return std::string("Ad_") + placementName(unit);
}

void AdManager::show(kAdUnit unit) {
    if (unit < kFirstRewardedUnit) {
        showInterstial(unit);
    } else {
        showRewardAd(unit);
    }
}

void AdManager::showInterstial(kAdUnit unit) {
    // The cap is checked before anything is counted, so a suppressed interstitial sends no request
    // event.
    if (freqCtrl(unit)) {
        return;
    }
    if (*placementName(unit) != '\0') {
        Stats::onEvent("Ad_total_interstitial_request");
    } else {
        engine::logAt(engine::LogLevel::Warning, "WARNING: unknown insterstitial ad: %d", unit);
    }
    maple::showAd(unit, getAdUnitName(unit));
}

void AdManager::showRewardAd(kAdUnit unit) {
    // The previous video's state is cleared before showAd, so that an answer to this request can
    // neither pay an old reward nor be dropped as a second failure.
    rewardEarned = false;
    m_failureShown = false;
    rewardUnit = unit;
    if (!maple::isAdReady(unit)) {
        LoadingAdLayer::show();
    }
    maple::showAd(unit, getAdUnitName(unit));
    const std::string click = getAdUnitName(unit) + "_click";
    if (unit == 11) {
        Stats::onEvent(click, {{"finish", Settings::getInt(Settings::kFinishCount, 0)}});
    } else {
        Stats::onEvent(click);
    }
    Stats::onEvent("Ad_rewarded_video_click");
}

bool AdManager::freqCtrl(kAdUnit unit) const {
    const int interval = maple::getIntConfig(intervalKey(unit));
    if (interval < 0) {
        return true;
    }
    if (interval == 0) {
        return false;
    }
    // With an interval of 60 and the last ad at 1000, a request at 1059 is capped (59 < 60) and
    // one at 1060 goes out.
    return engine::wallclock::now() - lastAdTime < interval;
}

bool AdManager::isReady(kAdUnit unit) const {
    return maple::isAdReady(unit);
}

bool AdManager::isEnabled() const {
    return true;
}

bool AdManager::isInLoadingScreen() const {
    return false;
}

// Duplicates are not filtered: a listener added twice is stored twice and needs two removeListener
// calls.
void AdManager::addListener(AdListener* listener) {
    listeners.push_back(listener);
}

void AdManager::removeListener(AdListener* listener) {
    bridge::detail::removeFirst(listeners, listener);
}

void AdManager::showBanner() {
    bannerShowing = true;
    // While the banner is temporarily hidden only the wish is stored; restoreBanner acts on it
    // later.
    if (!bannerTempHidden) {
        doShowBanner();
    }
}

void AdManager::hideBanner() {
    bannerShowing = false;
    doHideBanner();
}

void AdManager::tempHideBanner() {
    // This is a flag, not a counter: after two tempHideBanner calls a single restoreBanner brings
    // a wanted banner back.
    bannerTempHidden = true;
    doHideBanner();
}

void AdManager::restoreBanner() {
    bannerTempHidden = false;
    if (bannerShowing) {
        doShowBanner();
    }
}

void AdManager::doShowBanner() {
    maple::showBanner();
}

void AdManager::doHideBanner() {
    maple::hideBanner();
}

bool AdManager::isBannerShowing() const {
    return bannerShowing;
}

float AdManager::getBannerHeight() const {
    return maple::getBannerHeight();
}

void AdManager::onRewardAdStarted() {
    LoadingAdLayer::cancelTimeout();
    // For a rewarded video the interval counts from its start; its close does not move lastAdTime.
    lastAdTime = engine::wallclock::now();
    sendRewardedPair(rewardUnit, "show");
}

void AdManager::onRewardAdShowing() {
    LoadingAdLayer::cancelTimeout();
    sendRewardedPair(rewardUnit, "showing");
}

void AdManager::onRewardAdCompleted() {
    LoadingAdLayer::cancelTimeout();
    rewardEarned = true;
    sendRewardedPair(rewardUnit, "end");
}

void AdManager::onRewardAdClosed() {
    LoadingAdLayer::dismiss();
    // A video closed before completion ends here, with no reward and no listener call.
    if (!rewardEarned) {
        return;
    }
    sendReward(rewardUnit);
    tellListeners(rewardUnit);
    // Cleared once paid, so a repeated close for the same video returns early instead of paying
    // again.
    rewardEarned = false;
}

void AdManager::onRewardAdFailed() {
    LoadingAdLayer::dismiss();
    // The time-out has already told the player when the Java side's own failure comes late.
    if (m_failureShown) {
        engine::log("AdManager: a second failure answer for one video; no second toast");
        return;
    }
    m_failureShown = true;
    tessera::Toast::show(tessera::L_STR("Failed to play AD, please try later"));
}

void AdManager::onInterstitialShowing() {
    lastAdTime = engine::wallclock::now();
    Settings::set(Settings::kWatchAdsCount, Settings::getInt(Settings::kWatchAdsCount, 0, 0, Settings::kCountMax) + 1);
    Stats::onEvent("Ad_total_interstitial_show");
}

void AdManager::onInterstitialClosed() {
    // Replaces the time taken at showing, so viewing time does not use up the interval: shown at
    // 1000 and closed at 1030, an interval of 60 ends at 1090.
    lastAdTime = engine::wallclock::now();
}

// onRewardAdClosed calls this and then the listeners, so a unit paid here must not be paid by its
// listener too.
void AdManager::sendReward(kAdUnit unit) {
    switch (unit) {
    case 12:
        CoinManager::shared()->add(kRotate, 1, 1.2f);
        break;
    case 16:
        CoinManager::shared()->add(kBrickHint, 1, 1.2f);
        break;
    case 13:
    case 14:
        CoinAnimation::show(50, true);
        break;
    case 15:
        CoinAnimation::show(300, true);
        break;
    default:
        break; // its listener pays
    }
}

// Does not look at rewardEarned; before the first rewarded request the listeners hear unit 8.
void AdManager::notifyListeners() {
    tellListeners(rewardUnit);
}

void AdManager::tellListeners(kAdUnit unit) {
    // The unit is captured by value, so a listener that starts another video and changes
    // rewardUnit does not alter what the remaining listeners hear.
    bridge::detail::notifyEach(listeners, [unit](AdListener* listener) { listener->onRewardReceived(unit); });
}

// The first matching reason wins: an open dialog gives 2 even when no game has been finished. The
// null test must stay ahead of the search for a dialog in the scene.
int AdManager::canShowOpenAd() const {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    if (scene == nullptr) {
        return 4;
    }
    if (bridge::detail::hasDialogChild(scene)) {
        return 2;
    }
    if (Settings::getInt(Settings::kFinishCount, 0) <= 0) {
        return 3;
    }
    return 0;
}

int AdManager::getInstalledDays() const {
    const std::time_t firstLaunch = Settings::getInt(Settings::kFirstLaunchTime, 0);
    if (firstLaunch == 0) {
        return 0;
    }
    // A clock set back before the first launch still counts as the first day.
    const std::time_t elapsed = std::max<std::time_t>(0, engine::wallclock::now() - firstLaunch);
    // Whole days are counted from the first launch, not from midnight: 86399 seconds give day 1,
    // 86400 give day 2.
    return static_cast<int>(elapsed / kSecondsPerDay) + 1;
}

void AdManager::onForeground() {}

void AdManager::onBackground() {}

void AdManager::onLaunch() {}

void AdManager::setJumpToStoreToRate() {
    m_jumpedToStoreToRate = true;
}

bool isBannerOnTop() {
    return false;
}

float getBannerAdHeight() {
    return AdManager::shared()->getBannerHeight();
}

bool isBannerShowing() {
    return AdManager::shared()->isBannerShowing();
}
