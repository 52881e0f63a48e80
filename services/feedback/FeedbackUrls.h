#pragma once

#include <string>

// Where feedback goes, and the keys the two services expect. Build settings (services/feedback/CMakeLists.txt),
// assignable before first use so that tests point them at loopback servers. Never log the keys.
//
// The two signatures made from them (MD5 of the time and kMd5Key; MD5 of the analytics id, the API key and the
// package) authenticate nothing: anyone holding the app holds the keys. They are kept because the services
// accept exactly this form.
namespace tessera {

/// The feedback service: ".../api/v2/feedbackinsert".
extern std::string kFeedbackUrl;
/// The file service: ".../api/v1/token", ".../api/v1/preUpload", ".../api/v1/upload".
extern std::string kGetTokenUrl;
extern std::string kPreUploadFileUrl;
extern std::string kUploadFileUrl;
/// 16 characters shared with the feedback service.
extern std::string kMd5Key;
/// The file service's API key: 16 hex digits.
extern std::string kFileServiceApiKey;

} // namespace tessera
