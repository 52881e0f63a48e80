#pragma once

#include "framework/scene/DialogBase.h"

/// The pause menu of a tangram puzzle: the music and sound switches, the language list, close, and back to
/// the picture page, which reports result 0 (closing reports nothing). Main thread only.
class ChallengeMenuDialog : public tessera::DialogBase {
public:
    /// The knob's distance from the switch's edge, points; the toggle's slide, seconds.
    static constexpr float kKnobInset = 16;
    static constexpr float kKnobSlide = 0.12f;

    void makeContent() override;

    /// Puts the knob of the switch where its stored setting says: at once, or sliding.
    void updateMusicBtn(bool animated);
    void updateSoundBtn(bool animated);
};
