/*
 * Keeps the player's account record in memory and in one MessagePack file, and ties it to the
 * server. Registration yields a guest with a token; a platform sign-in then binds that account,
 * marks its kind, merges the server's data into the local stores and uploads the merged state. The
 * network verbs move themselves to the main thread, while m_mutex guards the record so that its
 * getters can be called elsewhere. Changes follow one pattern: copy with record(), edit, put back
 * with setRecord(), and call saveData() to make them last.
 */
#include "social/AccountStore.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/base/Random.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/WriteBehind.h"

#include "framework/i18n/Localization.h"
#include "framework/util/JsonUtils.h"
#include "framework/util/UserInfoTracker.h"
#include "services/net/NetworkUtils.h"
#include "services/net/UrlImageLoader.h"

#include "analytics/Stats.h"
#include "bridge/Maple.h"
#include "classic/LevelManager.h"
#include "classic/StateManager.h"
#include "economy/CoinManager.h"
#include "economy/DailyTaskManager.h"
#include "economy/SkinManager.h"
#include "economy/detail/StoreFile.h"
#include "shell/LoadingLayer.h"
#include "shell/Restart.h"
#include "shell/Settings.h"
#include "social/LeaderboardManager.h"
#include "social/detail/AccountStoreTesting.h"
#include "tangram/TangramUserData.h"
#include "tetris/TetrisStateManager.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>

#ifndef TESSERA_AVATAR_BASE_URL
#error "TESSERA_AVATAR_BASE_URL comes from social/CMakeLists.txt"
#endif

// Fixed at build time; the default avatar addresses and the image loader's built-in cache both
// start from this same prefix.
std::string kAvatarBaseUrl = TESSERA_AVATAR_BASE_URL;

namespace {

using nlohmann::json;

// Bounds both the list built in the constructor and the random index into it, so the two cannot
// drift apart.
constexpr int kDefaultAvatarCount = 16;

// A finite number (or a boolean) that fits the target range once its fraction is cut off.
template <typename Int> std::optional<Int> readInteger(const json& value) {
    if (value.is_boolean()) {
        return static_cast<Int>(value.get<bool>() ? 1 : 0);
    }
    // Tested before is_number_integer, which is true for unsigned values too: read as int64_t, a
    // value above its maximum would wrap to a negative one. For int32_t 2147483647 passes and
    // 2147483648 is refused.
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<Int>::max())) {
            return std::nullopt;
        }
        return static_cast<Int>(v);
    }
    if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) {
            return std::nullopt;
        }
        return static_cast<Int>(v);
    }
    if (value.is_number_float()) {
        // Cuts towards zero: 12.9 gives 12 and -0.5 gives 0.
        const double v = std::trunc(value.get<double>());
        // The bounds as doubles: -2^31 and 2^31 (or -2^63 and 2^63) are exact.
        const double low = static_cast<double>(std::numeric_limits<Int>::min());
        const double high = -low;
        // `high` is one above the largest value, hence the >=: 2147483647.5 is cut to 2147483647
        // and passes, 2147483648.0 does not. Converting a double outside the range would be
        // undefined behaviour.
        if (!std::isfinite(v) || v < low || v >= high) {
            return std::nullopt;
        }
        return static_cast<Int>(v);
    }
    return std::nullopt;
}

// Leaves `out` untouched when the key is absent or holds something other than a string.
void readString(const json& j, const char* key, std::string& out) {
    if (auto it = j.find(key); it != j.end() && it->is_string()) {
        out = it->get<std::string>();
    }
}

// Takes the list by value, so callbacks that queue new waiters cannot disturb the loop.
void callAll(std::vector<std::function<void(bool)>> callbacks, bool ok) {
    for (const auto& done : callbacks) {
        if (done) {
            done(ok);
        }
    }
}

void callOnce(const std::function<void(bool)>& done, bool ok) {
    if (done) {
        done(ok);
    }
}

