#pragma once

#include "framework/scene/DialogBase.h"

/// The classic game's menu: the music, sound and vibration switches, the language list, skins, daily tasks,
/// feedback, tracking and sign-in, and three results for the game scene: 0 replay, 1 home, 2 leaderboard
/// (sent before the menu starts closing). Closing it, by its button or the back key, reports nothing.
///
/// Opening a child dialog hides the menu (content scaled to 0, backdrop faded) once the child is up; the
/// child's result brings it back. A child that cannot open leaves the menu as it is. Main thread only.
class MenuDialog : public tessera::DialogBase {
public:
    static constexpr int kResultReplay = 0;
    static constexpr int kResultHome = 1;
    static constexpr int kResultLeaderboard = 2;
    /// Row labels wider than this (points) shrink, all by one scale.
    static constexpr float kLabelMaxWidth = 200;

    void makeContent() override;

    /// Redraw one switch from its stored setting; the argument is not used.
    void updateMusicBtn(bool unused);
    void updateSoundBtn(bool unused);
    void updateVibrateBtn(bool unused);
    /// Badge "icon_theme" while a skin is unviewed, "icon_task" while a task's reward is unclaimed.
    void refreshThemeRedDot();
    void refreshTaskRedDot();
    /// Where tracking is not denied (always, on this platform), takes the tracking row out and fits the frame.
    void removeIdfaItemIfNeeded();
    /// The sign row's texts and icon for a guest or a signed-in player.
    void updateSignBtn();
    /// Hides the menu while it stays in the scene; resumeDialog brings it back.
    void tempHideDialog();
    void resumeDialog();

private:
    void fitRowLabels();
    /// Shows a child made by `open` and hides the menu once it is up; its result resumes the menu. Null (and
    /// the menu left as it is) when the child could not open.
    template <typename T> T* openChild(const char* name);
};
