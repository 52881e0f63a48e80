#pragma once

#include "economy/detail/ListenerList.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

/// The virtual items; values are fixed, since rewards and stored data name items by value.
enum VirtualItemType : int32_t {
    kCoins = 0,
    kRewardKey = 1,
    kRotate = 2,
    kExchange = 3,
    kBrickHint = 4,
    /// Change notifications only: never counted through add, use or getCount.
    kPiggyBank = 5,
};

/// Stored key of each counted item (0..4), indexed by value.
inline constexpr std::array<const char*, 5> kVirtualItemKeys = {"coins", "reward_key", "rotate", "exchange",
                                                                "brick_hint"};

/// One granted reward. `extra` is -1 in every reward this game builds and is read by nothing.
struct RewardItem {
    VirtualItemType item = kCoins;
    int32_t amount = 0;
    int32_t extra = -1;
};

/// Told of every change of an item, after the change is on disk.
class CoinListener {
public:
    /// `delay`: seconds the change's on-screen cause (a flying coin) needs before a counter shows it.
    virtual void onVirtualItemChanged(VirtualItemType item, float delay) = 0;

protected:
    ~CoinListener() = default;
};

/// Counts the player's coins and props, the piggy bank and the daily gift's time, in one object kept in
/// the enciphered MessagePack file "data" of the writable directory, rewritten after every change.
/// Main thread only.
class CoinManager {
public:
    static constexpr int MAX_PIGGY_BANK = 100;

    /// Created on first call (which loads the file); never destroyed.
    static CoinManager* shared();
    /// Replaces the 16-character key of the file's cipher (the build's default otherwise). Only before the
    /// first shared(); false (logged) when it is too late or the key is not 16 bytes.
    static bool setStoreKey(const std::string& key);
    /// Drops the instance, so the next shared() reads the file again (a restart in tests).
    static void resetForTesting();

    void loadData();
    void saveData();

    /// 0 when absent, not a number, or not a counted item.
    [[nodiscard]] int getCount(VirtualItemType item) const;
    [[nodiscard]] int getInt(const std::string& key) const;
    /// Saves at once; tells no listener.
    void setInt(const std::string& key, int value);

    /// The sum is kept within 0..INT32_MAX; saves, then tells the listeners.
    void add(VirtualItemType item, int n, float delay);
    /// Spends `n` when at least `n` are held; false (nothing changes) otherwise or for a negative `n`.
    [[nodiscard]] bool use(VirtualItemType item, int n);
    void notifyChanged(VirtualItemType item, float delay);
    /// Each entry through add() with a 0.5 s delay; entries with a negative amount are refused.
    void claimRewards(const std::vector<RewardItem>& rewards);

    [[nodiscard]] bool isPiggyBankFull() const;
    [[nodiscard]] int getBankCoins() const;
    /// The bank is kept within 0..MAX_PIGGY_BANK.
    void depositCoin(int n, float delay);
    /// Empties the bank into the coins (twice its content when `doubled`); nothing when it is empty.
    void withdrawCoin(bool doubled, float delay);

    /// True when no gift was collected on today's local date.
    [[nodiscard]] bool isDailyCoinReady() const;
    void onDailyCoinCollected();

    /// A new player's store (every other key dropped), saved; tells no listener.
    void clearData();

    /// The same listener may be added twice; it is then told twice.
    void addListener(CoinListener* listener);
    /// Removes the first registration. Safe while the listeners are being told.
    void removeListener(CoinListener* listener);

private:
    CoinManager();
    void setCount(const char* key, int64_t value);
    [[nodiscard]] std::string getDataPath() const;
    void applyDefaults();

    economy::detail::ListenerList<CoinListener> m_listeners;
    nlohmann::json m_data;
};
