/*
 * Keeps the player's item counts, piggy bank and daily gift time in one JSON object and stores it
 * on disk. The object is packed as MessagePack, enciphered with XXTEA and written to a file;
 * loading reverses this and fills in missing defaults. add() and use() change a count, save, and
 * then tell the listeners, with a statistics event for coins. The single instance loads when first
 * asked for, so a different key must be set before that.
 */
#include "economy/CoinManager.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include "services/crypto/Xxtea.h"

#include "analytics/Stats.h"
#include "economy/detail/StoreFile.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <memory>

#ifndef TESSERA_COIN_STORE_KEY
#error "TESSERA_COIN_STORE_KEY must come from the build (economy/CMakeLists.txt)"
#endif

namespace {

constexpr const char* kPiggyBankKey = "piggyBank";
constexpr const char* kDailyGiftTimeKey = "subCoinT";
constexpr const char* kFileName = "data";
constexpr const char* kOwner = "CoinManager";

std::string& storeKey() {
    static std::string key = TESSERA_COIN_STORE_KEY;
    return key;
}

// Returned by reference so that shared() can fill the pointer and resetForTesting() can clear it,
// while setStoreKey() can look without creating a manager.
CoinManager*& instance() {
    static CoinManager* manager = nullptr;
    return manager;
}

const char* itemKey(VirtualItemType item) {
    const auto index = static_cast<size_t>(item);
    return item >= 0 && index < kVirtualItemKeys.size() ? kVirtualItemKeys[index] : nullptr;
}

// The XXTEA functions return memory from malloc, which must go back through free and not delete.
struct FreeDeleter {
    void operator()(uint8_t* p) const { std::free(p); }
};
using MallocBytes = std::unique_ptr<uint8_t, FreeDeleter>;

} // namespace

static_assert(sizeof(RewardItem) == 12, "three 32-bit fields");

CoinManager* CoinManager::shared() {
    CoinManager*& manager = instance();
    if (manager == nullptr) {
        manager = new CoinManager();
    }
    return manager;
}

bool CoinManager::setStoreKey(const std::string& key) {
    if (instance() != nullptr) {
        engine::logAt(engine::LogLevel::Error, "CoinManager::setStoreKey: the store is already open; set the key "
                                               "before the first CoinManager::shared()");
        return false;
    }
    // XXTEA takes a 128-bit key. A key of another length is refused and the current one stays in
    // place.
    if (key.size() != 16) {
        engine::logAt(engine::LogLevel::Error, "CoinManager::setStoreKey: the key must be 16 bytes, got %zu",
                      key.size());
        return false;
    }
    storeKey() = key;
    return true;
}

void CoinManager::resetForTesting() {
    // The next shared() loads from disk again; pointers from earlier calls are no longer valid.
    delete instance();
    instance() = nullptr;
}

CoinManager::CoinManager() : m_data(nlohmann::json::object()) {
    loadData();
}

std::string CoinManager::getDataPath() const {
    return engine::FileUtils::shared().getWritablePath() + kFileName;
}

void CoinManager::loadData() {
    m_data = nlohmann::json::object();
    const std::string path = getDataPath();
    if (std::optional<engine::Data> bytes = economy::detail::readStoreFile(path, kOwner); bytes && !bytes->isNull()) {
        const std::string& key = storeKey();
        uint32_t plainLen = 0;
        MallocBytes plain(xxtea_decrypt(bytes->getBytes(), static_cast<uint32_t>(bytes->getSize()),
                                        reinterpret_cast<const uint8_t*>(key.data()), static_cast<uint32_t>(key.size()),
                                        &plainLen));
        // Starts as discarded, so a failed decryption and bytes that are not MessagePack both end
        // in the branch that sets the file aside. The flags true and false below demand that the
        // whole input is used and turn parse errors into a discarded value instead of an
        // exception.
        nlohmann::json doc = nlohmann::json::value_t::discarded;
        if (plain) {
            doc = nlohmann::json::from_msgpack(plain.get(), plain.get() + plainLen, true, false);
        }
        if (doc.is_object()) {
            m_data = std::move(doc);
        } else {
            // A torn or foreign file must not cost the player their coins at the next save.
            engine::log("invalid data");
            economy::detail::keepAside(path, kOwner);
        }
    }
    // Also covers a missing or rejected file, where the object is still empty. Defaults reach the
    // disk only with the next save.
    applyDefaults();
}

void CoinManager::applyDefaults() {
    if (!m_data.contains(kPiggyBankKey)) {
        m_data[kPiggyBankKey] = 0;
    }
    const std::pair<const char*, int> kDefaults[] = {
        {"coins", 50}, {"reward_key", 0}, {"rotate", 2}, {"brick_hint", 0}};
    for (const auto& [key, value] : kDefaults) {
        // Tests presence, not the value: a player who has spent down to 0 coins is not given 50
        // again.
        if (!m_data.contains(key)) {
            m_data[key] = value;
        }
    }
}

void CoinManager::saveData() {
    const std::vector<uint8_t> packed = nlohmann::json::to_msgpack(m_data);
    const std::string& key = storeKey();
    uint32_t sealedLen = 0;
    MallocBytes sealed(xxtea_encrypt(packed.data(), static_cast<uint32_t>(packed.size()),
                                     reinterpret_cast<const uint8_t*>(key.data()), static_cast<uint32_t>(key.size()),
                                     &sealedLen));
    // A failure here leaves the file on disk as it was, while memory keeps the change.
    if (!sealed) {
        engine::logAt(engine::LogLevel::Error, "CoinManager: could not encipher the store; not saved");
        return;
    }
    // At once: every listener may count on the change being on disk.
    economy::detail::writeStoreFileNow(getDataPath(), sealed.get(), sealedLen, kOwner);
}

