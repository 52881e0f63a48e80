#pragma once

#include <memory>
#include <string>
#include <unordered_set>

/// Redeems the one-time reward tokens that arrive through links: asks the server what a token is worth,
/// offers the gift and marks the token used, on the device ("redeem" in the writable folder) and on the
/// server. Main thread; replies arrive there too.
class RedeemStore {
public:
    /// The game's store, created on first use (loading the file); never freed.
    static RedeemStore* shared();

    /// True for what may go into a request path: 1 to 64 characters of [A-Za-z0-9_-].
    [[nodiscard]] static bool isValidToken(const std::string& token);

    /// A store of its own on the current writable folder (the game uses shared()); loads the file.
    RedeemStore();
    RedeemStore(const RedeemStore&) = delete;
    RedeemStore& operator=(const RedeemStore&) = delete;

    /// Adds the tokens of "redeem"; a file that does not decode is kept aside as "redeem.corrupt" (logged).
    void loadConsumedTokens();
    [[nodiscard]] bool isTokenConsumed(const std::string& token);
    /// The server's answer becomes a gift popup (the token spent once the popup is up), or a message. An
    /// invalid token is logged and sends nothing; a failed request shows nothing and spends nothing.
    void redeemToken(const std::string& token);
    /// Keeps the token, then tells the server (the reply is only logged; no retry).
    void consumeToken(const std::string& token);
    /// Adds the token and writes the whole set to "redeem", atomically.
    void saveConsumedToken(const std::string& token);

private:
    void onReply(const std::string& token, const std::string& body);

    std::unordered_set<std::string> m_tokens;
    // Replies to a store that is gone do nothing.
    std::shared_ptr<RedeemStore*> m_alive = std::make_shared<RedeemStore*>(this);
};
