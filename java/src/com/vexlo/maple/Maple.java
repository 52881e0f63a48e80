package com.vexlo.maple;

import com.vexlo.desktop.Desktop;
import com.vexlo.desktop.Json;

import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.List;
import java.util.Map;
import java.util.zip.ZipEntry;
import java.util.zip.ZipFile;

/**
 * The app side of the bridge on the desktop. Device facts and remote configuration come from the desktop
 * configuration; links, store pages, sharing, haptics and notifications are only recorded; sign-in and
 * picture answers are scripted and arrive on a later frame through the natives below.
 */
public final class Maple {
    private Maple() {}

    private static String fact(String name) {
        Desktop.record(name);
        return Desktop.getString("facts." + name);
    }

    // ---- device and app facts ----
    public static String getNetworkStatus() { return fact("getNetworkStatus"); }
    public static String getPackage() { return fact("getPackage"); }
    public static String getModel() { return fact("getModel"); }
    public static String getOsVersion() { return fact("getOsVersion"); }
    public static String getVersion() { return fact("getVersion"); }
    public static String getBuild() { return fact("getBuild"); }
    public static String getCountry() { return fact("getCountry"); }
    public static String getFirebaseAnalyticsID() { return fact("getFirebaseAnalyticsID"); }
    public static String getTimeZone() { return fact("getTimeZone"); }
    public static String getChannel() { return fact("getChannel"); }
    public static String getAdjustId() { return fact("getAdjustId"); }
    public static String getGoogleAdId() { return fact("getGoogleAdId"); }
    public static String getThinkingDistinctId() { return fact("getThinkingDistinctId"); }

    public static float getScaledTouchSlop() {
        Desktop.record("getScaledTouchSlop");
        return (float) Desktop.getDouble("scaledTouchSlop");
    }

    public static int getLongPressTimeOut() {
        Desktop.record("getLongPressTimeOut");
        return (int) Desktop.getLong("longPressTimeOut");
    }

    public static long getFreeDiskSpaceInBytes() {
        Desktop.record("getFreeDiskSpaceInBytes");
        return Desktop.getLong("freeDiskSpaceInBytes");
    }

    // ---- haptics, links, store, pictures, settings ----
    public static void vibrate() { Desktop.record("vibrate"); }
    public static void vibrateOneShot(long duration, int amplitude) { Desktop.record("vibrateOneShot", duration, amplitude); }
    public static void performHapticFeedback() { Desktop.record("performHapticFeedback"); }
    public static void rateApp() { Desktop.record("rateApp"); }
    public static void rateInApp() { Desktop.record("rateInApp"); }
    public static void openLink(String url) { Desktop.record("openLink", url); }
    public static void openSetting() { Desktop.record("openSetting"); }
    public static void openFbPage(String pageId, String pageName) { Desktop.record("openFbPage", pageId, pageName); }
    public static void openFbGroup(String a, String b) { Desktop.record("openFbGroup", a, b); }
    public static void openInstagram(String account) { Desktop.record("openInstagram", account); }
    public static void requestNotificationPermission() { Desktop.record("requestNotificationPermission"); }

    public static boolean isAppInstalled(String pkg) {
        Desktop.record("isAppInstalled", pkg);
        Object apps = Desktop.get("installedApps");
        return apps instanceof List && ((List<?>) apps).contains(pkg);
    }

