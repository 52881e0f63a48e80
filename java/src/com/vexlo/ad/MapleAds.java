package com.vexlo.ad;

import com.vexlo.desktop.Desktop;

import java.util.Map;

/**
 * The ad layer on the desktop. Readiness and outcomes are scripted: "adReady": {"11": false} (else
 * "adsReady") scripts a video that is not loaded; "adOutcomes": {"11": "closed_early", "rewarded": "completed",
 * "interstitial": "shown"}; "openAd": true offers the open ad at start (OpenAd).
 * Rewarded outcomes: "completed", "closed_early", "failed", "none"; interstitial: "shown", "none".
 *
 * The contract the library relies on, as the app's ad layer keeps it: for one video, Completed comes before
 * Closed; every rewarded showAd ends in Closed or Failed; every answer reaches the library through
 * AdProvider's natives on the engine's main thread, from the per-frame hand-over (Desktop.runPending), on a
 * later frame than the request (one step per frame). The outcome "none" breaks it on purpose: a request that is
 * never answered, for the library's timeout.
 */
public final class MapleAds {
    private static boolean bannerShown;

    private MapleAds() {}

    public static boolean isAdReady(int unit) {
        Desktop.record("isAdReady", unit);
        Object ready = Desktop.get("adReady");
        if (ready instanceof Map && ((Map<?, ?>) ready).get(Integer.toString(unit)) instanceof Boolean) {
            return (Boolean) ((Map<?, ?>) ready).get(Integer.toString(unit));
        }
        return Desktop.getBool("adsReady");
    }

    public static boolean isAdSdkInited() {
        Desktop.record("isAdSdkInited");
        return Desktop.getBool("adSdkInited");
    }

    public static void showAd(int unit, String placement) {
        Desktop.record("showAd", unit, placement);
        boolean rewarded = unit >= 8;
        Object outcomes = Desktop.get("adOutcomes");
        Object outcome = null;
        if (outcomes instanceof Map) {
            outcome = ((Map<?, ?>) outcomes).get(Integer.toString(unit));
            if (outcome == null) outcome = ((Map<?, ?>) outcomes).get(rewarded ? "rewarded" : "interstitial");
        }
        String kind = outcome instanceof String ? (String) outcome : (rewarded ? "completed" : "shown");
        String[] steps;
        switch (kind) {
            case "completed":
                steps = new String[] {"onRewardAdStarted", "onRewardAdShowing", "onRewardAdCompleted", "onRewardAdClosed"};
                break;
            case "closed_early":
                steps = new String[] {"onRewardAdStarted", "onRewardAdShowing", "onRewardAdClosed"};
                break;
            case "failed":
                steps = new String[] {"onRewardAdFailed"};
                break;
            case "shown":
                steps = new String[] {"onInterstitialShowing", "onInterstitialClosed"};
                break;
            default:
                steps = new String[0];
        }
        for (int i = 0; i < steps.length; i++) {
            final String step = steps[i];
            Desktop.schedule(i + 1, step, () -> AdProvider.deliver(step));
        }
    }

    public static void showBannerAd() {
        Desktop.record("showBannerAd");
        bannerShown = true;
    }

    public static void hideBannerAd() {
        Desktop.record("hideBannerAd");
        bannerShown = false;
    }

    /** Pixels; 0 while no banner is shown. */
    public static int getBannerHeight() {
        Desktop.record("getBannerHeight");
        return bannerShown ? (int) Desktop.getLong("bannerHeight") : 0;
    }

    public static void setGameLevel(int level) { Desktop.record("setGameLevel", level); }

    public static boolean isSubjectToGDPR() {
        Desktop.record("isSubjectToGDPR");
        return Desktop.getBool("subjectToGDPR");
    }

    public static void showGdprDialog(boolean flag) { Desktop.record("showGdprDialog", flag); }
    public static void enableShowGdpr() { Desktop.record("enableShowGdpr"); }
    public static void showAdDebugUI() { Desktop.record("showAdDebugUI"); }

    public static double getAdLTV() {
        Desktop.record("getAdLTV");
        return Desktop.getDouble("adLTV");
    }

    public static int getAdTop30Count() {
        Desktop.record("getAdTop30Count");
        return (int) Desktop.getLong("adTop30Count");
    }

    // ---- natives of the library ----
    public static native boolean isAdEnabled();
    public static native int canShowOpenAd();
    public static native int getInstalledDays();
}
