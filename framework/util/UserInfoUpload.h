#pragma once

namespace tessera {

// The settings that the upload and the user-info tracker share (engine key-value store).
inline constexpr const char* kUserInfoAppleTokenKey = "userInfoAppDeviceToken";
inline constexpr const char* kUserInfoFirebaseTokenKey = "userInfoFirebasePushToken";
/// Bool, true when absent: the server's copy is out of date.
inline constexpr const char* kUserInfoDirtyKey = "userInfoDirty";
/// Bool: an upload with a non-empty analytics id has succeeded.
inline constexpr const char* kUserInfoFirIdUploadedKey = "userInfofirIdUploaded";
/// The time zone put into the last request.
inline constexpr const char* kUserInfoTimezoneKey = "userInfoTimezone";

/// Posts the device details (push tokens, analytics id, time zone, language) to "user/extInfo" when a push
/// token is stored and the account has a session token; otherwise does nothing. The outcome lands in the
/// settings: a success clears "userInfoDirty". Main thread.
void uploadUserInfo();

} // namespace tessera
