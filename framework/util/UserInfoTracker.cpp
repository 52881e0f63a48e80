#include "framework/util/UserInfoTracker.h"

#include "engine/base/MainThread.h"
#include "engine/io/KeyValueStore.h"

#include "framework/util/UserInfoUpload.h"

#include "bridge/Maple.h"

#include <functional>

namespace tessera {

namespace {

/// False after posting `hook` to the main thread when called elsewhere.
bool onMainThread(std::function<void()> hook) {
    if (engine::mainthread::isMainThread()) {
        return true;
    }
    engine::mainthread::post(std::move(hook));
    return false;
}

void markDirtyAndUpload() {
    auto& store = engine::KeyValueStore::shared();
    store.setBoolForKey(kUserInfoDirtyKey, true);
    store.flush();
    uploadUserInfo();
}

void receivedToken(const char* key, const std::string& token) {
    if (!onMainThread([key, token] { receivedToken(key, token); })) {
        return;
    }
    auto& store = engine::KeyValueStore::shared();
    if (token == store.getStringForKey(key) && !store.getBoolForKey(kUserInfoDirtyKey, true) &&
        store.getStringForKey(kUserInfoTimezoneKey) == maple::getTimeZone()) {
        return;
    }
    store.setStringForKey(key, token);
    markDirtyAndUpload();
}

} // namespace

void UserInfoTracker::onReceivedAppleToken(const std::string& token) {
    receivedToken(kUserInfoAppleTokenKey, token);
}

void UserInfoTracker::onReceivedFirebaseToken(const std::string& token) {
    receivedToken(kUserInfoFirebaseTokenKey, token);
}

void UserInfoTracker::OnFirebaseAnalyticsIdFetched() {
    if (!onMainThread([] { OnFirebaseAnalyticsIdFetched(); })) {
        return;
    }
    if (engine::KeyValueStore::shared().getBoolForKey(kUserInfoFirIdUploadedKey, false)) {
        return;
    }
    markDirtyAndUpload();
}

void UserInfoTracker::onUserInfoChanged() {
    if (!onMainThread([] { onUserInfoChanged(); })) {
        return;
    }
    markDirtyAndUpload();
}

} // namespace tessera
