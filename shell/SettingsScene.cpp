/*
 * Builds the settings screen from an XML layout and connects its rows to stored settings, dialogs
 * and platform calls. The layout has to be loaded first, because everything after it finds its
 * nodes by id. A tap on a switch changes the stored value, then the matching update method reads
 * the store again and moves the dot, so the scene keeps no copy that could differ. Leaving goes
 * through the global scene stack, with the home scene as the fallback.
 */
#include "shell/SettingsScene.h"

#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

#include "framework/i18n/Localization.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/scene/SceneStack.h"
#include "framework/scene/SceneState.h"
#include "framework/widgets/FlatButton.h"
#include "services/feedback/FeedbackDialog.h"

#include "analytics/Stats.h"
#include "bridge/Maple.h"
#include "classic/RedDot.h"
#include "economy/SkinListDialog.h"
#include "economy/SkinManager.h"
#include "shell/AboutDialog.h"
#include "shell/AllowTrackingDialog.h"
#include "shell/HomeScene.h"
#include "shell/LanguageList.h"
#include "shell/Settings.h"
#include "shell/Sounds.h"
#include "shell/detail/DialogLayout.h"
#include "shell/detail/PageHeights.h"
#include "social/AccountStore.h"
#include "social/SNSHelper.h"
#include "social/SignInDialog.h"
#include "social/SignOutDialog.h"

#include <functional>
#include <string>
#include <utility>

namespace {

constexpr const char* kLayout = "layout/settings/settings_scene.xml";
constexpr const char* kBackTransition = "trans/settings_to_home";

// A null sprite is passed over in silence, so callers can hand in a lookup's result unchecked. An
// unknown frame name is logged and the sprite keeps its present picture.
void setSpriteFrame(engine::Sprite* sprite, const std::string& name) {
    if (sprite == nullptr) {
        return;
    }
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name)) {
        sprite->setSpriteFrame(frame);
    } else {
        engine::logAt(engine::LogLevel::Error, "SettingsScene: no sprite frame '%s'", name.c_str());
    }
}

/// The widget's plain click listener, without the button's own click sound: the handler plays the click
/// itself, after the setting has changed, so that turning sound off is silent.
void bindPlain(const engine::Node* root, const char* id, const std::function<void()>& onTap) {
    auto* button = tessera::findChildById<tessera::FlatButton>(root, id);
    if (button == nullptr) {
        engine::logAt(engine::LogLevel::Error, "SettingsScene: the layout has no button '%s'", id);
        return;
    }
    // The listener holds its own copy of onTap, since the reference parameter ends with this call.
    button->addClickEventListener([onTap](engine::Ref*) { onTap(); });
}

// Shows a dialog with the given arguments and logs when it did not open. The result can be null,
// so a caller that sets a callback on it has to check first; name serves the log line alone.
template <typename T, typename... Args> T* open(const char* name, Args&&... args) {
    T* dialog = tessera::show<T>(std::forward<Args>(args)...);
    if (dialog == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "SettingsScene: %s did not open", name);
    }
    return dialog;
}

} // namespace

bool SettingsScene::init(tessera::SceneState* state) {
    if (!StatefulScene::init(state)) {
        return false;
    }
    // A layout that fails does not fail init: the steps below cope with nodes they cannot find,
    // and the scene still opens.
    if (tessera::makeNodeWithXml(this, kLayout, shell_detail::skinnedPageParams()) == nullptr) {
        engine::logAt(engine::LogLevel::Error, "SettingsScene: '%s' builds nothing; the screen is empty", kLayout);
    }
    bindRows();
    // Not animated here: the dots stand in their stored places when the screen appears.
    updateMusicBtn(false);
    updateSoundBtn(false);
    updateVibrateBtn(false);
    m_listView = tessera::findChildById<engine::ui::ListView>(this, "list_view");
    if (m_listView != nullptr) {
        m_listView->setBounceEnabled(true);
        m_listView->setScrollBarOpacity(102);
    } else {
        engine::logAt(engine::LogLevel::Error, "SettingsScene: the layout has no list \"list_view\"");
    }
    // Needs m_listView, so it comes after the lookup above; with a null list the row could not be
    // taken out.
    removeIdfaItemIfNeeded();
    refreshRedDot();
    updateSignBtn();
    return true;
}

// Nothing about the switches goes into the state: init reads them from the store each time a scene
// is made.
tessera::SceneState* SettingsScene::getState() {
    return tessera::makeState<SettingsScene>();
}

