#include "framework/util/UserInfoUpload.h"

#include "engine/io/KeyValueStore.h"

#include "framework/i18n/Localization.h"
#include "services/net/NetworkUtils.h"

#include "bridge/Maple.h"
#include "social/AccountStore.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tessera {

void uploadUserInfo() {
    auto& store = engine::KeyValueStore::shared();
    const std::string appleToken = store.getStringForKey(kUserInfoAppleTokenKey);
    const std::string firebaseToken = store.getStringForKey(kUserInfoFirebaseTokenKey);
    if ((appleToken.empty() && firebaseToken.empty()) || AccountStore::shared()->getToken().empty()) {
        return;
    }
    const std::string timezone = maple::getTimeZone();
    store.setStringForKey(kUserInfoTimezoneKey, timezone);
    store.flush();
    const std::string firId = maple::getFirebaseAnalyticsID();
    const nlohmann::json body{{"apple_push_token", appleToken},
                              {"firebase_id", maple::getFirebaseAnalyticsID()},
                              {"firebase_push_token", firebaseToken},
                              {"language", getLanguageCode()},
                              {"timezone", timezone}};
    NetworkUtils::POST("user/extInfo", body, [firId](bool ok, const std::string&) {
        if (!ok) {
            return;
        }
        auto& settings = engine::KeyValueStore::shared();
        settings.setBoolForKey(kUserInfoDirtyKey, false);
        if (!firId.empty()) {
            settings.setBoolForKey(kUserInfoFirIdUploadedKey, true);
        }
        settings.flush();
    });
}

} // namespace tessera
