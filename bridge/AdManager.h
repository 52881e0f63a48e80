#pragma once

/// Ad placements: 1 to 7 interstitial, 9 to 17 rewarded (8 is no placement).
using kAdUnit = int;

/// The one place where the game asks for ads. Process-wide, created on first use, never freed; main thread.
///
/// Only the banner height and the rating flag are built so far; showing ads, the listeners and the Java
/// side's callbacks come with the rest of the ad manager.
class AdManager {
public:
    static AdManager* shared();

    /// The Java side's banner height in design units.
    [[nodiscard]] float getBannerHeight() const;
    /// Records that the player left for the store to rate the game; nothing in here reads it.
    void setJumpToStoreToRate();

private:
    AdManager() = default;
    bool m_jumpedToStoreToRate = false;
};

/// The banner sits at the bottom of the screen on this platform: false.
bool isBannerOnTop();
/// Creates the ad manager if needed, then its banner height in design units.
float getBannerAdHeight();