// A row and its switch share one handler, so a tap on either does the same. The handlers capture
// this and are held by buttons inside this scene's own tree.
void SettingsScene::bindRows() {
    using shell_detail::bindButton;
    bindButton(this, "btn_back", [this] { goBack(); });

    // The default of true has to match the one in updateMusicBtn. With no stored value the music
    // counts as on, so the first tap stores false and the dot slides to the left.
    const auto toggleMusic = [this] {
        Settings::setMusicOn(!Settings::isMusicOn(true));
        updateMusicBtn(true);
    };
    bindButton(this, "btn_music", toggleMusic);
    bindButton(this, "switch_music", toggleMusic);

    const auto toggleSound = [this] {
        Settings::set(Settings::kSoundOn, !Settings::getBool(Settings::kSoundOn, true));
        // playEffect checks the stored switch itself: after turning sound on the click is heard,
        // after turning it off the call returns without playing.
        Sounds::playEffect(Sounds::EffectType::Click, false);
        updateSoundBtn(true);
    };
    bindPlain(this, "btn_sound", toggleSound);
    bindPlain(this, "switch_sound", toggleSound);

    const auto toggleVibration = [this] {
        const bool on = !Settings::getBool(Settings::kVibrateOn, true);
        Settings::set(Settings::kVibrateOn, on);
        Sounds::playEffect(Sounds::EffectType::Click, false);
        updateVibrateBtn(true);
        // The phone buzzes only when vibration was just turned on, as a sample of what the player
        // chose. The click above still depends on the sound switch.
        if (on) {
            maple::vibrate();
        }
    };
    bindPlain(this, "btn_vibrate", toggleVibration);
    bindPlain(this, "switch_vibrate", toggleVibration);

    bindButton(this, "btn_lang", [] { (void)open<LanguageList>("the language list"); });
    bindButton(this, "btn_theme", [this] {
        if (auto* skins = open<SkinListDialog>("the skin list")) {
            // The list is this scene's child, so it leaves while the scene still exists.
            skins->setOnExitCallback([this] { refreshRedDot(); });
        }
    });
    bindButton(this, "btn_att", [this] {
        if (auto* tracking = open<AllowTrackingDialog>("the tracking prompt")) {
            // The prompt's answer is ignored; removeIdfaItemIfNeeded asks the platform again and
            // decides from that. The click event below is sent whether or not the prompt opened.
            tracking->setCallback([this](int) { removeIdfaItemIfNeeded(); });
        }
        Stats::onEvent("Lat_setting_click");
    });
    bindButton(this, "btn_rate", [] {
        maple::rateApp();
        // Records the tap on the button, not whether a rating was given.
        Settings::set(Settings::kRateUsClicked, true);
    });
    bindButton(this, "btn_contact", [] {
        (void)open<tessera::FeedbackDialog>("the feedback form",
                                            static_cast<tessera::FeedbackHelperBase*>(FeedbackHelper::shared()));
        Stats::onEvent("Email_click");
    });
    bindButton(this, "btn_comm_ins", [] { SNSHelper::openInstagram(); });
    bindButton(this, "btn_comm_fb", [] { SNSHelper::openFacebookPage(); });
    bindButton(this, "btn_about", [] { (void)open<AboutDialog>("the About page"); });
    bindButton(this, "btn_sign", [] {
        // The account is asked at each tap, not when the row is bound, so the dialog fits the
        // player's state at that moment.
        if (AccountStore::shared()->isGuest()) {
            Stats::onEvent("Setting_sign_in_click");
            (void)open<SignInDialog>("the sign-in dialog");
        } else {
            Stats::onEvent("Setting_sign_out_click");
            (void)open<SignOutDialog>("the sign-out dialog");
        }
    });
}

// Both an empty stack and a state that cannot restore its scene end in the home fallback. The
// entry is popped before the restore, so a state that fails is not tried again.
void SettingsScene::goBack() {
    tessera::SceneState* state = tessera::SceneStack::globalStack.pop();
    engine::Scene* previous = state != nullptr ? state->restore() : nullptr;
    if (previous == nullptr) {
        // Nothing to go back to (entered some other way): home is where the settings lead.
        if (tessera::replaceSceneWithAnim<HomeScene>(kBackTransition) == nullptr) {
            engine::logAt(engine::LogLevel::Error, "SettingsScene: no scene to go back to; the settings stay");
        }
        return;
    }
    tessera::detail::replaceWithTransition(previous, kBackTransition);
}

