/*
 * Runs the in-game menu: binds each button of the layout, draws the switches from the stored
 * settings and keeps the badges, the tracking row and the sign-in row up to date. Taps on a switch
 * write the setting first and then redraw from it, so the settings remain the only record of its
 * state. Child dialogs opened through openChild() hide the menu and bring it back with their
 * result. Their callbacks hold a counted reference to the menu, which keeps it alive until they
 * are gone.
 */
#include "shell/MenuDialog.h"

#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"
#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"
#include "services/feedback/FeedbackDialog.h"

#include "analytics/Stats.h"
#include "bridge/Maple.h"
#include "classic/RedDot.h"
#include "economy/DailyTaskDialog.h"
#include "economy/DailyTaskManager.h"
#include "economy/SkinListDialog.h"
#include "economy/SkinManager.h"
#include "shell/AllowTrackingDialog.h"
#include "shell/LanguageList.h"
#include "shell/Settings.h"
#include "shell/Sounds.h"
#include "shell/detail/DialogLayout.h"
#include "social/AccountStore.h"
#include "social/SignInDialog.h"
#include "social/SignOutDialog.h"

#include <algorithm>
#include <string>

namespace {

// Shows the off state through the "_gray" variants of the circle and the icon. It passes over a
// missing button in silence since it runs on every redraw; for the sound and vibration switches
// bindSwitch() has already logged it.
void drawSwitch(const engine::Node* content, const char* id, const std::string& icon, bool on) {
    auto* button = tessera::findChildById<tessera::FlatButton>(content, id);
    if (button == nullptr) {
        return;
    }
    button->setBackground(on ? "menu/btn_circle" : "menu/btn_circle_gray", engine::Rect());
    button->setIcon(on ? icon : icon + "_gray", "");
}

/// The plain click listener: the button's own click sound would play before the switch flips.
void bindSwitch(const engine::Node* content, const char* id, const std::function<void()>& onTap) {
    auto* button = tessera::findChildById<tessera::FlatButton>(content, id);
    if (button == nullptr) {
        engine::logAt(engine::LogLevel::Error, "MenuDialog: the layout has no switch '%s'", id);
        return;
    }
    button->addClickEventListener([onTap](engine::Ref*) { onTap(); });
}

// Swaps the picture by frame name. An unknown name is logged and the sprite keeps the frame it
// has.
void setSpriteFrame(engine::Sprite* sprite, const std::string& name) {
    if (sprite == nullptr) {
        return;
    }
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name)) {
        sprite->setSpriteFrame(frame);
    } else {
        engine::logAt(engine::LogLevel::Error, "MenuDialog: no sprite frame '%s'", name.c_str());
    }
}

} // namespace

