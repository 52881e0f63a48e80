package com.vexlo.ad;

import com.vexlo.desktop.Desktop;

/** The app-open ad. Script "openAd": true shows one at start when the library allows it. */
public final class OpenAd {
    private OpenAd() {}

    public static void showIfScripted() {
        if (!Desktop.getBool("openAd")) return;
        if (MapleAds.canShowOpenAd() != 0) return;
        Desktop.record("openAdShown");
        onOpenAdShowing();
        Desktop.schedule(1, "onOpenAdClosed", OpenAd::onOpenAdClosed);
    }

    public static native void onOpenAdShowing();
    public static native void onOpenAdClosed();
}
