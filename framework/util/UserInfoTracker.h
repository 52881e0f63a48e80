#pragma once

#include <string>

namespace tessera {

/// Keeps the server's copy of the player's device details current: each hook decides whether the details must
/// go again and then calls uploadUserInfo(). The state lives in the key-value store, which is main-thread state:
/// a hook called on another thread (the Java side's) runs on the main thread a frame later.
class UserInfoTracker {
public:
    static void onReceivedAppleToken(const std::string& token);
    static void onReceivedFirebaseToken(const std::string& token);
    /// The analytics instance id became known: sent unless an upload with one has already succeeded.
    static void OnFirebaseAnalyticsIdFetched();
    /// After a sign-in and a change of language: marks the details changed and uploads them.
    static void onUserInfoChanged();
};

} // namespace tessera
