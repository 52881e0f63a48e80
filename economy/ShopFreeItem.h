#pragma once

#include "economy/CoinManager.h"
#include "economy/ShopItemBase.h"

/// The shop's free coins: 50 coins for rewarded video 13 (paid by the ad manager). Its button beats while the
/// player holds 49 coins or fewer. Hears the coin store from construction to destruction. Main thread only.
class ShopFreeItem : public ShopItemBase, public CoinListener {
public:
    static constexpr int kAmount = 50;
    /// Coins below which the button beats for attention.
    static constexpr int kBeatBelow = 50;

    ShopFreeItem();
    ~ShopFreeItem() override;
    ShopFreeItem(const ShopFreeItem&) = delete;
    ShopFreeItem& operator=(const ShopFreeItem&) = delete;

    /// "layout/shop/shop_free_item.xml" with "amount"; the button's check waits 0.8 s.
    void makeContent() override;
    /// Beats the button while coins are short, else lets it settle to scale 1 over 0.3 s.
    void checkButtonAnimation();
    void onVirtualItemChanged(VirtualItemType item, float delay) override;
};