// The store's verbs are main-thread work; from elsewhere they run there on the next drain.
bool postedToMainThread(std::function<void()> verb) {
    // False means the caller is on the main thread and goes on with its work. True means the verb
    // was posted and the caller must return at once; the posted call enters the same method again
    // and then gets false.
    if (engine::mainthread::isMainThread()) {
        return false;
    }
    engine::mainthread::post(std::move(verb));
    return true;
}

// Keeps an unreadable record where a player may still recover it; the next save would otherwise replace it.
void keepAside(const std::string& path) {
    engine::keepFileAside(path, "AccountStore: unreadable '" + path + "'");
}

} // namespace

void AccountInfo::clear() {
    *this = AccountInfo{};
}

// The key names must match those in from_json, which reads the saved file as well as server
// replies.
void to_json(json& j, const AccountInfo& info) {
    j = json{{"id", info.id},
             {"token", info.token},
             {"name", info.name},
             {"avatar", info.avatar},
             {"type", static_cast<int>(info.type)},
             {"ts", info.ts}};
}

// Overlays the record and does not reset it: a field that is absent or unusable keeps the value
// `info` came with. A reply holding only a name therefore leaves id, token and avatar alone.
void from_json(const json& j, AccountInfo& info) {
    if (!j.is_object()) {
        return;
    }
    if (auto it = j.find("id"); it != j.end()) {
        info.id = readInteger<int32_t>(*it).value_or(info.id);
    }
    readString(j, "token", info.token);
    readString(j, "name", info.name);
    readString(j, "avatar", info.avatar);
    // The is_number test keeps out booleans, which readInteger would turn into 0 or 1.
    if (auto it = j.find("type"); it != j.end() && it->is_number()) {
        if (auto type = readInteger<int32_t>(*it)) {
            // An account kind the game does not know names no sign-in: keep the default.
            if (*type >= static_cast<int>(AccountType::Guest) && *type <= static_cast<int>(AccountType::Google)) {
                info.type = static_cast<AccountType>(*type);
            } else {
                engine::logAt(engine::LogLevel::Warning, "AccountStore: stored account kind %d is unknown; kept %d",
                              *type, static_cast<int>(info.type));
            }
        }
    }
    if (auto it = j.find("ts"); it != j.end() && it->is_number()) {
        info.ts = readInteger<int64_t>(*it).value_or(info.ts);
    }
}

std::string getAccountFile() {
    return engine::FileUtils::shared().getWritablePath() + "guid";
}

// Created on first use and never deleted, so late callbacks at exit do not meet a destroyed store.
AccountStore* AccountStore::shared() {
    static AccountStore* store = new AccountStore();
    return store;
}

AccountStore::AccountStore() {
    // The list has to be filled before loadData runs, because that may already pick an avatar from
    // it.
    for (int i = 1; i <= kDefaultAvatarCount; ++i) {
        defaultAvatars.push_back(kAvatarBaseUrl + "img_portrait_" + std::to_string(i) + ".png");
    }
    tessera::UrlImageLoader::getInstance()->setBuiltinCache(kAvatarBaseUrl, "res/avatar/");
    loadData();
}

// Returns a copy and releases the lock with it. The mutex is not recursive, so no method may call
// this or a getter while holding it.
AccountInfo AccountStore::record() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return account;
}

void AccountStore::setRecord(const AccountInfo& info) {
    std::lock_guard<std::mutex> lock(m_mutex);
    account = info;
}

int AccountStore::getAccountId() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return account.id;
}

std::string AccountStore::getToken() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return account.token;
}

// Looks at the kind alone: a registered guest has a token and is still a guest.
bool AccountStore::isGuest() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return account.type == AccountType::Guest;
}

bool AccountStore::hasName() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return !account.name.empty();
}

std::string AccountStore::getName() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return account.name;
}

std::string AccountStore::getAvatar() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return account.avatar;
}

