#pragma once

#include "framework/scene/StatefulScene.h"

namespace engine::ui {
class ListView;
}

/// The settings screen: the music, sound and vibration switches, language, skins, tracking, rating, contact,
/// the community pages, the About page and signing in or out, in one scrolling list under a title bar that
/// clears the display cut-out. Entered by a push (its state comes from makeState<SettingsScene>); "btn_back"
/// pops the scene stack and goes back through "trans/settings_to_home" (to a new home
/// scene when the stack is empty). The back key does nothing here.
/// Main thread only.
class SettingsScene : public tessera::StatefulScene {
public:
    using tessera::StatefulScene::init;
    /// False when the scene base fails; a layout that builds nothing leaves an empty, logged screen.
    bool init(tessera::SceneState* state) override;
    [[nodiscard]] tessera::SceneState* getState() override;

    /// Redraw one switch from its stored setting: the dot's frame, and its x (right when on, left when off),
    /// moved in kSwitchSeconds when animated, placed at once otherwise.
    void updateMusicBtn(bool animated);
    void updateSoundBtn(bool animated);
    void updateVibrateBtn(bool animated);
    /// Keeps the tracking row (and reports it shown) only while ad tracking is denied; otherwise takes it out.
    void removeIdfaItemIfNeeded();
    /// "btn_theme" carries the red dot while a skin is unviewed.
    void refreshRedDot();
    /// The sign row's texts and icon for a guest or a signed-in player.
    void updateSignBtn();

    static constexpr float kSwitchSeconds = 0.12f;
    /// How far the dot sits from the switch's near edge.
    static constexpr float kDotInset = 16;

private:
    void bindRows();
    void goBack();
    void drawSwitch(const char* id, bool on, bool animated);

    /// Owned by the scene's tree.
    engine::ui::ListView* m_listView = nullptr;
};
