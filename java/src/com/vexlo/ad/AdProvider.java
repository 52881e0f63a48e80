package com.vexlo.ad;

/** The ad networks' answers, handed to the library on the engine thread. */
public final class AdProvider {
    private AdProvider() {}

    static void deliver(String step) {
        switch (step) {
            case "onRewardAdStarted": onRewardAdStarted(); break;
            case "onRewardAdShowing": onRewardAdShowing(); break;
            case "onRewardAdCompleted": onRewardAdCompleted(); break;
            case "onRewardAdClosed": onRewardAdClosed(); break;
            case "onRewardAdFailed": onRewardAdFailed(); break;
            case "onInterstitialShowing": onInterstitialShowing(); break;
            case "onInterstitialClosed": onInterstitialClosed(); break;
            default: throw new IllegalArgumentException("unknown ad step " + step);
        }
    }

    public static native boolean isRewardAd(int unit);
    public static native void onRewardAdStarted();
    public static native void onRewardAdShowing();
    public static native void onRewardAdCompleted();
    public static native void onRewardAdClosed();
    public static native void onRewardAdFailed();
    public static native void onInterstitialShowing();
    public static native void onInterstitialClosed();
}
