/*
 * Turns a reward token into a gift: redeemToken() rejects malformed and already used tokens, asks
 * the server by GET and passes a successful body to onReply(). That checks the reply field by
 * field, shows the gift popup and only then calls consumeToken(), which records the token on the
 * device and reports it by POST. m_tokens holds the tokens of the file in memory and is what
 * isTokenConsumed() consults. Each way out of onReply() before consumeToken() leaves the token
 * unspent.
 */
#include "economy/RedeemStore.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include "framework/scene/NodeTemplates.h"
#include "framework/util/JsonUtils.h"
#include "services/net/NetworkUtils.h"

#include "economy/CoinManager.h"
#include "economy/detail/TokenFile.h"
#include "shell/ConfirmDialog.h"
#include "shell/GiftPopup.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

namespace {

constexpr const char* kOwner = "RedeemStore";
constexpr size_t kMaxTokenLength = 64;

std::string filePath() {
    return engine::FileUtils::shared().getWritablePath() + "redeem";
}

bool isTokenChar(char c) {
    // Plain ASCII ranges, so the answer does not depend on the locale. Characters such as '/',
    // '?', '%' and '.' fail, which keeps a token within one segment of the request path.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

/// A reward count: an integer of 1 to 2147483647, nothing else.
std::optional<int32_t> readCount(const nlohmann::json& content) {
    const auto count = content.find("count");
    if (count == content.end()) {
        return std::nullopt;
    }
    // The JSON library stores parsed non-negative integers as unsigned and also counts them as
    // integers, so this test comes first. 3000000000 is read in 64 bits and refused instead of
    // wrapping in int32_t; 5.0 and "5" match neither branch.
    if (count->is_number_unsigned()) {
        const auto n = count->get<uint64_t>();
        if (n >= 1 && n <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
            return static_cast<int32_t>(n);
        }
    } else if (count->is_number_integer()) {
        const auto n = count->get<int64_t>();
        if (n >= 1 && n <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(n);
        }
    }
    return std::nullopt;
}

void showMessage(const char* key) {
    if (tessera::show<ConfirmDialog>(std::string(key)) == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "RedeemStore: no scene for \"%s\"", key);
    }
}

} // namespace

RedeemStore* RedeemStore::shared() {
    static RedeemStore* store = new RedeemStore();
    return store;
}

bool RedeemStore::isValidToken(const std::string& token) {
    return !token.empty() && token.size() <= kMaxTokenLength && std::all_of(token.begin(), token.end(), isTokenChar);
}

RedeemStore::RedeemStore() {
    loadConsumedTokens();
}

void RedeemStore::loadConsumedTokens() {
    for (std::string& token : economy::detail::readTokenFile(filePath(), kOwner)) {
        m_tokens.insert(std::move(token));
    }
}

bool RedeemStore::isTokenConsumed(const std::string& token) {
    // While the set is empty the file is read again before the answer.
    if (m_tokens.empty()) {
        loadConsumedTokens();
    }
    return m_tokens.count(token) != 0;
}

void RedeemStore::redeemToken(const std::string& token) {
    if (token.empty()) {
        return;
    }
    // The token goes into the request path.
    if (!isValidToken(token)) {
        engine::logAt(engine::LogLevel::Warning, "RedeemStore: not a reward token (%zu characters)", token.size());
        return;
    }
    if (isTokenConsumed(token)) {
        showMessage("You have already claimed the reward.");
        return;
    }
    std::weak_ptr<RedeemStore*> alive = m_alive;
    tessera::NetworkUtils::GET("bonus/consume/" + token, [alive, token](bool ok, const std::string& body) {
        // lock() gives null once the store and its m_alive are destroyed, so the raw pointer
        // inside is read only while the store lives.
        const std::shared_ptr<RedeemStore*> store = alive.lock();
        if (store && ok) {
            (*store)->onReply(token, body);
        }
    });
}

void RedeemStore::onReply(const std::string& token, const std::string& body) {
    const nlohmann::json rsp = tessera::parseJson(body);
    const auto failed = [&body] { engine::logAt(engine::LogLevel::Warning, "failed to parse rsp: %s", body.c_str()); };
    // A reply that is neither null nor an object is only logged; null goes on and ends in the
    // expired message below.
    if (!rsp.is_null() && !rsp.is_object()) {
        failed();
        return;
    }
    const auto status = rsp.is_object() ? rsp.find("status") : rsp.end();
    // Only the integer 0 passes; a missing status or the string "0" counts as expired.
    if (status == rsp.end() || !status->is_number_integer() || status->get<int64_t>() != 0) {
        showMessage("The reward is expired.");
        return;
    }
    const auto content = rsp.find("content");
    if (content == rsp.end() || !content->is_object()) {
        failed();
        return;
    }
    const std::optional<int32_t> count = readCount(*content);
    if (!count) {
        failed();
        return;
    }
    const auto type = content->find("type");
    const std::string kind = type != content->end() && type->is_string() ? type->get<std::string>() : std::string();
    std::vector<RewardItem> rewards;
    if (kind == "COIN") {
        rewards.push_back({kCoins, *count, -1});
    } else if (kind == "ROTATE") {
        rewards.push_back({kRotate, *count, -1});
    } else {
        // A type that is missing, not a string or unknown ends here, with the token unspent.
        showMessage("Please upgrade to the latest version.");
        return;
    }
    // Spent only once the player can claim it; with no popup the link can be opened again.
    if (tessera::show<GiftPopup>(rewards) == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "RedeemStore: no scene for the gift; the token stays unspent");
        return;
    }
    consumeToken(token);
}

void RedeemStore::consumeToken(const std::string& token) {
    // Saved before the request, so the device refuses the token from now on even if the POST
    // fails.
    saveConsumedToken(token);
    tessera::NetworkUtils::POST("bonus/consume/" + token, std::string(), [](bool /*ok*/, const std::string& body) {
        engine::log("consume rsp: %s", body.c_str());
    });
}

void RedeemStore::saveConsumedToken(const std::string& token) {
    m_tokens.insert(token);
    economy::detail::writeTokenFile(filePath(), kOwner, std::vector<std::string>(m_tokens.begin(), m_tokens.end()));
}