// Changes the record in memory only; the choice reaches the file with the next saveData.
void AccountStore::chooseDefaultAvatarIfNone() {
    AccountInfo info = record();
    if (info.avatar.empty() && !defaultAvatars.empty()) {
        // Index 0 is img_portrait_1 and index 15 is img_portrait_16.
        info.avatar = defaultAvatars[static_cast<size_t>(engine::randomInt(0, kDefaultAvatarCount - 1))];
        setRecord(info);
    }
}

void AccountStore::loadData() {
    const std::string path = getAccountFile();
    // A folder or an empty file in the record's place is kept aside at once: no save could replace a folder.
    const std::optional<engine::Data> read = economy::detail::readStoreFile(path, "AccountStore");
    // No usable record is the normal state before the first save: the defaults stay and only an
    // avatar is chosen.
    if (!read) {
        chooseDefaultAvatarIfNone();
        return;
    }
    const engine::Data& bytes = *read;
    // The last argument turns exceptions off, so damaged bytes come back as a discarded value; the
    // one before it refuses trailing bytes.
    const json value = json::from_msgpack(bytes.getBytes(), bytes.getBytes() + bytes.getSize(), true, false);
    if (value.is_discarded()) {
        engine::logAt(engine::LogLevel::Error, "failed to parse account file");
        // Only noted here; the file stays in place until saveData is about to replace it.
        m_keepFileAside = true;
        return;
    }
    // Starts from the current record, so fields missing in the file keep their defaults.
    AccountInfo info = record();
    from_json(value, info);
    setRecord(info);
    chooseDefaultAvatarIfNone();
}

void AccountStore::saveData() {
    const std::string path = getAccountFile();
    // Must come before the write, which would replace the unreadable file. The flag is then
    // cleared, so later saves do not move good records away.
    if (m_keepFileAside) {
        keepAside(path);
        m_keepFileAside = false;
    }
    const std::vector<uint8_t> bytes = json::to_msgpack(json(record()));
    // A failed write is only logged: the record in memory stays valid for this run, and the next
    // save tries again.
    if (!engine::writeFileAtomically(path, bytes.data(), bytes.size())) {
        engine::logAt(engine::LogLevel::Error, "Invalid account file");
    }
}

void AccountStore::signInAnonymously(const std::function<void(bool)>& done) {
    if (postedToMainThread([this, done] { signInAnonymously(done); })) {
        return;
    }
    // A stored token means registration is already done, so success is reported at once without a
    // request.
    if (!getToken().empty()) {
        callOnce(done, true);
        return;
    }
    // Queued before the check below, so calls made while a request is running share its result:
    // three calls in a row send one request and get three answers.
    m_registrationWaiters.push_back(done);
    if (m_registering) {
        return;
    }
    m_registering = true;
    const json body{{"package_name", maple::getPackage()}, {"country", maple::getCountry()},
                    {"timezone", maple::getTimeZone()},    {"os", maple::getOsVersion()},
                    {"model", maple::getModel()},          {"adid", maple::getAdjustId()}};
    tessera::NetworkUtils::POST("user/register", body, [this](bool ok, const std::string& reply) {
        if (!ok) {
            finishRegistration(false);
            return;
        }
        // Parsed quietly: the reply carries the token.
        const json value = json::parse(reply, nullptr, false);
        // A reply that does not parse is discarded and so not an object; the first test below then
        // stops the evaluation before `token` is used.
        const auto token = value.is_object() ? value.find("token") : value.end();
        if (!value.is_object() || token == value.end() || !token->is_string() || token->get<std::string>().empty()) {
            engine::logAt(engine::LogLevel::Error, "Invalid network data");
            finishRegistration(false);
            return;
        }
        // Filled from an empty record, so nothing of an earlier identity survives a new
        // registration.
        AccountInfo info;
        from_json(value, info);
        setRecord(info);
        chooseDefaultAvatarIfNone();
        // Saved before the waiters run, so what they start next already finds the token in the
        // record and the file.
        saveData();
        tessera::UserInfoTracker::onUserInfoChanged();
        finishRegistration(true);
    });
}

