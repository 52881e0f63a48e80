#pragma once

#include "framework/scene/DialogBase.h"

/// The About page, opened from the settings screen: the app version and a scrolling list of the maker's other
/// games, the privacy policy, the terms of use, the personalised-ads consent (players under GDPR only) and the
/// deletion of the player's data. It slides in from the right and out to the right; only "btn_back" closes
/// it. Main thread only.
///
/// Deleting the data asks twice (DeleteDataDialog), then DELETE "user" under the loading overlay. A 200 signs
/// out (which blanks the account and wipes every store) and restarts the game at the splash; any other outcome
/// changes nothing, so the player may try again. The overlay goes in both cases.
class AboutDialog : public tessera::DialogBase {
public:
    /// How far right of its place the page starts, and where it leaves to.
    static constexpr float kSlideDistance = 1000;
    static constexpr float kEnterSeconds = 0.5f;
    static constexpr float kBackdropSeconds = 0.15f;
    static constexpr float kExitSeconds = 0.3f;

    void makeContent() override;
    /// Outside GDPR, takes "btn_gdpr" out of the list and its separator "trems_line" away; under GDPR nothing.
    void removeGdprBtnIfNeed();

    using tessera::DialogBase::showEnterAnimation;
    using tessera::DialogBase::showExitAnimation;
    void showEnterAnimation(float delay) override;
    /// Slides out and fades, then removes itself.
    void showExitAnimation() override;

private:
    void startDeletion();
};