void MenuDialog::makeContent() {
    bgOpacity = 178;
    dismissOnBack = true;
    content = shell_detail::makeSkinnedLayout("layout/game/menu_dialog.xml");
    if (content == nullptr) {
        return;
    }
    using shell_detail::bindButton;
    bindButton(content, "btn_close", [this] { dismiss(); });
    bindButton(content, "btn_music", [this] {
        Settings::setMusicOn(!Settings::isMusicOn(true));
        updateMusicBtn(false);
    });
    bindSwitch(content, "btn_sound", [this] {
        // The new value is stored before the click is requested, so playEffect() runs under the
        // setting the player has just chosen.
        Settings::set(Settings::kSoundOn, !Settings::getBool(Settings::kSoundOn, true));
        Sounds::playEffect(Sounds::EffectType::Click, false);
        updateSoundBtn(false);
    });
    bindSwitch(content, "btn_vibrate", [this] {
        // The new state is worked out once and used for both the setting and the test below. The
        // device vibrates only when the switch goes on, as a sample of what was enabled.
        const bool on = !Settings::getBool(Settings::kVibrateOn, true);
        Settings::set(Settings::kVibrateOn, on);
        Sounds::playEffect(Sounds::EffectType::Click, false);
        updateVibrateBtn(false);
        if (on) {
            maple::vibrate();
        }
    });
    bindButton(content, "btn_lang", [this] { openChild<LanguageList>("the language list"); });
    bindButton(content, "btn_theme", [this] {
        if (auto* skins = openChild<SkinListDialog>("the skin list")) {
            const engine::RefPtr<MenuDialog> menu(this);
            // openChild() has already used the child's result callback to resume the menu, so the
            // badge is refreshed from the separate exit callback. Setting the result callback here
            // instead would replace that one and leave the menu hidden.
            skins->setOnExitCallback([menu] { menu->refreshThemeRedDot(); });
        }
    });
    bindButton(content, "btn_task", [this] {
        if (auto* tasks = openChild<DailyTaskDialog>("the daily tasks")) {
            const engine::RefPtr<MenuDialog> menu(this);
            tasks->setOnExitCallback([menu] {
                // The tasks are brought up to date before the badge is read, so the dot reflects
                // the refreshed list.
                DailyTaskManager::shared()->checkDailyTaskRefresh();
                menu->refreshTaskRedDot();
            });
        }
    });
    bindButton(content, "btn_rank", [this] {
        // The result goes out before dismiss(), so the listener is called while the menu is still
        // up. Replay and home keep the same order.
        notifyCallback(kResultLeaderboard);
        dismiss();
    });
    bindButton(content, "btn_contact", [] {
        Stats::onEvent("Email_click");
        // Above the menu, which stays as it is.
        if (tessera::show<tessera::FeedbackDialog>(
                static_cast<tessera::FeedbackHelperBase*>(FeedbackHelper::shared())) == nullptr) {
            engine::logAt(engine::LogLevel::Warning, "MenuDialog: the feedback form did not open");
        }
    });
    // Does by hand what openChild() does, because this callback has one more step: the tracking
    // row is dealt with before resumeDialog(), so the menu reappears already in its final shape.
    // As there, the menu is hidden only once the prompt exists.
    bindButton(content, "btn_att", [this] {
        Stats::onEvent("Lat_setting_click");
        if (auto* tracking = tessera::show<AllowTrackingDialog>()) {
            tempHideDialog();
            const engine::RefPtr<MenuDialog> menu(this);
            tracking->setCallback([menu](int) {
                menu->removeIdfaItemIfNeeded();
                menu->resumeDialog();
            });
        } else {
            engine::logAt(engine::LogLevel::Warning, "MenuDialog: the tracking prompt did not open; the menu stays");
        }
    });
    bindButton(content, "btn_replay", [this] {
        Stats::onEvent("Menu_restart");
        notifyCallback(kResultReplay);
        dismiss();
    });
    bindButton(content, "btn_home", [this] {
        Stats::onEvent("Menu_home");
        notifyCallback(kResultHome);
        dismiss();
    });
    bindButton(content, "btn_sign", [this] {
        // The menu closes for good here instead of hiding, and nothing after this line uses it.
        dismiss();
        if (AccountStore::shared()->isGuest()) {
            Stats::onEvent("Setting_sign_in_click");
            (void)tessera::show<SignInDialog>();
        } else {
            Stats::onEvent("Setting_sign_out_click");
            (void)tessera::show<SignOutDialog>();
        }
    });

    fitRowLabels();
    updateMusicBtn(false);
    updateSoundBtn(false);
    updateVibrateBtn(false);
    refreshThemeRedDot();
    refreshTaskRedDot();
    removeIdfaItemIfNeeded();
    updateSignBtn();
}

// Gives all row labels the scale that the widest one needs. With widths of 250 and 180 the scale
// is 200 / 250 = 0.8, and the labels come out 200 and 144 wide. If none is wider than 200 the
// scale stays 1.
void MenuDialog::fitRowLabels() {
    const engine::Node* rows = tessera::findChildById<engine::Node>(content, "row");
    if (rows == nullptr) {
        engine::logAt(engine::LogLevel::Error, "MenuDialog: the layout has no \"row\"");
        return;
    }
    std::vector<engine::Label*> labels;
    float widest = 0;
    for (engine::Node* row : rows->getChildren()) {
        // Rows without a label are passed over and have no part in the common scale.
        if (auto* label = tessera::findChildById<engine::Label>(row, "label")) {
            labels.push_back(label);
            widest = std::max(widest, label->getContentSize().width);
        }
    }
    // One scale for all, so the rows keep one text size.
    const float scale = widest > kLabelMaxWidth ? kLabelMaxWidth / widest : 1.0f;
    for (engine::Label* label : labels) {
        label->setScale(scale);
    }
}

void MenuDialog::updateMusicBtn(bool /*unused*/) {
    drawSwitch(content, "btn_music", "menu/icon_music", Settings::isMusicOn(true));
}

// Passes the same fallback, true, as the tap handler does. The two must agree, or the picture and
// the next flip could start from different values.
void MenuDialog::updateSoundBtn(bool /*unused*/) {
    drawSwitch(content, "btn_sound", "menu/icon_sound", Settings::getBool(Settings::kSoundOn, true));
}

void MenuDialog::updateVibrateBtn(bool /*unused*/) {
    drawSwitch(content, "btn_vibrate", "menu/icon_vibration", Settings::getBool(Settings::kVibrateOn, true));
}

