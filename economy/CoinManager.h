#pragma once

/// The virtual items; values are fixed, since rewards and stored data name items by value.
enum VirtualItemType {
    kCoins = 0,
    kRewardKey = 1,
    kRotate = 2,
    kExchange = 3,
    kBrickHint = 4,
    kPiggyBank = 5,
};

/// Counts the player's coins and props.
///
/// Not built yet: only the read that the tangram catalogue needs, answering 0 (nothing held).
class CoinManager {
public:
    static CoinManager* shared();
    /// The item's count; 0 when absent.
    [[nodiscard]] int getCount(VirtualItemType item) const;

private:
    CoinManager() = default;
};
