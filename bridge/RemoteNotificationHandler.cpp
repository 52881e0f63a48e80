/*
 * Acts on a link that opened the app: it either redeems a reward token or shows the update prompt.
 * Links in the game's own scheme name the action in the host, other links in the first path
 * segment. Tokens pass a format check before they reach the store.
 */
#include "bridge/RemoteNotificationHandler.h"

#include "engine/base/Log.h"

#include "framework/scene/NodeTemplates.h"
#include "services/net/Url.h"

#include "economy/RedeemStore.h"
#include "shell/DialogPushNotification.h"

#include <vector>

namespace {

constexpr const char* kOwnScheme = "stesseraplindor";
void redeem(const std::string& token) {
    if (!RedeemStore::isValidToken(token)) {
        // Logs the length only, which keeps the token out of the log.
        engine::logAt(engine::LogLevel::Warning, "RemoteNotificationHandler: not a reward token (%zu characters)",
                      token.size());
        return;
    }
    RedeemStore::shared()->redeemToken(token);
}

// A leading "/" gives an empty first part; nothing follows a trailing "/".
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < path.size()) {
        const size_t slash = path.find('/', start);
        if (slash == std::string::npos) {
            parts.push_back(path.substr(start));
            break;
        }
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

} // namespace

// True only for the openMarket link, even when no prompt could be shown; a redeemed token still
// answers false.
bool RemoteNotificationHandler::handleIntent(const std::string& url) {
    std::string scheme;
    std::string host;
    std::string path;
    try {
        const Url parsed(url);
        scheme = parsed.scheme();
        host = parsed.host();
        path = parsed.path();
    } catch (const Url::parse_error& error) {
        engine::logAt(engine::LogLevel::Warning, "RemoteNotificationHandler: not a URL (%s)", error.what());
        return false;
    }

    if (scheme == kOwnScheme) {
        // The path must hold a slash and at least one character: "/abc" gives the token "abc".
        if (host == "b" && path.size() >= 2)
            redeem(path.substr(1));
        return false;
    }
    const std::vector<std::string> parts = splitPath(path);
    if (parts.size() == 2 && parts[1] == "openMarket") {
        if (tessera::show<DialogPushNotification>(0.0f) == nullptr) {
            engine::log("RemoteNotificationHandler: no scene for the update prompt");
        }
        return true;
    }
    // "/b/abc" splits into "", "b" and "abc"; further segments are ignored.
    if (parts.size() >= 3 && parts[1] == "b")
        redeem(parts[2]);
    return false;
}
