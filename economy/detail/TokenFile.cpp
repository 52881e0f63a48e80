/*
 * Stores a list of text tokens as a MessagePack object with the single member "tokens". Reading
 * and writing both go through the store file helpers, so a read also sees a save that is still
 * waiting.
 */
#include "economy/detail/TokenFile.h"

#include "engine/base/Log.h"

#include "economy/detail/StoreFile.h"

#include <nlohmann/json.hpp>

namespace economy::detail {

std::vector<std::string> readTokenFile(const std::string& path, const char* owner) {
    std::vector<std::string> tokens;
    const std::optional<engine::Data> bytes = readStoreFile(path, owner);
    if (!bytes) {
        return tokens;
    }
    // Exceptions are turned off, so malformed bytes give a discarded value, which is no object and
    // is moved aside below.
    const nlohmann::json file =
        nlohmann::json::from_msgpack(bytes->getBytes(), bytes->getBytes() + bytes->getSize(), true, false);
    const auto list = file.is_object() ? file.find("tokens") : file.end();
    if (!file.is_object() || list == file.end() || !list->is_array()) {
        keepAside(path, owner);
        return tokens;
    }
    for (const nlohmann::json& token : *list) {
        // An element that is not text is skipped alone; the other tokens keep their order.
        if (token.is_string()) {
            tokens.push_back(token.get<std::string>());
        }
    }
    return tokens;
}

void writeTokenFile(const std::string& path, const char* owner, const std::vector<std::string>& tokens) {
    const std::vector<uint8_t> bytes = nlohmann::json::to_msgpack(nlohmann::json{{"tokens", tokens}});
    (void)writeStoreFile(path, bytes.data(), bytes.size(), owner);
}

} // namespace economy::detail
