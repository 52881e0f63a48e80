#pragma once

#include <optional>
#include <string>
#include <string_view>

// The pure pieces of the feedback upload and form, apart from the dialog so that fuzz targets and benchmarks can
// drive them. Replies are read without exceptions: a member of the wrong kind counts as absent.
namespace tessera::detail {

/// The pre-upload result code that means the file service does not hold the file yet.
inline constexpr int kFileNotStored = 41104;

/// "data" -> "token" of a token reply when it is a string; none otherwise.
[[nodiscard]] std::optional<std::string> readUploadToken(const std::string& body);

/// What a pre-upload answer leads to.
struct PreUploadOutcome {
    enum class Next { Stored, Upload, Fail };
    Next next = Next::Fail;
    /// The stored file's address (Stored only; never empty).
    std::string url;
};
/// ok && "ret" != 41104 with an address: stored. No integer "ret", "ret" 41104, or no address: upload. Not ok
/// with another "ret": fail.
[[nodiscard]] PreUploadOutcome readPreUpload(bool ok, const std::string& body);

/// "data" -> "url" of an upload reply when it is a non-empty string; none otherwise.
[[nodiscard]] std::optional<std::string> readUploadUrl(const std::string& body);

/// A 200 reply to the final post counts only when its body is empty or JSON: a page of HTML is a portal or a
/// proxy speaking, not the feedback service.
[[nodiscard]] bool isFeedbackAccepted(const std::string& body);

/// The longest prefix of text of at most maxBytes that does not end inside a UTF-8 sequence.
[[nodiscard]] std::string_view cutUtf8(std::string_view text, size_t maxBytes);

/// 1 to 100 bytes, then the form's address pattern, matched whole.
[[nodiscard]] bool isValidFeedbackEmail(const std::string& email);

} // namespace tessera::detail
