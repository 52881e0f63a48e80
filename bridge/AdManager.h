#pragma once

#include "bridge/AdListener.h"

#include <ctime>
#include <string>
#include <vector>

/// The one place where the game asks for ads: frequency caps, the loading layer while a rewarded video
/// loads, the request to the Java ad layer, its answers, the manager's own rewards, the listeners, the
/// banner wish and the ad events. Process-wide, created on first use, never freed; main thread only
/// (the Java side calls the callbacks there).
class AdManager {
public:
    static AdManager* shared();

    /// "Ad_" followed by the unit's placement name; "Ad_" alone for a value that is no placement.
    [[nodiscard]] static std::string getAdUnitName(kAdUnit unit);

    /// The one entry point of the screens: units below 8 are interstitials, the others rewarded videos.
    void show(kAdUnit unit);
    /// Requests an interstitial unless freqCtrl caps it; an unknown unit logs a warning and still goes out.
    void showInterstial(kAdUnit unit);
    /// Requests a rewarded video; puts up the loading layer while the video is not loaded.
    void showRewardAd(kAdUnit unit);
    /// True when an interstitial of the unit must not show now: its remote interval ("enter_ad_interval",
    /// "lvup_ad_interval" or "done_ad_interval", seconds) has not passed since the last ad; a negative
    /// interval switches the group off, 0 or a missing value never caps.
    [[nodiscard]] bool freqCtrl(kAdUnit unit) const;
    [[nodiscard]] bool isReady(kAdUnit unit) const;
    [[nodiscard]] bool isEnabled() const;
    [[nodiscard]] bool isInLoadingScreen() const;

    void addListener(AdListener* listener);
    /// Removes the first registration; an absent listener changes nothing.
    void removeListener(AdListener* listener);

    // The banner wish: showBanner/hideBanner say what the game wants, tempHideBanner/restoreBanner hide it
    // for a while without forgetting it; doShowBanner/doHideBanner ask the Java side directly.
    void showBanner();
    void hideBanner();
    void tempHideBanner();
    void restoreBanner();
    void doShowBanner();
    void doHideBanner();
    /// The game wants the banner on screen.
    [[nodiscard]] bool isBannerShowing() const;
    /// The Java side's banner height in design units.
    [[nodiscard]] float getBannerHeight() const;

    // Answers of the Java ad layer. For one video: Started, Showing, Completed (when earned), Closed; or
    // Failed.
    void onRewardAdStarted();
    void onRewardAdShowing();
    void onRewardAdCompleted();
    /// Pays and tells the listeners when the video completed.
    void onRewardAdClosed();
    /// Also what runs when the Java side never answers a video that put up the loading layer.
    void onRewardAdFailed();
    void onInterstitialShowing();
    void onInterstitialClosed();

    /// The manager's own rewards: 12 a rotate prop, 16 a brick hint, 13 and 14 50 coins, 15 300 coins.
    void sendReward(kAdUnit unit);
    /// Every listener hears the last rewarded unit.
    void notifyListeners();

    // Questions of the Java ad layer.
    /// 0 allowed, 2 a dialog is open, 3 no game finished yet, 4 no running scene.
    [[nodiscard]] int canShowOpenAd() const;
    /// Days since "firstLT", the day of installation being 1; 0 while no first launch is stored.
    [[nodiscard]] int getInstalledDays() const;

    void onForeground();
    void onBackground();
    void onLaunch();
    /// Records that the player left for the store to rate the game; nothing in here reads it.
    void setJumpToStoreToRate();

private:
    AdManager() = default;
    void tellListeners(kAdUnit unit);

    std::time_t lastAdTime = 0;
    kAdUnit rewardUnit = 8;
    bool rewardEarned = false;
    bool bannerShowing = false;
    bool bannerTempHidden = false;
    std::vector<AdListener*> listeners;
    bool m_jumpedToStoreToRate = false;
    /// The failure toast of the last rewarded request is up: one per request.
    bool m_failureShown = false;
};

/// The banner sits at the bottom of the screen on this platform: false.
bool isBannerOnTop();
/// Creates the ad manager if needed, then its banner height in design units.
float getBannerAdHeight();
/// AdManager::shared()->isBannerShowing().
bool isBannerShowing();
