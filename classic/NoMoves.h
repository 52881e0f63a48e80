#pragma once

#include "framework/scene/DialogBase.h"

#include <string>

/// The banner over a blocked board: a text that fades in, stays about two seconds and goes, taking no input
/// and showing no backdrop. Reports 0 when its time is up; the scene sets no callback. Main thread only.
class NoMoves : public tessera::DialogBase {
public:
    using tessera::DialogBase::init;
    using tessera::DialogBase::showEnterAnimation;
    using tessera::DialogBase::showExitAnimation;

    /// Seconds from creation to the dismissal.
    static constexpr float kShowSeconds = 2.0f;

    /// Keeps the text (may be empty) and builds the banner.
    bool init(std::string text);
    void makeContent() override;
    /// The delay is not used: the text waits 0.5 s, then fades in over 0.8 s.
    void showEnterAnimation(float delay) override;
    /// The text fades out over 0.2 s; the banner removes itself 0.45 s after the dismissal.
    void showExitAnimation() override;

    std::string text;
};
