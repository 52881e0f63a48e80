#include "services/feedback/detail/FeedbackReplies.h"

#include <nlohmann/json.hpp>

#include <regex>

namespace tessera::detail {

namespace {

/// reply[outer][inner] when reply and reply[outer] are objects; null otherwise.
nlohmann::json member(const nlohmann::json& reply, const char* outer, const char* inner) {
    if (!reply.is_object()) {
        return nullptr;
    }
    const auto data = reply.find(outer);
    if (data == reply.end() || !data->is_object()) {
        return nullptr;
    }
    const auto found = data->find(inner);
    return found == data->end() ? nlohmann::json() : *found;
}

std::optional<std::string> nonEmptyString(const nlohmann::json& value) {
    if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return value.get<std::string>();
}

} // namespace

std::optional<std::string> readUploadToken(const std::string& body) {
    const nlohmann::json token = member(nlohmann::json::parse(body, nullptr, false), "data", "token");
    if (!token.is_string()) {
        return std::nullopt;
    }
    return token.get<std::string>();
}

PreUploadOutcome readPreUpload(bool ok, const std::string& body) {
    const nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
    std::optional<int64_t> ret;
    if (reply.is_object()) {
        if (const auto found = reply.find("ret"); found != reply.end() && found->is_number_integer()) {
            ret = found->get<int64_t>();
        }
    }
    if (!ret || *ret == kFileNotStored) {
        return {PreUploadOutcome::Next::Upload, {}};
    }
    if (!ok) {
        return {PreUploadOutcome::Next::Fail, {}};
    }
    // Stored without an address is no use to the message: send the file instead.
    if (std::optional<std::string> url = nonEmptyString(member(reply, "data", "url"))) {
        return {PreUploadOutcome::Next::Stored, std::move(*url)};
    }
    return {PreUploadOutcome::Next::Upload, {}};
}

std::optional<std::string> readUploadUrl(const std::string& body) {
    return nonEmptyString(member(nlohmann::json::parse(body, nullptr, false), "data", "url"));
}

bool isFeedbackAccepted(const std::string& body) {
    return body.empty() || !nlohmann::json::parse(body, nullptr, false).is_discarded();
}

std::string_view cutUtf8(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    size_t end = maxBytes;
    // Back over continuation bytes: the byte at `end` must start a character for the cut to fall between two.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0u) == 0x80u) {
        --end;
    }
    return text.substr(0, end);
}

bool isValidFeedbackEmail(const std::string& email) {
    if (email.empty() || email.size() > 100) {
        return false;
    }
    // The pattern as the feedback service has always checked it, "(:?" included.
    static const std::regex pattern(
        R"(^[\w!#$%&'*+/=?^_`{|}~-]+(:?\.[\w!#$%&'*+/=?^_`{|}~-]+)*@(?:[\w](?:[\w-]*[\w])?\.)+[\w](?:[\w-]*[\w])?)",
        std::regex::ECMAScript);
    return std::regex_match(email, pattern);
}

} // namespace tessera::detail
