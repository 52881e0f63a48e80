#pragma once

#include <nlohmann/json_fwd.hpp>

#include <ctime>
#include <string>
#include <vector>

namespace tessera::exp {

/// Hears the flows of BaseAdManager. Registered with addAdListener, not owned; it must remove itself before
/// it goes away, never from inside a notification.
class AdListener {
public:
    virtual void onRewardReceived(int unit) = 0;
    virtual void onRewardFailed(int unit) = 0;
    virtual void onInterstitialShowing() = 0;
    virtual void onInterstitialClosed() = 0;
    virtual void onOpenAdShowing() = 0;
    virtual void onOpenAdClosed() = 0;

protected:
    AdListener() = default;
    AdListener(const AdListener&) = default;
    AdListener& operator=(const AdListener&) = default;
    ~AdListener() = default;
};

/// The framework's reusable ad manager: a game subclasses it to name its placements, pay its rewards and cap
/// its interstitials; the base runs the banner wish, the rewarded and interstitial flows, the loading layer,
/// the open-ad permission, the listeners and the rewarded-button events. The last object built is the
/// instance (getInstance); nothing creates one by itself. Main thread only (the Java side answers there).
///
/// A rewarded video that the Java side never answers would leave the loading layer up for good: the
/// framework's loading layer that showRewarded puts up runs onRewardAdFailed after kRewardAnswerTimeout
/// seconds of the frame clock, unless an answer came first. A subclass that shows another layer in
/// showLoading goes without that timeout.
class BaseAdManager {
public:
    static constexpr float kRewardAnswerTimeout = 20.0f;

    /// Null before a subclass object is built and after it is gone.
    [[nodiscard]] static BaseAdManager* getInstance();

    virtual void onLaunch();
    /// Shows the banner again when it is wanted.
    virtual void onForeground();
    /// Hides the banner until onForeground, keeping the wish.
    virtual void onBackground();
    [[nodiscard]] virtual bool isEnabled();
    /// Logs "[BaseAdManager]: freq ctrl" and stops when disabled or capped.
    virtual void showInterstitial(int unit);
    /// Reports the click with params, then asks for the video behind the loading layer (shown at once for a
    /// video that is not loaded, after 1.5 s for one that is).
    virtual void showRewarded(int unit, const nlohmann::json& params);
    [[nodiscard]] virtual const std::string& getAdUnitName(int unit) = 0;
    virtual void sendReward(int unit) = 0;
    [[nodiscard]] virtual bool freqCtrl(int unit) = 0;
    virtual void showLoading(float delay);
    virtual void dismissLoading();
    virtual void showRewardAdFailed();
    virtual void onRewardAdStarted();
    virtual void onRewardAdShowing();
    virtual void onRewardAdCompleted();
    /// Pays and tells onRewardReceived when the video completed, else tells onRewardFailed.
    virtual void onRewardAdClosed();
    virtual void onRewardAdFailed();
    virtual void onInterstitialShowing();
    virtual void onInterstitialClosed();
    virtual void onOpenAdShowing();
    virtual void onOpenAdClosed();
    /// 0 allowed, 2 a dialog is open, 4 disabled or no running scene, 7 once after setJumpToStoreToRate.
    [[nodiscard]] virtual int canShowOpenAd();
    virtual void setJumpToStoreToRate();
    /// "Ad_rewarded_session_show" with a copy of params (an object) whose "placement" is the unit's name.
    virtual void reportRvButtonShow(int unit, const nlohmann::json& params);
    virtual void doShowBanner();
    virtual void doHideBanner();
    /// "Ad_rewarded_video_click" with a copy of params (an object) whose "placement" is the unit's name.
    virtual void reportRvButtonClick(int unit, const nlohmann::json& params);

    [[nodiscard]] bool isBannerShowing() const;
    void showBanner();
    void hideBanner();
    void tempHideBanner();
    void restoreBanner();
    /// Design units; 0 when disabled.
    [[nodiscard]] float getBannerHeight();
    [[nodiscard]] bool isReady(int unit) const;
    void addAdListener(AdListener* listener);
    /// Removes the first registration; an absent listener changes nothing.
    void removeAdListener(AdListener* listener);
    void notifyRewardReceived();
    void notifyRewardFailed();

protected:
    /// Becomes the instance.
    BaseAdManager();
    BaseAdManager(const BaseAdManager&) = delete;
    BaseAdManager& operator=(const BaseAdManager&) = delete;
    /// Gives up the instance when it is this one.
    ~BaseAdManager();

    /// Wall-clock seconds of the last ad on screen, for the subclass's freqCtrl.
    std::time_t lastAdTime;
    int rewardUnit;
    bool rewardEarned;
    bool bannerShowing;
    bool bannerTempHidden;
    bool jumpToStoreToRate;
    std::vector<AdListener*> listeners;

    static BaseAdManager* _sharedInstance;

private:
    void cancelRewardTimeout();

    /// The last rewarded request has had its failure (toast and listeners): one per request.
    bool m_failureAnswered = false;
};

} // namespace tessera::exp
