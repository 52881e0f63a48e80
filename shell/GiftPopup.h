#pragma once

#include "framework/scene/DialogBase.h"

#include "economy/CoinManager.h"

#include <vector>

namespace engine {
class Node;
}

/// Shows the gifts being paid out (coins and rotate items, each with its amount) and collects them all
/// with "btn_claim", which pays every item of the list once and closes. Stays across a scene change. Its
/// caller (the reward-token store) adds it at z 500 to the running scene.
class GiftPopup : public tessera::DialogBase {
public:
    using tessera::DialogBase::init;
    /// Copies the list, then initialises with no delay.
    virtual bool init(const std::vector<RewardItem>& items);
    void makeContent() override;
    /// Lays out one icon with its light, amount and shine per item that has an icon (coins, rotate), in list
    /// order; other items are logged and left out of the row, though the claim still pays them.
    void createRewards();

    /// The row of rewards inside the content; null before createRewards.
    [[nodiscard]] engine::Node* getRewardRow() const { return m_row; }

private:
    void claim();

    std::vector<RewardItem> m_items;
    engine::Node* m_row = nullptr;
};
