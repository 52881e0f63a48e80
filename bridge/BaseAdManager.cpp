/*
 * Runs the ad flows that a game's subclass completes with its names, rewards and caps. Requests go
 * out through maple, and the Java side's answers come back to the on... callbacks, which update
 * the shared state and tell the listeners. A rewarded request first resets its flags, puts up the
 * loading layer and arms a timer on it, and only then asks for the video; the started, showing,
 * completed, closed and failed answers each cancel that timer. The reward is marked at completion
 * and paid at close.
 */
#include "bridge/BaseAdManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

#include "framework/i18n/Localization.h"
#include "framework/widgets/LoadingLayer.h"
#include "framework/widgets/Toast.h"

#include "analytics/Stats.h"
#include "bridge/Maple.h"
#include "bridge/detail/AdHelpers.h"

#include <nlohmann/json.hpp>

namespace tessera::exp {

namespace {

constexpr float kLoadedVideoLoadingDelay = 1.5f;
// Names the timer on the loading layer, so that cancelRewardTimeout can remove it without a
// handle.
constexpr const char* kTimeoutKey = "rewarded_answer_timeout";

void reportRvButton(const char* event, const std::string& placement, const nlohmann::json& params) {
    // The caller's params are const, so a copy is extended. Anything but an object, such as null
    // or an array, is replaced by an empty object, because a string key on an array would throw. A
    // "placement" already in params is overwritten.
    nlohmann::json copy = params.is_object() ? params : nlohmann::json::object();
    copy["placement"] = placement;
    Stats::onEvent(event, copy);
}

} // namespace

BaseAdManager* BaseAdManager::_sharedInstance = nullptr;

BaseAdManager::BaseAdManager()
    : lastAdTime(0), rewardUnit(0), rewardEarned(false), bannerShowing(false), bannerTempHidden(false),
      jumpToStoreToRate(false) {
    // A later object takes over from an earlier one.
    _sharedInstance = this;
}

BaseAdManager::~BaseAdManager() {
    // The test keeps an older manager's destruction from clearing a newer instance. When the newer
    // one goes first, getInstance gives null even if the older still exists.
    if (_sharedInstance == this) {
        _sharedInstance = nullptr;
    }
}

BaseAdManager* BaseAdManager::getInstance() {
    return _sharedInstance;
}

void BaseAdManager::onLaunch() {}

void BaseAdManager::onForeground() {
    // The same flag serves onBackground and tempHideBanner, so returning to the foreground ends
    // either kind of hiding.
    bannerTempHidden = false;
    if (bannerShowing) {
        doShowBanner();
    }
}

void BaseAdManager::onBackground() {
    bannerTempHidden = true;
    doHideBanner();
}

bool BaseAdManager::isEnabled() {
    return true;
}

void BaseAdManager::showInterstitial(int unit) {
    // When the manager is disabled, freqCtrl is not called at all.
    if (!isEnabled() || freqCtrl(unit)) {
        engine::log("[BaseAdManager]: freq ctrl");
        return;
    }
    maple::showAd(unit, getAdUnitName(unit));
}

void BaseAdManager::showRewarded(int unit, const nlohmann::json& params) {
    // The unit and the cleared flags must be in place before showAd, because the callbacks carry
    // no unit and read these members.
    rewardUnit = unit;
    reportRvButtonClick(unit, params);
    rewardEarned = false;
    m_failureAnswered = false;
    // A loaded video normally starts before the layer shows; one still loading gets it at once.
    showLoading(maple::isAdReady(unit) ? kLoadedVideoLoadingDelay : 0.0f);
    // Must follow showLoading, which puts up the layer that carries the timer. Without a current
    // layer no timeout is armed.
    if (LoadingLayer* layer = LoadingLayer::getCurrent()) {
        layer->scheduleOnce(
            [](float) {
                engine::logAt(engine::LogLevel::Warning, "[BaseAdManager]: no answer to a rewarded video in %.0f s",
                              static_cast<double>(kRewardAnswerTimeout));
                // The manager is looked up when the timer fires rather than captured, so a manager
                // destroyed in the meantime is not touched.
                if (BaseAdManager* manager = getInstance()) {
                    manager->onRewardAdFailed();
                }
            },
            kRewardAnswerTimeout, kTimeoutKey);
    }
    // Asked last, so that even an answer arriving during this call finds the layer and the timer
    // to cancel.
    maple::showAd(unit, getAdUnitName(unit));
}

void BaseAdManager::showLoading(float delay) {
    LoadingLayer::show(delay);
}

void BaseAdManager::dismissLoading() {
    LoadingLayer::dismiss();
}

void BaseAdManager::showRewardAdFailed() {
    Toast::show(L_STR("MAPLE_AD_NOT_LOAD"));
}

void BaseAdManager::onRewardAdStarted() {
    // The timer is reached through the current layer, so it is cancelled before the layer is
    // dismissed.
    cancelRewardTimeout();
    dismissLoading();
    lastAdTime = engine::wallclock::now();
}

void BaseAdManager::onRewardAdShowing() {
    cancelRewardTimeout();
}

void BaseAdManager::onRewardAdCompleted() {
    cancelRewardTimeout();
    // Nothing is paid yet; onRewardAdClosed reads this mark.
    rewardEarned = true;
    lastAdTime = engine::wallclock::now();
}

void BaseAdManager::onRewardAdClosed() {
    cancelRewardTimeout();
    dismissLoading();
    // The latest stamp counts: a video started at 1000 and closed at 1030 leaves 1030 for the
    // subclass's freqCtrl.
    lastAdTime = engine::wallclock::now();
    if (rewardEarned) {
        sendReward(rewardUnit);
        notifyRewardReceived();
        rewardEarned = false;
    } else {
        // Closing early tells the listeners of a failure but shows no toast, unlike
        // onRewardAdFailed.
        notifyRewardFailed();
    }
}

void BaseAdManager::onRewardAdFailed() {
    cancelRewardTimeout();
    dismissLoading();
    // The time-out has already answered when the Java side's own failure comes late.
    if (m_failureAnswered) {
        engine::log("[BaseAdManager]: a second failure answer for one video; ignored");
        return;
    }
    // Set before the listeners run: if one of them starts a new video, showRewarded clears the
    // flag, and setting it afterwards would make the new request look already answered.
    m_failureAnswered = true;
    notifyRewardFailed();
    showRewardAdFailed();
}

void BaseAdManager::onInterstitialShowing() {
    lastAdTime = engine::wallclock::now();
    Stats::onEvent("Ad_total_interstitial_show");
    bridge::detail::notifyEach(listeners, [](AdListener* listener) { listener->onInterstitialShowing(); });
}

void BaseAdManager::onInterstitialClosed() {
    lastAdTime = engine::wallclock::now();
    bridge::detail::notifyEach(listeners, [](AdListener* listener) { listener->onInterstitialClosed(); });
}

void BaseAdManager::onOpenAdShowing() {
    bridge::detail::notifyEach(listeners, [](AdListener* listener) { listener->onOpenAdShowing(); });
}

void BaseAdManager::onOpenAdClosed() {
    // For an open ad the time is taken at its close only; onOpenAdShowing leaves lastAdTime alone.
    lastAdTime = engine::wallclock::now();
    bridge::detail::notifyEach(listeners, [](AdListener* listener) { listener->onOpenAdClosed(); });
}

int BaseAdManager::canShowOpenAd() {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    if (!isEnabled() || scene == nullptr) {
        return 4;
    }
    // Tested after the scene and before the dialog: without a running scene the answer is 4 and
    // the mark survives for the next question, while an open dialog does not stop it from being
    // used up.
    if (jumpToStoreToRate) {
        // The return from the store must not bring an open ad.
        jumpToStoreToRate = false;
        return 7;
    }
    if (bridge::detail::hasDialogChild(scene)) {
        return 2;
    }
    return 0;
}

void BaseAdManager::setJumpToStoreToRate() {
    jumpToStoreToRate = true;
}

void BaseAdManager::reportRvButtonShow(int unit, const nlohmann::json& params) {
    reportRvButton("Ad_rewarded_session_show", getAdUnitName(unit), params);
}

void BaseAdManager::doShowBanner() {
    maple::showBanner();
}

void BaseAdManager::doHideBanner() {
    maple::hideBanner();
}

void BaseAdManager::reportRvButtonClick(int unit, const nlohmann::json& params) {
    reportRvButton("Ad_rewarded_video_click", getAdUnitName(unit), params);
}

bool BaseAdManager::isBannerShowing() const {
    return bannerShowing;
}

void BaseAdManager::showBanner() {
    // A disabled manager does not even store the wish, so a later restoreBanner has nothing to
    // show.
    if (!isEnabled()) {
        return;
    }
    bannerShowing = true;
    if (!bannerTempHidden) {
        doShowBanner();
    }
}

void BaseAdManager::hideBanner() {
    // The wish is dropped, so neither restoreBanner nor onForeground brings the banner back;
    // tempHideBanner keeps it.
    bannerShowing = false;
    doHideBanner();
}

void BaseAdManager::tempHideBanner() {
    bannerTempHidden = true;
    doHideBanner();
}

void BaseAdManager::restoreBanner() {
    bannerTempHidden = false;
    if (bannerShowing) {
        doShowBanner();
    }
}

float BaseAdManager::getBannerHeight() {
    return isEnabled() ? maple::getBannerHeight() : 0.0f;
}

bool BaseAdManager::isReady(int unit) const {
    return maple::isAdReady(unit);
}

void BaseAdManager::addAdListener(AdListener* listener) {
    listeners.push_back(listener);
}

void BaseAdManager::removeAdListener(AdListener* listener) {
    bridge::detail::removeFirst(listeners, listener);
}

void BaseAdManager::notifyRewardReceived() {
    // Copied first, so that the remaining listeners still hear this unit if one of them starts
    // another video and changes rewardUnit.
    const int unit = rewardUnit;
    bridge::detail::notifyEach(listeners, [unit](AdListener* listener) { listener->onRewardReceived(unit); });
}

void BaseAdManager::notifyRewardFailed() {
    const int unit = rewardUnit;
    bridge::detail::notifyEach(listeners, [unit](AdListener* listener) { listener->onRewardFailed(unit); });
}

void BaseAdManager::cancelRewardTimeout() {
    // Does nothing when no layer is up, so each rewarded callback may call it freely, also after
    // the timer has fired.
    if (LoadingLayer* layer = LoadingLayer::getCurrent()) {
        layer->unschedule(kTimeoutKey);
    }
}

} // namespace tessera::exp
