/*
 * Shows a short banner over the classic scene when a score breaks a period record. show needs a
 * current scene and a banner whose init succeeded before it places anything. init asks
 * StateManager which record is broken, picks the caption skeleton for it, and starts the caption,
 * the light and the sound. The end of the light animation then starts the fade and the removal.
 */
#include "classic/BreakRecordsAnim.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"

#include "framework/anim/SpineAnimation.h"
#include "framework/scene/NodeTemplates.h"

#include "classic/GameScene.h"
#include "classic/StateManager.h"
#include "shell/Sounds.h"

#include <map>
#include <string>

namespace {

constexpr float kAboveCentre = 370;
constexpr float kFadeSeconds = 0.3f;
constexpr int kTrack = 1;

// Null for a type without a caption; init takes that as no record broken.
const char* fontSkeleton(int type) {
    static const std::map<int, const char*> kByType = {
        {HighScore::kToday, "spine/break_records/break_font_today.json"},
        {HighScore::kThisWeek, "spine/break_records/break_font_week.json"},
        {HighScore::kThisMonth, "spine/break_records/break_font_month.json"},
        {HighScore::kThisYear, "spine/break_records/break_font_year.json"},
        {HighScore::kAllTime, "spine/break_records/break_font_all.json"},
    };
    const auto found = kByType.find(type);
    return found != kByType.end() ? found->second : nullptr;
}

} // namespace

void BreakRecordsAnim::show(int score) {
    GameScene* scene = GameScene::getCurrent();
    if (scene == nullptr) {
        return;
    }
    auto* banner = tessera::create<BreakRecordsAnim>(score);
    if (banner == nullptr) {
        return;
    }
    const engine::Size size = scene->getContentSize();
    banner->setPosition(size.width / 2, size.height / 2 + kAboveCentre);
    scene->addChild(banner);
}

bool BreakRecordsAnim::init(int score) {
    if (!engine::Node::init()) {
        return false;
    }
    const char* font = fontSkeleton(StateManager::shared()->getBreakHighScore(score).type);
    // Leaving before the sound is played keeps a score without a record silent.
    if (font == nullptr) {
        return false;
    }
    if (auto* caption = tessera::make<tessera::SpineAnimation>(this, font, "")) {
        caption->setAnimation(kTrack, "break_font", false);
    }
    if (auto* light = tessera::make<tessera::SpineAnimation>(this, "spine/break_records/break_light.json", "")) {
        light->setAnimation(kTrack, "break_light", false);
        light->setOnCompleteCallback([this](const std::string& name) {
            // Only the end of the light's own animation may close the banner.
            if (name != "break_light") {
                return;
            }
            // A fade changes the banner's own opacity, so the cascade has to be on first;
            // otherwise the caption and the light would stay opaque until they vanish. It is set
            // here, when the children exist.
            tessera::enableCascadeOpacityRecursively(this);
            // RemoveSelf comes last because it takes the banner off the scene, which may free it.
            runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create()));
        });
    }
    Sounds::playEffect(Sounds::EffectType::NewRecord, false);
    return true;
}
