#pragma once

#include "engine/base/Geometry.h"

#include "framework/widgets/FlatButton.h"

#include "economy/CoinManager.h"

/// The coin counter, named "coinHud": a button showing the store's coin count that, while it is on stage,
/// follows each change after the change's delay by rolling the number over a few frames. A tap opens the
/// shop (pausing the falling-block game first). The plain CoinHud has no picture and a maximum label width
/// of 0, so its number is scaled to nothing: it is only a target for coins to fly to. The variants below
/// differ only in makeContent(). Main thread only.
class CoinHud : public tessera::FlatButton, public CoinListener {
public:
    using tessera::FlatButton::init;

    /// Key of the pending update after a change (spelled so on purpose: schedules are found by it).
    static constexpr const char* kUpdateKey = "on_virtual_item_channged";
    /// Key of the per-frame roll towards the new count.
    static constexpr const char* kRollKey = "increments";
    static constexpr float kFontSize = 34;
    /// Global drawing order of a raised counter (above dialogs, below the coins flying to it).
    static constexpr int kOnTopOrder = 10;
    /// Global drawing order of the spark.
    static constexpr int kSparkOrder = 20;

    /// The counter named "coinHud" in the scene the player sees (the running scene, or a transition's
    /// incoming scene); null when there is none.
    static CoinHud* findCurrent();

    /// Builds the counter; false when the button cannot be made.
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onVirtualItemChanged(VirtualItemType item, float delay) override;
    /// The variant's icon, background and size; the plain counter has none.
    virtual void makeContent();

    /// Shows `n`, scaled down to the maximum label width when wider.
    void setCoin(int n);
    /// The spark at the counter's centre (a particle at global order 20) and a short beat.
    void showSpark();
    /// The centre of the counter in world coordinates (half the visible size when it has no size).
    [[nodiscard]] engine::Vec2 getWorldPosition() const;
    /// Global order 10 for the counter and everything under it when true, 0 when false.
    void setOnTop(bool onTop);

    /// The number on the label (0 when there is none).
    [[nodiscard]] int getShownCoin() const;
    [[nodiscard]] float getMaxLabelWidth() const { return maxLabelWidth; }

protected:
    /// Puts icon and background in place; shared by the variants.
    void makeVariant(const std::string& iconFrame, const std::string& backgroundFrame, const engine::Size& size,
                     float maxWidth);

    float maxLabelWidth = 0;
    /// Drawn on its own dark pill rather than on the scene's background.
    bool onPill = false;

private:
    void onClick();
    void startRoll();
};

/// The counter of the game scenes.
class GameCoinHud : public CoinHud {
public:
    void makeContent() override;
};

/// The counter of the home screen.
class HomeCoinHud : public CoinHud {
public:
    void makeContent() override;
};

/// The counter inside the shop; it does not take touches.
class ShopCoinHud : public CoinHud {
public:
    void makeContent() override;
};
