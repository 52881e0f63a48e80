// Random bytes as the bodies of the file service's replies (token, pre-upload, upload) and of the feedback
// service's answer: each is read without throwing, and a stored picture always has an address.
#include "services/feedback/detail/FeedbackReplies.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "feedback_reply_fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    (void)tessera::detail::readUploadToken(body);
    for (bool ok : {true, false}) {
        const tessera::detail::PreUploadOutcome outcome = tessera::detail::readPreUpload(ok, body);
        if (outcome.next == tessera::detail::PreUploadOutcome::Next::Stored && (outcome.url.empty() || !ok)) {
            fail("stored a picture without an address or from a failed reply");
        }
    }
    if (const std::optional<std::string> url = tessera::detail::readUploadUrl(body); url && url->empty()) {
        fail("an upload answer gave an empty address");
    }
    (void)tessera::detail::isFeedbackAccepted(body);
    const std::string_view cut = tessera::detail::cutUtf8(body, size / 2);
    if (cut.size() > size / 2 || (cut.size() < body.size() && cut.size() > 0 &&
                                  (static_cast<unsigned char>(body[cut.size()]) & 0xC0u) == 0x80u)) {
        fail("the cut ends inside a character");
    }
    return 0;
}
