#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

/// How the account is bound; stored as its integer.
enum class AccountType : int { Guest = 0, Facebook = 1, Apple = 2, Google = 3 };

/// The account record, as in "guid" and in the server's replies.
struct AccountInfo {
    int32_t id = 0;
    /// The session token: a secret, never logged.
    std::string token;
    std::string name;
    /// A URL or a packaged image name; empty when none was chosen.
    std::string avatar;
    AccountType type = AccountType::Guest;
    /// Seconds since the epoch of the last bind; 0 otherwise.
    int64_t ts = 0;

    void clear();
};

/// All six keys.
void to_json(nlohmann::json& j, const AccountInfo& info);
/// Every key optional: a missing key or one of the wrong kind leaves its field as it was ("id" accepts numbers
/// and booleans, fractions cut; out of the 32-bit range or not finite leaves it).
void from_json(const nlohmann::json& j, AccountInfo& info);

/// Writable path + "guid".
std::string getAccountFile();

/// Base URL of the default avatars, "https://<avatar host>/common/": a build setting
/// (TESSERA_AVATAR_BASE_URL), assignable before the account store is first used (tests point it at a loopback
/// server).
extern std::string kAvatarBaseUrl;

/// Told when the sign-in state changed (a bind completed or failed). Not owned by the store.
class AccountListener {
public:
    virtual void onAccountChanged() = 0;

protected:
    ~AccountListener() = default;
};

/// The player's account with the game's server and its cloud save. Process-wide, created on first use (loading
/// "guid"), never freed. Main thread, except getToken(); a verb called elsewhere posts itself to the main thread.
class AccountStore {
public:
    static AccountStore* shared();

    [[nodiscard]] int getAccountId() const;
    /// A copy, taken under the store's lock: any thread.
    [[nodiscard]] std::string getToken() const;
    [[nodiscard]] bool isGuest() const;
    [[nodiscard]] bool hasName() const;
    /// A copy of the record: a registration reply replaces the one the store holds.
    [[nodiscard]] AccountInfo getAccount() const { return record(); }
    /// The player's name; empty when none was chosen.
    [[nodiscard]] std::string getName() const;
    /// The avatar string of the record (a URL or a packaged picture name); empty when none.
    [[nodiscard]] std::string getAvatar() const;

    /// Makes sure there is a registered account. One registration at a time: calls made while one is under way
    /// wait for it and hear its result in call order.
    void signInAnonymously(const std::function<void(bool)>& done);
    void signInFaceBook();
    /// The Java side cannot sign in with Apple here: fails at once.
    void signInApple();
    void signInGoogle();

    void onFacebookRsp(const std::string& uid, const std::string& accessToken, const std::string& name,
                       const std::string& avatarUrl);
    void onAppleAuthRsp(const std::string& uid, const std::string& identityToken, const std::string& authorizationCode,
                        const std::string& fullName);
    /// Only the second string, the id token, is read.
    void onGoogleRsp(const std::string& first, const std::string& idToken, const std::string& third,
                     const std::string& fourth);
    /// Completes a successful bind request; false (and the sign-in failed) when the reply is not JSON.
    bool handleSignInRsp(AccountType type, const std::string& reply);
    void onSignInFailed();
    void notifyChanged();

    /// Sends the non-empty ones of avatar and name; the record changes only through the reply's "user".
    void updateAccount(const std::string& avatar, const std::string& name, const std::function<void(bool)>& done);
    /// Bound accounts only: downloads and merges classic records, level and tangram progress. True only when the
    /// whole reply was usable; members merged before a bad one stay merged.
    void syncDataFromServer(const std::function<void(bool)>& done);
    /// Bound accounts only: uploads the stores' saved forms.
    void uploadDataToServer(const std::function<void(bool)>& done);

    /// Signs out on the Java side, blanks and saves the record, then wipes all local progress (clearData).
    void signOut();
    void clearData();
    /// A request that carried `sentToken` was refused (403). Ignored unless that is still the current token:
    /// a guest drops it and registers again (at most once per run), a bound account signs out and the game
    /// restarts.
    void onTokenRefused(const std::string& sentToken);

    void loadData();
    void saveData();

    /// Appends without a duplicate check.
    void addListener(AccountListener* listener);
    /// Removes the first occurrence.
    void removeListener(AccountListener* listener);

    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

private:
    AccountStore();
    ~AccountStore() = default;

    [[nodiscard]] AccountInfo record() const;
    void setRecord(const AccountInfo& info);
    void chooseDefaultAvatarIfNone();
    void finishRegistration(bool ok);
    void bind(AccountType type, const char* path, const nlohmann::json& body, const char* successEvent);
    friend void setAccountRecordForTesting(const AccountInfo& info);

    // Guards `account` (its token is read by workers); everything else is main-thread only.
    mutable std::mutex m_mutex;
    AccountInfo account;

public:
    /// The 16 default avatar URLs, number 1 first.
    std::vector<std::string> defaultAvatars;

private:
    std::vector<AccountListener*> listeners;
    std::vector<std::function<void(bool)>> m_registrationWaiters;
    bool m_registering = false;
    bool m_reregisteredAfterRefusal = false;
    /// "guid" did not decode: it is renamed aside before the next save overwrites it.
    bool m_keepFileAside = false;
};
