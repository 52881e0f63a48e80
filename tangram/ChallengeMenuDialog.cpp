/*
 * Builds the pause menu from an XML layout and ties its buttons to the stored settings. A tap on a
 * switch changes the setting first and then redraws the knob from the stored value, so the knob
 * does not keep a state of its own. The knobs are placed at once while building and slide after a
 * tap.
 */
#include "tangram/ChallengeMenuDialog.h"

#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include "economy/SkinManager.h"
#include "shell/LanguageList.h"
#include "shell/Settings.h"
#include "shell/Sounds.h"

namespace {

// Logs a missing button and returns null, so a faulty layout costs that button and the rest of the
// menu still works.
tessera::FlatButton* buttonOf(const engine::Node* content, const char* id) {
    auto* button = tessera::findChildById<tessera::FlatButton>(content, id);
    if (button == nullptr) {
        engine::logAt(engine::LogLevel::Error, "ChallengeMenuDialog: the layout has no button '%s'", id);
    }
    return button;
}

void bind(const engine::Node* content, const char* id, const std::function<void()>& onTap) {
    if (tessera::FlatButton* button = buttonOf(content, id)) {
        button->setCallBack(onTap);
    }
}

// Does nothing when the button or its "dot" is absent. If the frame is not in the cache, the knob
// keeps its old picture but still moves.
void moveKnob(const engine::Node* content, const char* id, bool on, bool animated) {
    auto* button = tessera::findChildById<tessera::FlatButton>(content, id);
    auto* dot = button != nullptr ? tessera::findChildById<engine::Sprite>(button, "dot") : nullptr;
    if (dot == nullptr) {
        return;
    }
    const std::string frameName = on ? "settings/switch_icon_on.png" : "settings/switch_icon_off.png";
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(frameName)) {
        dot->setSpriteFrame(frame);
    }
    // On a switch 80 points wide the knob rests at x = 16 when off and at 80 - 16 = 64 when on.
    const float width = button->getContentSize().width * button->getScaleX();
    const engine::Vec2 target(on ? width - ChallengeMenuDialog::kKnobInset : ChallengeMenuDialog::kKnobInset,
                              dot->getPositionY());
    // A quick second tap would otherwise leave two slides pulling the knob to opposite ends.
    dot->stopAllActions();
    if (animated) {
        dot->runAction(engine::MoveTo::create(ChallengeMenuDialog::kKnobSlide, target));
    } else {
        dot->setPosition(target);
    }
}

} // namespace

void ChallengeMenuDialog::makeContent() {
    bgOpacity = 178;
    dismissOnBack = true;
    content =
        tessera::makeNodeWithXml(nullptr, "layout/tangram/challenge_menu_dialog.xml", activeSkinOrEmpty().getConfig());
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "ChallengeMenuDialog: its layout builds nothing");
        return;
    }
    bind(content, "btn_close", [this] { dismiss(); });
    bind(content, "btn_music", [this] {
        Settings::setMusicOn(!Settings::isMusicOn(true));
        updateMusicBtn(true);
    });
    // A plain click listener: the button's own click would sound before the switch flips.
    if (tessera::FlatButton* sound = buttonOf(content, "btn_sound")) {
        sound->addClickEventListener([this](engine::Ref*) {
            // The setting is flipped before the click is played, so the effect is requested under
            // the new value.
            Settings::set(Settings::kSoundOn, !Settings::getBool(Settings::kSoundOn, true));
            Sounds::playEffect(Sounds::EffectType::Click, false);
            updateSoundBtn(true);
        });
    }
    bind(content, "btn_lang", [] {
        if (tessera::show<LanguageList>() == nullptr) {
            engine::logAt(engine::LogLevel::Warning, "ChallengeMenuDialog: the language list did not open");
        }
    });
    bind(content, "btn_back", [this] {
        // The dialog is dismissed before the result is reported, so the listener runs after the
        // dismissal has been requested.
        dismiss();
        notifyCallback(0);
    });
    updateMusicBtn(false);
    updateSoundBtn(false);
}

void ChallengeMenuDialog::updateMusicBtn(bool animated) {
    moveKnob(content, "btn_music", Settings::isMusicOn(true), animated);
}

void ChallengeMenuDialog::updateSoundBtn(bool animated) {
    moveKnob(content, "btn_sound", Settings::getBool(Settings::kSoundOn, true), animated);
}
