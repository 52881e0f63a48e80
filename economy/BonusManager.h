#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <set>
#include <string>

/// Redeems tokens that carry several rewards, leaving the granting to its caller; consumed tokens are kept
/// in "sg_bns" in the writable folder. Main thread; replies arrive there too.
class BonusManager {
public:
    /// (valid, rewards) -> true when the caller granted the rewards and the token is to be spent. An invalid
    /// or spent token gets (false, "").
    using Callback = std::function<bool(bool valid, const nlohmann::json& rewards)>;

    /// The game's manager, created on first use (loading the file); never freed.
    static BonusManager* shared();

    /// A manager of its own on the current writable folder (the game uses shared()); loads the file.
    BonusManager();
    BonusManager(const BonusManager&) = delete;
    BonusManager& operator=(const BonusManager&) = delete;

    /// Adds the tokens of "sg_bns"; a file that does not decode is kept aside as "sg_bns.corrupt" (logged).
    void loadConsumedTokens();
    [[nodiscard]] std::string getDataFile() const;
    /// Writes the set to "sg_bns", atomically.
    void saveConsumedTokens();
    [[nodiscard]] bool isTokenConsumed(const std::string& token) const;
    /// An invalid token or an empty callback sends nothing; a failed request calls nothing.
    void redeemToken(const std::string& token, const Callback& callback);
    /// Keeps the token, then tells the server (the reply is ignored).
    void consumeToken(const std::string& token);

private:
    void onReply(const std::string& token, const std::string& body, const Callback& callback);

    std::set<std::string> m_tokens;
    std::shared_ptr<BonusManager*> m_alive = std::make_shared<BonusManager*>(this);
};