// Sets the dot's picture and its place from the value passed in; it does not read the store. For a
// switch 120 wide at scale 1, the dot goes to x = 120 - 16 = 104 when on and to x = 16 when off.
void SettingsScene::drawSwitch(const char* id, bool on, bool animated) {
    const auto* toggle = tessera::findChildById<engine::Node>(this, id);
    // The dot is searched for under its own switch, not under the scene, because the three
    // switches use the same id "dot" for it.
    auto* dot = toggle != nullptr ? tessera::findChildById<engine::Sprite>(toggle, "dot") : nullptr;
    if (dot == nullptr) {
        engine::logAt(engine::LogLevel::Error, "SettingsScene: the switch '%s' has no sprite \"dot\"", id);
        return;
    }
    setSpriteFrame(dot, on ? "settings/switch_icon_on.png" : "settings/switch_icon_off.png");
    const float x = on ? toggle->getContentSize().width * toggle->getScaleX() - kDotInset : kDotInset;
    const engine::Vec2 target(x, dot->getPositionY());
    if (animated) {
        // Ends a slide still running from an earlier tap; otherwise two moves with different
        // targets would pull at the dot together.
        dot->stopAllActions();
        dot->runAction(engine::MoveTo::create(kSwitchSeconds, target));
    } else {
        dot->setPosition(target);
    }
}

void SettingsScene::updateMusicBtn(bool animated) {
    drawSwitch("switch_music", Settings::isMusicOn(true), animated);
}

void SettingsScene::updateSoundBtn(bool animated) {
    drawSwitch("switch_sound", Settings::getBool(Settings::kSoundOn, true), animated);
}

void SettingsScene::updateVibrateBtn(bool animated) {
    drawSwitch("switch_vibrate", Settings::getBool(Settings::kVibrateOn, true), animated);
}

// Runs from init and again after the tracking prompt, so the shown event is sent on each run that
// finds tracking denied. Once the row has left the list, a further run finds nothing to remove.
void SettingsScene::removeIdfaItemIfNeeded() {
    if (maple::isAdTrackingDenied()) {
        Stats::onEvent("Lat_setting_show");
        return;
    }
    auto* row = tessera::findChildById<engine::ui::Widget>(this, "btn_att");
    if (m_listView != nullptr && row != nullptr) {
        const ssize_t index = m_listView->getIndex(row);
        // A negative index means that the row is not an item of this list, and then nothing is
        // removed.
        if (index >= 0) {
            m_listView->removeItem(index);
        }
    }
}

// Runs from init and again when the skin list closes, since looking through the skins there can
// change whether one is still unviewed.
void SettingsScene::refreshRedDot() {
    auto* theme = tessera::findChildById<engine::Node>(this, "btn_theme");
    if (SkinManager::shared()->hasUnviewedSkins()) {
        // The badge follows the label's end, so a long translation never runs under it.
        float badgeX = 120;
        if (theme != nullptr) {
            for (engine::Node* child : theme->getChildren()) {
                if (auto* label = dynamic_cast<engine::Label*>(child)) {
                    // Takes the label's x as its left edge and adds its scaled width and a gap of
                    // 16: x = 40, width 200 and scale 0.5 give 40 + 100 + 16 = 156. With several
                    // labels the last one counts; with none the badge stays at 120.
                    badgeX = label->getPositionX() + label->getContentSize().width * label->getScaleX() + 16;
                }
            }
        }
        addRedDotToNode(theme, engine::Vec2(badgeX, 24), engine::Vec2(0, 0.5f));
    } else {
        removeRedDotFromNode(theme);
    }
}

// Each node is optional: a label that the layout lacks is skipped, and setSpriteFrame ignores a
// missing icon. The texts pass through L_STR, so they appear in the player's language.
void SettingsScene::updateSignBtn() {
    const bool guest = AccountStore::shared()->isGuest();
    if (auto* first = tessera::findChildById<engine::Label>(this, "label_sign_1")) {
        first->setString(tessera::L_STR(guest ? "Sign in" : "Signed in"));
    }
    if (auto* second = tessera::findChildById<engine::Label>(this, "label_sign_2")) {
        second->setString(tessera::L_STR(guest ? "Save your records" : "Your records are saved"));
    }
    setSpriteFrame(tessera::findChildById<engine::Sprite>(this, "icon_sign"),
                   guest ? "settings/icon_enter.png" : "sign/icon_sign_out.png");
}
