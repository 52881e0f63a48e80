#pragma once

#include "engine/base/Geometry.h"

#include "framework/widgets/FlatButton.h"

#include "economy/CoinManager.h"

namespace engine {
class Label;
class ProgressTimer;
class Scale9Sprite;
} // namespace engine

/// The piggy bank's button in the game's HUD, named "piggy_bank": the pig, a fill bar with "n/100" (or
/// "FULL") and, while "first_piggy_full" holds and the bank is full, a red dot. While on stage it follows the
/// bank after each change's delay; the pig jumps once when an update first sees the bank full, then shakes.
/// A tap opens PiggyBankDialog. Main thread only.
class PiggyBank : public tessera::FlatButton, public CoinListener {
public:
    using tessera::FlatButton::init;

    /// Key of the pending update after a change (spelled so on purpose: schedules are found by it).
    static constexpr const char* kUpdateKey = "on_virtual_item_channged";
    /// Widest the count label may be, in points.
    static constexpr float kMaxLabelWidth = 84;

    /// The bank named "piggy_bank" in the scene the player sees; null when absent.
    static PiggyBank* findCurrent();

    /// False when the button cannot be made.
    bool init() override;
    void onEnter() override;
    void onExit() override;
    /// Places the bar and the dot again for the new size.
    void setContentSize(const engine::Size& size) override;

    void updatePiggy();
    void updateProgress();
    void updateLabel();
    void updateRedDot();
    /// The spark at the bank's centre (a particle at global order 20) and a short beat.
    void showSpark();
    void onVirtualItemChanged(VirtualItemType item, float delay) override;

    /// The bank's anchor point in world coordinates: where coins flying to it land.
    [[nodiscard]] engine::Vec2 getWorldPosition() const;

    [[nodiscard]] engine::ProgressTimer* getBar() const { return m_bar; }
    [[nodiscard]] engine::Label* getCountLabel() const { return m_label; }

private:
    void onClick();
    void placeParts();

    // Owned by the node tree.
    engine::Scale9Sprite* m_barBackground = nullptr;
    engine::ProgressTimer* m_bar = nullptr;
    engine::Label* m_label = nullptr;
    bool m_wasFull = false;
};