void AccountStore::finishRegistration(bool ok) {
    // Lowered before the callbacks: a waiter that tries again must send a new request, not queue
    // behind one that has ended.
    m_registering = false;
    // Moved out first: a waiter may start another registration.
    callAll(std::exchange(m_registrationWaiters, {}), ok);
}

void AccountStore::signInFaceBook() {
    if (postedToMainThread([this] { signInFaceBook(); })) {
        return;
    }
    // The layer stays up after this method returns. Failed registration removes it here; otherwise
    // onSignInFailed or the end of the sync after binding does.
    LoadingLayer::show();
    signInAnonymously([](bool ok) {
        if (ok) {
            maple::signIn(kSocialFacebook);
        } else {
            LoadingLayer::dismiss();
        }
    });
}

void AccountStore::signInApple() {
    if (postedToMainThread([this] { signInApple(); })) {
        return;
    }
    onSignInFailed();
}

void AccountStore::signInGoogle() {
    if (postedToMainThread([this] { signInGoogle(); })) {
        return;
    }
    LoadingLayer::show();
    signInAnonymously([](bool ok) {
        if (ok) {
            maple::signIn(kSocialGoogle);
        } else {
            LoadingLayer::dismiss();
        }
    });
}

// `successEvent` is kept as a bare pointer until the reply arrives, so it must point to text that
// lives that long, such as a string literal. Null sends no event.
void AccountStore::bind(AccountType type, const char* path, const json& body, const char* successEvent) {
    tessera::NetworkUtils::POST(path, body, [this, type, successEvent](bool ok, const std::string& reply) {
        if (!ok) {
            onSignInFailed();
            return;
        }
        if (handleSignInRsp(type, reply) && successEvent != nullptr) {
            Stats::onEvent(successEvent);
        }
    });
}

void AccountStore::onFacebookRsp(const std::string& uid, const std::string& accessToken, const std::string& name,
                                 const std::string& avatarUrl) {
    // The lambda captures copies of the strings, because the references would be gone by the time
    // the main thread runs it.
    if (postedToMainThread([=, this] { onFacebookRsp(uid, accessToken, name, avatarUrl); })) {
        return;
    }
    // Without both values no request is sent, and the attempt ends like any failed sign-in.
    if (uid.empty() || accessToken.empty()) {
        onSignInFailed();
        return;
    }
    bind(AccountType::Facebook, "user/bindFacebook",
         json{{"uid", uid}, {"name", name}, {"avatar", avatarUrl}, {"accessToken", accessToken}}, "Sign_in_fb_success");
}

void AccountStore::onAppleAuthRsp(const std::string& uid, const std::string& identityToken,
                                  const std::string& authorizationCode, const std::string& fullName) {
    if (postedToMainThread([=, this] { onAppleAuthRsp(uid, identityToken, authorizationCode, fullName); })) {
        return;
    }
    bind(AccountType::Apple, "user/bindApple",
         json{{"uid", uid},
              {"fullName", fullName},
              {"identityToken", identityToken},
              {"authorizationCode", authorizationCode}},
         "Sign_in_apple_success");
}

void AccountStore::onGoogleRsp(const std::string& first, const std::string& idToken, const std::string& third,
                               const std::string& fourth) {
    if (postedToMainThread([=, this] { onGoogleRsp(first, idToken, third, fourth); })) {
        return;
    }
    // The idToken is the one argument that is used; the other three are not sent.
    if (idToken.empty()) {
        onSignInFailed();
        return;
    }
    bind(AccountType::Google, "user/bindGoogle", json{{"idToken", idToken}}, nullptr);
}