// Sets or clears the badge to match the skin manager, so it can be called at any time. It runs
// when the menu is built and again when the skin list exits.
void MenuDialog::refreshThemeRedDot() {
    auto* icon = tessera::findChildById<engine::Node>(content, "icon_theme");
    if (SkinManager::shared()->hasUnviewedSkins()) {
        addRedDotToNode(icon, engine::Vec2(0, 0), engine::Vec2(1, 1));
    } else {
        removeRedDotFromNode(icon);
    }
}

void MenuDialog::refreshTaskRedDot() {
    auto* icon = tessera::findChildById<engine::Node>(content, "icon_task");
    if (DailyTaskManager::shared()->isHaveUnclaimedReward()) {
        addRedDotToNode(icon, engine::Vec2(0, 0), engine::Vec2(1, 1));
    } else {
        removeRedDotFromNode(icon);
    }
}

// Runs when the menu is built and again after the tracking prompt. A repeat does no harm: the
// nodes are already gone by then, and the size and positions are set to the same values.
void MenuDialog::removeIdfaItemIfNeeded() {
    if (content == nullptr) {
        return;
    }
    // While tracking is denied the row stays, and each such call reports it as shown.
    if (maple::isAdTrackingDenied()) {
        Stats::onEvent("Lat_setting_show");
        return;
    }
    for (const char* id : {"btn_att", "line_att"}) {
        if (auto* node = tessera::findChildById<engine::Node>(content, id)) {
            node->removeFromParent();
        }
    }
    // The frame gets its new size before the close button and the column are aligned, so that both
    // are placed for the smaller frame.
    content->setContentSize(engine::Size(665, 1074));
    if (auto* close = tessera::findChildById<engine::Node>(content, "btn_close")) {
        tessera::Align(close).rightMargin(24).topMargin(14);
    }
    if (auto* column = tessera::findChildById<engine::Node>(content, "column")) {
        tessera::Align(column).centerY(0);
    }
}

// Words the row for the player's state when the menu is built. Tapping the row closes the menu, so
// the texts need no redraw after a sign-in or sign-out from here.
void MenuDialog::updateSignBtn() {
    const bool guest = AccountStore::shared()->isGuest();
    if (auto* first = tessera::findChildById<engine::Label>(content, "label_sign_1")) {
        first->setString(tessera::L_STR(guest ? "Sign in" : "Signed in"));
    }
    if (auto* second = tessera::findChildById<engine::Label>(content, "label_sign_2")) {
        second->setString(tessera::L_STR(guest ? "Save your records" : "Your records are saved"));
    }
    setSpriteFrame(tessera::findChildById<engine::Sprite>(content, "icon_sign"),
                   guest ? "settings/icon_enter.png" : "sign/icon_sign_out.png");
}

// The content shrinks and the backdrop fades as separate actions on separate nodes, taking 0.2 and
// 0.3 seconds. Stopping the content's actions first keeps a resume that is still running from
// scaling it up again.
void MenuDialog::tempHideDialog() {
    if (content != nullptr) {
        content->stopAllActions();
        content->runAction(engine::ScaleTo::create(0.2f, 0));
    }
    runAction(engine::FadeOut::create(0.3f));
}

// The content jumps to 0.2, grows past its size to 1.15 and settles at 1.0, in 0.32 seconds
// altogether, while it fades in over 0.3. It must end at exactly 1.0, since tempHideDialog() left
// it at 0.
void MenuDialog::resumeDialog() {
    if (content != nullptr) {
        content->stopAllActions();
        content->runAction(engine::Spawn::create(engine::Sequence::create(engine::ScaleTo::create(0, 0.2f),
                                                                          engine::ScaleTo::create(0.16f, 1.15f),
                                                                          engine::ScaleTo::create(0.16f, 1.0f)),
                                                 engine::FadeIn::create(0.3f)));
    }
    // Ends a fade-out from tempHideDialog() that may still be running. The backdrop then fades to
    // bgOpacity, because FadeIn would take it to fully opaque.
    stopAllActions();
    runAction(engine::FadeTo::create(0.15f, bgOpacity));
}

// Defined in this source file, so only code here can instantiate it; T needs setCallback() with an
// int result. The result's value is ignored, and any result brings the menu back.
template <typename T> T* MenuDialog::openChild(const char* name) {
    // The child first: a menu hidden for a child that never came would stay invisible, claiming every touch.
    T* child = tessera::show<T>();
    if (child == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "MenuDialog: %s did not open; the menu stays", name);
        return nullptr;
    }
    tempHideDialog();
    const engine::RefPtr<MenuDialog> menu(this);
    child->setCallback([menu](int) { menu->resumeDialog(); });
    return child;
}