    /** Script "pickImage": {"path": file, "status": 0} copies the file into the cache; {"status": 2} refuses. */
    public static void pickImage() {
        Desktop.record("pickImage");
        Object script = Desktop.get("pickImage");
        if (!(script instanceof Map)) return; // the picker was closed without a choice
        Map<?, ?> pick = (Map<?, ?>) script;
        Object status = pick.get("status");
        int code = status instanceof Number ? ((Number) status).intValue() : 0;
        Object source = pick.get("path");
        String picked = "";
        if (code == 0 && source instanceof String) {
            try {
                Path from = Desktop.resourcePath((String) source);
                Path to = Desktop.cacheDir().resolve("picked_" + System.nanoTime() + "_" + from.getFileName());
                Files.copy(from, to, StandardCopyOption.REPLACE_EXISTING);
                picked = to.toString();
            } catch (IOException e) {
                System.err.println("maple: pickImage could not copy " + source + ": " + e.getMessage());
                code = 2;
            }
        }
        final String path = picked;
        final int result = code;
        Desktop.schedule(1, "onImagePicked", () -> onImagePicked(path, result));
    }

    public static void saveImageToGallery(String a, String b, String c) {
        Desktop.record("saveImageToGallery", a, b, c);
        final int code = (int) Desktop.getLong("saveImageStatus");
        Desktop.schedule(1, "onImageSaved", () -> onImageSaved(code));
    }

    // ---- analytics SDKs and attribution ----
    public static void onFirebaseEvent(String name) { Desktop.record("onFirebaseEvent", name); }
    public static void onFirebaseEvent(String name, String params) { Desktop.record("onFirebaseEvent", name, params); }
    public static void setFirebaseUserProperty(String name, String value) { Desktop.record("setFirebaseUserProperty", name, value); }
    public static void onThinkingEvent(String name) { Desktop.record("onThinkingEvent", name); }
    public static void onThinkingEvent(String name, String params) { Desktop.record("onThinkingEvent", name, params); }
    public static void setThinkingUserProperty(String name, int value) { Desktop.record("setThinkingUserProperty", name, value); }
    public static void setThinkingUserProperty(String name, double value) { Desktop.record("setThinkingUserProperty", name, value); }
    public static void setThinkingUserProperty(String name, String value) { Desktop.record("setThinkingUserProperty", name, value); }
    public static void showThinkingDeviceId() { Desktop.record("showThinkingDeviceId"); }
    public static void onAdjustEvent(String token, String params) { Desktop.record("onAdjustEvent", token, params); }
    public static void showFirebaseInstallationToken() { Desktop.record("showFirebaseInstallationToken"); }
    public static void showFirebaseRemoteConfigs() { Desktop.record("showFirebaseRemoteConfigs"); }

    // ---- sign-in, sharing, notifications ----
    /** Script "signIn": {"facebook": {"uid", "token", "name", "avatar"}}; a missing or null entry cancels. */
    public static void signInFacebook() {
        Desktop.record("signInFacebook");
        final String[] r = signInReply("facebook");
        Desktop.schedule(1, "onFacebookSignInRsp", () -> onFacebookSignInRsp(r[0], r[1], r[2], r[3]));
    }

    public static void signInGoogle() {
        Desktop.record("signInGoogle");
        final String[] r = signInReply("google");
        Desktop.schedule(1, "onGoogleSignInRsp", () -> onGoogleSignInRsp(r[0], r[1], r[2], r[3]));
    }

    private static String[] signInReply(String platform) {
        String[] reply = {"", "", "", ""};
        Object script = Desktop.get("signIn." + platform);
        if (script instanceof Map) {
            String[] keys = {"uid", "token", "name", "avatar"};
            for (int i = 0; i < keys.length; i++) {
                Object v = ((Map<?, ?>) script).get(keys[i]);
                if (v instanceof String) reply[i] = (String) v;
            }
        }
        return reply;
    }

    public static void signOutFacebook() { Desktop.record("signOutFacebook"); }
    public static void signOutGoogle() { Desktop.record("signOutGoogle"); }
    public static void share(int platform, String a, String b, String c, String d) { Desktop.record("share", platform, a, b, c, d); }

    public static void scheduleNotification(int id, int delay, String title, String body, boolean flag) {
        Desktop.record("scheduleNotification", id, delay, title, body, flag);
    }

    public static void cancelNotification(int id) { Desktop.record("cancelNotification", id); }

