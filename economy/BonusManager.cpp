/*
 * Asks the server what a reward token is worth and lets the caller's callback decide whether it is
 * spent. A redemption checks the token locally, sends a GET and reads the reply in onReply(); a
 * callback that returns true leads on to consumeToken(). Spent tokens live in a set that is loaded
 * at construction and written out whole after each one is added.
 */
#include "economy/BonusManager.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include "framework/util/JsonUtils.h"
#include "services/net/NetworkUtils.h"

#include "economy/RedeemStore.h"
#include "economy/detail/TokenFile.h"

#include <vector>

namespace {

constexpr const char* kOwner = "BonusManager";

} // namespace

BonusManager* BonusManager::shared() {
    static BonusManager* manager = new BonusManager();
    return manager;
}

BonusManager::BonusManager() {
    loadConsumedTokens();
}

void BonusManager::loadConsumedTokens() {
    for (std::string& token : economy::detail::readTokenFile(getDataFile(), kOwner)) {
        m_tokens.insert(std::move(token));
    }
}

std::string BonusManager::getDataFile() const {
    return engine::FileUtils::shared().getWritablePath() + "sg_bns";
}

void BonusManager::saveConsumedTokens() {
    economy::detail::writeTokenFile(getDataFile(), kOwner, std::vector<std::string>(m_tokens.begin(), m_tokens.end()));
}

bool BonusManager::isTokenConsumed(const std::string& token) const {
    return m_tokens.count(token) != 0;
}

void BonusManager::redeemToken(const std::string& token, const Callback& callback) {
    if (token.empty()) {
        return;
    }
    // Comes before the request because the token becomes part of its path. The log gives the
    // length, not the token.
    if (!RedeemStore::isValidToken(token)) {
        engine::logAt(engine::LogLevel::Warning, "BonusManager: not a reward token (%zu characters)", token.size());
        return;
    }
    // No one to decide: nothing is asked and nothing spent.
    if (!callback) {
        return;
    }
    // A spent token is answered from the set without a request, so the callback runs before this
    // method returns.
    if (isTokenConsumed(token)) {
        (void)callback(false, "");
        return;
    }
    // The reply can come after the manager is gone. The request holds m_alive weakly, so lock()
    // then gives null and the reply is ignored.
    std::weak_ptr<BonusManager*> alive = m_alive;
    tessera::NetworkUtils::GET("bonus/consume/" + token + "/multiple",
                               [alive, token, callback](bool ok, const std::string& body) {
                                   const std::shared_ptr<BonusManager*> manager = alive.lock();
                                   if (manager && ok) {
                                       (*manager)->onReply(token, body, callback);
                                   }
                               });
}

void BonusManager::onReply(const std::string& token, const std::string& body, const Callback& callback) {
    const nlohmann::json rsp = tessera::parseJson(body);
    // A reply of the wrong shape is dropped; one that is not JSON at all reads as null and declines.
    if (!rsp.is_null() && !rsp.is_object()) {
        return;
    }
    const auto payload = rsp.is_object() ? rsp.find("payload") : rsp.end();
    if (payload != rsp.end() && !payload->is_object() && !payload->is_null()) {
        return;
    }
    if (payload != rsp.end() && payload->is_object()) {
        const auto status = payload->find("status");
        // The type check must precede get, which throws on a string. Status 0 accepts; 1, 0.0 or a
        // missing status declines.
        if (status != payload->end() && status->is_number_integer() && status->get<int64_t>() == 0) {
            const auto rewards = payload->find("rewards");
            // Without rewards the callback gets a null JSON value. If it returns false, the token
            // stays unspent and can be redeemed again.
            if (callback(true, rewards != payload->end() ? *rewards : nlohmann::json())) {
                consumeToken(token);
            }
            return;
        }
    }
    (void)callback(false, "");
}

void BonusManager::consumeToken(const std::string& token) {
    m_tokens.insert(token);
    saveConsumedTokens();
    tessera::NetworkUtils::POST("bonus/consume/" + token, std::string(), [](bool, const std::string&) {});
}