int CoinManager::getCount(VirtualItemType item) const {
    const char* key = itemKey(item);
    return key != nullptr ? getInt(key) : 0;
}

int CoinManager::getInt(const std::string& key) const {
    auto it = m_data.find(key);
    return it != m_data.end() ? economy::detail::toInt32(*it) : 0;
}

void CoinManager::setInt(const std::string& key, int value) {
    m_data[key] = value;
    saveData();
}

// Changes memory only, so the caller must save. Sums arrive as 64-bit values: 2147483647 + 1 is
// held at 2147483647, where int arithmetic would overflow, and 30 - 50 becomes 0.
void CoinManager::setCount(const char* key, int64_t value) {
    m_data[key] = std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max());
}

void CoinManager::add(VirtualItemType item, int n, float delay) {
    const char* key = itemKey(item);
    if (key == nullptr) {
        engine::logAt(engine::LogLevel::Error, "CoinManager::add: item %d is not counted; use 0..4", int(item));
        return;
    }
    setCount(key, int64_t{getInt(key)} + n);
    saveData();
    notifyChanged(item, delay);
    if (item == kCoins) {
        Stats::onEvent("Coin_collect", {{"count", n}});
    }
}

bool CoinManager::use(VirtualItemType item, int n) {
    const char* key = itemKey(item);
    // A negative n would raise the count instead of lowering it.
    if (key == nullptr || n < 0) {
        engine::logAt(engine::LogLevel::Error, "CoinManager::use: refused item %d, count %d", int(item), n);
        return false;
    }
    const int held = getInt(key);
    // Spending everything is allowed: 50 held and 50 used leaves 0. Holding too few is an ordinary
    // answer and is not logged.
    if (held < n) {
        return false;
    }
    setCount(key, int64_t{held} - n);
    saveData();
    notifyChanged(item, 0.0f);
    if (item == kCoins) {
        Stats::onEvent("Coin_use", {{"count", n}});
    }
    return true;
}

void CoinManager::notifyChanged(VirtualItemType item, float delay) {
    m_listeners.notify([&](CoinListener* listener) { listener->onVirtualItemChanged(item, delay); });
}

void CoinManager::claimRewards(const std::vector<RewardItem>& rewards) {
    for (const RewardItem& reward : rewards) {
        if (reward.amount < 0) {
            engine::logAt(engine::LogLevel::Error, "CoinManager::claimRewards: refused %d of item %d", reward.amount,
                          int(reward.item));
            continue;
        }
        // Each reward is saved and announced on its own. A coin counter replaces its pending
        // update, so several coin rewards in one list end in one roll.
        add(reward.item, reward.amount, 0.5f);
    }
}

bool CoinManager::isPiggyBankFull() const {
    return getBankCoins() >= MAX_PIGGY_BANK;
}

int CoinManager::getBankCoins() const {
    const int bank = getInt(kPiggyBankKey);
    // Only a damaged file holds more: the doubled withdrawal must stay within the int range.
    if (bank < 0 || bank > MAX_PIGGY_BANK) {
        engine::logAt(engine::LogLevel::Warning, "CoinManager: stored piggy bank %d is outside 0..%d; reading 0", bank,
                      MAX_PIGGY_BANK);
        return 0;
    }
    return bank;
}

void CoinManager::depositCoin(int n, float delay) {
    const int64_t bank = getBankCoins();
    const int64_t sum = bank + n;
    // True for the deposit that reaches the limit, and not again while the bank stays full. Coins
    // over the limit are dropped: with room for 10, a deposit of 25 adds 10.
    if (bank < MAX_PIGGY_BANK && sum >= MAX_PIGGY_BANK) {
        Stats::onEvent("Piggy_bank_full");
    }
    m_data[kPiggyBankKey] = std::clamp<int64_t>(sum, 0, MAX_PIGGY_BANK);
    saveData();
    notifyChanged(kPiggyBank, delay);
}

void CoinManager::withdrawCoin(bool doubled, float delay) {
    const int bank = getBankCoins();
    if (bank < 1) {
        return;
    }
    // add() saves the coins before the bank is emptied, so a stop between the two saves does not
    // lose them. A bank of 30 pays 30, or 60 when doubled.
    add(kCoins, doubled ? 2 * bank : bank, delay);
    m_data[kPiggyBankKey] = 0;
    saveData();
    notifyChanged(kPiggyBank, 0.0f);
}

bool CoinManager::isDailyCoinReady() const {
    const std::time_t last = economy::detail::fromStored32(getInt(kDailyGiftTimeKey));
    // Goes by the local calendar day and not by 24 hours passed: a gift taken at 23:50 is ready
    // again at 00:10.
    return !economy::detail::isSameLocalDay(last, engine::wallclock::now());
}

void CoinManager::onDailyCoinCollected() {
    setInt(kDailyGiftTimeKey, economy::detail::toStored32(engine::wallclock::now()));
}

void CoinManager::clearData() {
    // Drops the piggy bank and the gift time too. Listeners are not told, so a counter on stage
    // keeps its number until the next coin change.
    m_data = nlohmann::json::object();
    applyDefaults();
    saveData();
}

void CoinManager::addListener(CoinListener* listener) {
    m_listeners.add(listener);
}

void CoinManager::removeListener(CoinListener* listener) {
    m_listeners.remove(listener);
}
