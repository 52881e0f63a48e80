/*
 * Joins the build-time base addresses and request paths by string-literal concatenation, so a base
 * has to end with a slash. An undefined setting stops the build, and the results are plain
 * assignable strings with static lifetime.
 */
#include "services/feedback/FeedbackUrls.h"

#if !defined(TESSERA_FEEDBACK_URL) || !defined(TESSERA_FILE_SERVICE_URL) || !defined(TESSERA_FEEDBACK_MD5_KEY) ||      \
    !defined(TESSERA_FILE_SERVICE_API_KEY)
#error "the feedback settings come from services/feedback/CMakeLists.txt"
#endif

namespace tessera {

std::string kFeedbackUrl = TESSERA_FEEDBACK_URL "api/v2/feedbackinsert";
std::string kGetTokenUrl = TESSERA_FILE_SERVICE_URL "api/v1/token";
std::string kPreUploadFileUrl = TESSERA_FILE_SERVICE_URL "api/v1/preUpload";
std::string kUploadFileUrl = TESSERA_FILE_SERVICE_URL "api/v1/upload";
std::string kMd5Key = TESSERA_FEEDBACK_MD5_KEY;
std::string kFileServiceApiKey = TESSERA_FILE_SERVICE_API_KEY;

} // namespace tessera
