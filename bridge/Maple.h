#pragma once

#include "engine/base/Data.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

/// Social platforms for sharing and sign-in.
using kSocialPlatform = int;
inline constexpr kSocialPlatform kSocialFacebook = 1;
inline constexpr kSocialPlatform kSocialApple = 50;
inline constexpr kSocialPlatform kSocialGoogle = 51;

/// The calls into the app's Java side. Each is synchronous and runs on the main thread; when the Java class
/// or method is missing (or no VM runs) it does nothing and answers the empty value ("", false, 0, 0.0).
namespace maple {

// Device and app facts.
std::string getNetworkStatus();
std::string getPackage();
std::string getModel();
std::string getOsVersion();
std::string getVersion();
std::string getBuild();
std::string getCountry();
std::string getFirebaseAnalyticsID();
std::string getTimeZone();
std::string getChannel();
std::string getAdjustId();
std::string getGoogleAdId();
std::string getThinkingDistinctId();
float getScaledTouchSlop();
int getLongPressTimeOut();
/// Bytes.
int64_t getFreeDiskSpaceInBytes();

// Haptics, links, store, pictures, system settings.
void vibrate();
void vibrateOneShot(long duration, int amplitude);
void performHapticFeedback();
void rateApp();
void rateInApp();
void openLink(const std::string& url);
/// Opens "market://details?id=" followed by getPackage().
void openMarket();
/// The answer arrives later through the picked-image callback.
void pickImage();
void saveImageToGallery(const std::string& a, const std::string& b, const std::string& c);
bool isAppInstalled(const std::string& package);
void openSetting();
void openFbPage(const std::string& pageId, const std::string& pageName);
void openFbGroup(const std::string& a, const std::string& b);
void openInstagram(const std::string& account);
void requestAndroidNotificationPermission();

// Analytics SDKs and attribution; parameter sets travel as compact JSON text.
void onFirebaseEvent(const std::string& name);
void onFirebaseEvent(const std::string& name, const nlohmann::json& params);
void setFirebaseUserProperty(const std::string& name, const std::string& value);
void onThinkingEvent(const std::string& name);
void onThinkingEvent(const std::string& name, const nlohmann::json& params);
void setThinkingUserProperty(const std::string& name, int value);
void setThinkingUserProperty(const std::string& name, double value);
void setThinkingUserProperty(const std::string& name, const std::string& value);
void showThinkingDeviceId();
/// `token` is the event's attribution token, not its name; a null `params` sends "".
void onAdjustEvent(const std::string& token, const nlohmann::json& params);
void showFirebaseInstallationToken();
void showFirebaseRemoteConfigs();

// Sign-in, sharing, notifications.
/// True for Facebook only.
bool isSignInSupported(kSocialPlatform platform);
/// Facebook and Google only; any other platform makes no call and no answer will come.
void signIn(kSocialPlatform platform);
void signOut(kSocialPlatform platform);
void share(kSocialPlatform platform, const std::string& a, const std::string& b, const std::string& c,
           const std::string& d);
/// Shown `delay` seconds from now.
void scheduleNotification(int id, int delay, const std::string& title, const std::string& body, bool flag);
void cancelNotification(int id);
bool isNotificationRejected();

// Remote configuration; an unset value reads as 0 or "".
int getIntConfig(const std::string& key);
std::string getStringConfig(const std::string& key);

// Files.
/// The bytes of one entry of a zip archive; empty when the entry or the method is missing.
engine::Data readZipEntry(const std::string& zipPath, const std::string& entryName);
bool copyAssetToCache(const std::string& a, const std::string& b);

/// Safe-area insets in design units: bottom, left, right, top. The Java side is asked once per process;
/// all zeros when it gave no answer.
std::array<float, 4> getDisplayCutout();

// Ads and consent.
bool isAdReady(int unit);
bool isAdSdkInited();
/// The answers arrive through the ad callbacks.
void showAd(int unit, const std::string& placement);
void showBanner();
void hideBanner();
/// Design units (the Java side's pixels over the view's y scale).
float getBannerHeight();
void setGameLevelForAd(int level);
bool isSubjectToGDPR();
void showGdprDialog(bool flag);
void enableShowGdpr();
void showAdDebugUI();
double getAdLTV();
int getAdTop30Count();

// Features of the other mobile platform, with fixed answers here.
bool isAttRequired();
bool isAdTrackingDenied();
bool isAdTrackingGlobalDenied();
bool shouldRequestAdTrackingAuthorization();
/// Each calls `done` at once when it is set.
void requestAdTrackingAuthorization(const std::function<void()>& done);
void requestAttAuthorization(const std::function<void()>& done);
void requestNotificationAuthorization(const std::function<void()>& done);
void openAppTrackingSettings();
void openGlobalAdTracking();
void requestAdTrackingLater();
void initializeAd();
void setDarkMode(bool dark);
void grantGdprConsent();
void revokeGdprConsent();

} // namespace maple