    // ---- remote configuration ----
    public static int getIntConfig(String key) {
        Desktop.record("getIntConfig", key);
        Object v = Desktop.get("intConfig");
        Object value = v instanceof Map ? ((Map<?, ?>) v).get(key) : null;
        return value instanceof Number ? ((Number) value).intValue() : 0;
    }

    public static String getStringConfig(String key) {
        Desktop.record("getStringConfig", key);
        Object v = Desktop.get("stringConfig");
        Object value = v instanceof Map ? ((Map<?, ?>) v).get(key) : null;
        return value instanceof String ? (String) value : "";
    }

    // ---- files ----
    /** One entry of a zip under the resource root ("assets/" maps to it); null when either is missing. */
    public static byte[] readZipEntry(String zipPath, String entryName) {
        Desktop.record("readZipEntry", zipPath, entryName);
        try (ZipFile zip = new ZipFile(Desktop.resourcePath(zipPath).toFile())) {
            ZipEntry entry = zip.getEntry(entryName);
            if (entry == null) return null;
            try (InputStream in = zip.getInputStream(entry)) {
                return in.readAllBytes();
            }
        } catch (IOException e) {
            return null;
        }
    }

    public static boolean copyAssetToCache(String a, String b) {
        Desktop.record("copyAssetToCache", a, b);
        try {
            Path to = Desktop.cacheDir().resolve(b);
            Files.copy(Desktop.resourcePath(a), to, StandardCopyOption.REPLACE_EXISTING);
            return true;
        } catch (IOException | RuntimeException e) {
            return false;
        }
    }

    /** Script "installReferrer": an object that is handed to the library once, unless it was reported. */
    public static void reportInstallReferrerIfScripted() {
        Object referrer = Desktop.get("installReferrer");
        if (!(referrer instanceof Map)) return;
        Desktop.record("isInstallReferrerReported");
        if (isInstallReferrerReported()) return;
        Desktop.record("reportInstallReferrer");
        reportInstallReferrer(Json.write(referrer));
    }

    /** Script "thinkingUserProperties": true. */
    public static void initThinkingUserPropertiesIfScripted() {
        if (!Desktop.getBool("thinkingUserProperties")) return;
        Desktop.record("initThinkingUserProperties");
        initThinkingUserProperties();
    }

    /** Script "pushToken": the token the messaging service hands out (not recorded: it is a credential). */
    public static void trackFirebaseTokenIfScripted() {
        String token = Desktop.getString("pushToken");
        if (token.isEmpty()) return;
        Desktop.record("trackFirebaseToken");
        trackFirebaseToken(token);
    }

    /** Script "analyticsId": true once the analytics SDK has its id. */
    public static void trackFirebaseAnalyticsIdIfScripted() {
        if (!Desktop.getBool("analyticsId")) return;
        Desktop.record("trackFirebaseAnalyticsId");
        trackFirebaseAnalyticsId();
    }

    // ---- natives of the library ----
    public static native boolean isMusicOn();
    public static native String getUserToken();
    public static native int getUserId();
    public static native void trackFirebaseToken(String pushToken);
    public static native void trackFirebaseAnalyticsId();
    public static native String getAdjustEventToken(String eventName);
    public static native void openUrl(String url);
    public static native void onFacebookSignInRsp(String uid, String accessToken, String name, String avatar);
    public static native void onGoogleSignInRsp(String uid, String idToken, String name, String avatar);
    public static native void onImagePicked(String path, int code);
    public static native void onImageSaved(int code);
    public static native void initThinkingUserProperties();
    public static native void reportMTEvent(String name);
    public static native void reportMTEventWithParams(String name, String params);
    public static native boolean shouldReportFacebook();
    public static native String getPrivacyUrl();
    public static native boolean shouldReportAdRevenueWithinNDays(String key, int days);
    public static native boolean isInstallReferrerReported();
    public static native void reportInstallReferrer(String referrerJson);
}