// True means the new kind is stored and saved, not that the sync has finished: that ends later in
// its callback.
bool AccountStore::handleSignInRsp(AccountType type, const std::string& reply) {
    if (json::parse(reply, nullptr, false).is_discarded()) {
        engine::logAt(engine::LogLevel::Error, "handleSignInRsp Got wrong rsp from server");
        onSignInFailed();
        return false;
    }
    AccountInfo info = record();
    // The kind must be set before syncDataFromServer, which refuses guests and would otherwise end
    // without a download.
    info.type = type;
    info.ts = static_cast<int64_t>(engine::wallclock::now());
    setRecord(info);
    saveData();
    syncDataFromServer([this](bool ok) {
        // Done whatever the sync returned: the sign-in itself stands, so the layer goes and
        // listeners are told. Only the upload depends on a complete merge.
        LoadingLayer::dismiss();
        notifyChanged();
        if (ok) {
            uploadDataToServer([](bool) {});
        }
    });
    return true;
}

// The common end of failed sign-ins: it removes the loading layer and tells listeners, so a screen
// waiting for the result can refresh.
void AccountStore::onSignInFailed() {
    LoadingLayer::dismiss();
    Stats::onEvent("Sign_in_error");
    notifyChanged();
}

void AccountStore::notifyChanged() {
    // A copy: a listener may remove itself.
    const std::vector<AccountListener*> copy = listeners;
    for (AccountListener* listener : copy) {
        listener->onAccountChanged();
    }
}

// An empty string means "leave this field as it is". With both empty nothing is sent and `done`
// gets true straight away.
void AccountStore::updateAccount(const std::string& avatar, const std::string& name,
                                 const std::function<void(bool)>& done) {
    if (postedToMainThread([=, this] { updateAccount(avatar, name, done); })) {
        return;
    }
    json body = json::object();
    if (!avatar.empty()) {
        body["avatar"] = avatar;
    }
    if (!name.empty()) {
        body["name"] = name;
    }
    if (body.empty()) {
        callOnce(done, true);
        return;
    }
    tessera::NetworkUtils::POST("user/update", body, [this, done](bool ok, const std::string& reply) {
        if (ok) {
            // Parsed quietly: the user record may carry the token.
            const json value = json::parse(reply, nullptr, false);
            if (value.is_discarded()) {
                // Nothing was confirmed: the caller keeps the player's input.
                engine::logAt(engine::LogLevel::Error, "Invalid network data");
                ok = false;
            } else if (value.is_object() && value.contains("user")) {
                AccountInfo info = record();
                // Laid over the current record, so a reply without a token keeps the one in use.
                from_json(value["user"], info);
                setRecord(info);
            }
            saveData();
        }
        callOnce(done, ok);
    });
}

void AccountStore::syncDataFromServer(const std::function<void(bool)>& done) {
    if (postedToMainThread([this, done] { syncDataFromServer(done); })) {
        return;
    }
    // Guests have no download; reporting false also keeps callers that upload after a successful
    // sync from doing so.
    if (isGuest()) {
        callOnce(done, false);
        return;
    }
    tessera::NetworkUtils::GET("accountData", [done](bool ok, const std::string& reply) {
        if (!ok) {
            callOnce(done, false);
            return;
        }
        const json value = tessera::parseJson(reply);
        // An absent or null member is skipped (our upload sends null before the first game); a present member
        // that cannot be used ends the merge, and the download counts as failed so that no upload follows.
        auto member = [&](const char* key) -> const json* {
            const json& data = value["data"];
            auto it = data.find(key);
            return it == data.end() || it->is_null() ? nullptr : &*it;
        };
        // Must hold before `member` is called: operator[] on a const value needs the key to exist.
        // Each later step tests `merged` again, so the first unusable part ends the merge; parts
        // merged before it stay.
        bool merged = value.is_object() && value.contains("data") && value["data"].is_object();
        if (merged) {
            if (const json* records = member("record")) {
                merged = StateManager::shared()->updateDataRecords(*records);
            }
        }
        if (merged) {
            if (const json* level = member("level")) {
                merged = level->is_object();
                if (merged) {
                    LevelManager::shared()->updateData(*level);
                }
            }
        }
        if (merged) {
            // Runs after the level step, and also when the reply had no level, so the skins are
            // checked against the values just merged.
            SkinManager::shared()->checkNewSkins();
            if (const json* tangram = member("tangram")) {
                merged = tangram->is_object();
                if (merged) {
                    TangramUserData::shared()->updateData(*tangram);
                }
            }
        }
        if (!merged) {
            engine::logAt(engine::LogLevel::Error, "syncDataFromServer bad rsp from server");
        }
        callOnce(done, merged);
    });
}

// Sends a full snapshot of the three stores, not a difference. Callers therefore sync first, so
// that progress from the server is part of what goes up.
void AccountStore::uploadDataToServer(const std::function<void(bool)>& done) {
    if (postedToMainThread([this, done] { uploadDataToServer(done); })) {
        return;
    }
    if (isGuest()) {
        callOnce(done, false);
        return;
    }
    const json body{{"data",
                     {{"record", StateManager::shared()->getSavedDataByJson()},
                      {"level", LevelManager::shared()->getSavedDataByJson()},
                      {"tangram", TangramUserData::shared()->getSavedDataByJson()}}}};
    tessera::NetworkUtils::POST("accountData/force", body, [done](bool ok, const std::string&) { callOnce(done, ok); });
}

void AccountStore::signOut() {
    if (postedToMainThread([this] { signOut(); })) {
        return;
    }
    // Read before the record is reset below, since the kind decides which platform session to
    // close. Kinds without a case here have none to close.
    switch (record().type) {
    case AccountType::Facebook:
        maple::signOut(kSocialFacebook);
        break;
    case AccountType::Google:
        maple::signOut(kSocialGoogle);
        break;
    default:
        break;
    }
    setRecord(AccountInfo{});
    saveData();
    clearData();
}

// Empties the game's stores but not the account record, which signOut resets and saves beforehand.
void AccountStore::clearData() {
    // Settings first: the level store rereads its values from them.
    Settings::clearAllData();
    LevelManager::shared()->clearData();
    CoinManager::shared()->clearData();
    SkinManager::shared()->clearData();
    StateManager::shared()->clearData();
    DailyTaskManager::shared()->clearData();
    TangramUserData::shared()->clearData();
    LeaderboardManager::shared()->clearData();
    TetrisStateManager::shared()->clearData();
    // The language setting went with the settings.
    tessera::reloadStrings();
    // The game restarts from the splash next: every store must read as deleted even after a kill.
    (void)engine::WriteBehind::flushAll();
}

void AccountStore::onTokenRefused(const std::string& sentToken) {
    const AccountInfo info = record();
    // Only a refusal of the token still in use counts. If token A is refused after B was stored,
    // nothing happens; of two requests refused with the same token, the second finds it already
    // gone.
    if (sentToken.empty() || sentToken != info.token) {
        return;
    }
    if (info.type != AccountType::Guest) {
        signOut();
        restartFromSplash();
        return;
    }
    // A guest keeps its progress: only the session is renewed.
    AccountInfo dropped = info;
    // Cleared because signInAnonymously reports success without a request while a token is stored.
    dropped.token.clear();
    dropped.id = 0;
    setRecord(dropped);
    saveData();
    // std::exchange returns the old value, so the first refusal registers again and later ones do
    // not, which prevents an endless loop of refusals. The token then stays empty until something
    // else calls signInAnonymously.
    if (!std::exchange(m_reregisteredAfterRefusal, true)) {
        signInAnonymously([](bool) {});
    }
}

// The pointer is not owned: a listener must remove itself before it is destroyed. One added twice
// is called twice and needs two removals.
void AccountStore::addListener(AccountListener* listener) {
    listeners.push_back(listener);
}

// Erases the first match only; an unknown listener is ignored.
void AccountStore::removeListener(AccountListener* listener) {
    if (auto it = std::find(listeners.begin(), listeners.end(), listener); it != listeners.end()) {
        listeners.erase(it);
    }
}

// Replaces the record in memory without writing the file.
void setAccountRecordForTesting(const AccountInfo& info) {
    AccountStore::shared()->setRecord(info);
}
