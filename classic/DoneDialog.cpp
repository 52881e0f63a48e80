/*
 * Turns a final score into the game-over dialog and plays its entrance as a chain of callbacks.
 * init reads the records, has the content built and only then stores the score and clears the
 * saved game. showEnterAnimation fades the backdrop in and calls onEnterAnimationFinished, which
 * puts up a touch shield and starts the XML animation; that calls onExp, onButtonParticle and
 * onFinish by name. onFinish takes the shield away, so the path without content has to reach it
 * too. score, recordType and the points values are snapshots that the later steps work from.
 */
#include "classic/DoneDialog.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

#include "framework/anim/SpineAnimation.h"
#include "framework/anim/XmlAction.h"
#include "framework/i18n/Localization.h"
#include "framework/layout/Align.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/FlatButton.h"
#include "framework/widgets/ShallowTouches.h"
#include "services/feedback/RateDialog.h"

#include "analytics/Stats.h"
#include "classic/FlyExpAnimation.h"
#include "classic/PointsManager.h"
#include "classic/StateManager.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "social/LeaderboardDialog.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

constexpr int kShieldZOrder = 1000;
// Node names given in showNewRecordAnimation, by which showExitAnimation finds the speakers again.
constexpr const char* kSpeakerLeft = "speak_left";
constexpr const char* kSpeakerRight = "speak_right";

// The spine name without its folder, and the two text keys that makeContent passes through L_STR.
struct RecordLook {
    const char* spine;
    const char* title; // null: a random "INSPIRIT_%d"
    const char* next;
};

// Indexed by record type, so the order of the rows matters. A row's "next" is the title of the row
// after it; the last row has none and repeats its own, and makeContent hides that line.
constexpr std::array<RecordLook, 6> kLooks = {{
    {"done_best_normal", nullptr, "Best Today"},
    {"done_best_today", "Best Today", "Best This Week"},
    {"done_best_week", "Best This Week", "Best This Month"},
    {"done_best_month", "Best This Month", "Best This Year"},
    {"done_best_year", "Best This Year", "Best of All Time"},
    {"done_best_all", "Best of All Time", "Best of All Time"},
}};

// A type outside the table, such as -1 or 6, falls back to row 0, the look without a record.
const RecordLook& lookOf(int type) {
    return kLooks[static_cast<size_t>(type >= 0 && type < static_cast<int>(kLooks.size()) ? type : 0)];
}

// The parent holds the new particle; the result is null when there is no parent or the file makes
// no particle, so callers test it before placing it.
engine::ParticleSystem* addParticle(engine::Node* parent, const std::string& file) {
    if (parent == nullptr) {
        return nullptr;
    }
    engine::ParticleSystem* particle = engine::ParticleSystem::create(file);
    if (particle != nullptr) {
        parent->addChild(particle);
    }
    return particle;
}

} // namespace

// Type 2 gives "spine/done/done_best_week", or "spine/done_christmas/done_best_week" for
// Christmas.
std::string doneSpineFor(int recordType, bool christmas) {
    return std::string(christmas ? "spine/done_christmas/" : "spine/done/") + lookOf(recordType).spine;
}

bool DoneDialog::init(int finalScore, float delay) {
    bgOpacity = kBackdropOpacity;
    // Score and points are set ahead of the base init, since makeContent runs inside it and needs
    // the score.
    score = finalScore;
    const PointsManager* points = PointsManager::shared();
    pointsLevel = points->pointLevel;
    pointsExp = points->pointExp;
    StateManager* state = StateManager::shared();
    // Has to be asked before updateDateRecords below: once stored, the score would be compared
    // with itself.
    recordBroken = state->getBreakHighScore(score).type != HighScore::kNone;
    if (!tessera::DialogBase::init(delay)) {
        return false;
    }
    // Reached only when the dialog was built, so a failed init leaves the records and the saved
    // game as they were.
    state->updateDateRecords(score);
    state->clearGameState();
    return true;
}

void DoneDialog::makeContent() {
    const StateManager* state = StateManager::shared();
    SkinManager* skins = SkinManager::shared();
    const bool christmas = skins->isChristmasSkin();
    const int type = state->getBreakHighScore(score).type;
    // Limited in the same way as in lookOf, so the stored type and the look shown agree.
    recordType = type >= 0 && type < static_cast<int>(kLooks.size()) ? type : 0;
    const RecordLook& look = lookOf(recordType);

    const Skin* skin = skins->getActiveSkin();
    nlohmann::json params = skin != nullptr ? skin->getConfig() : nlohmann::json::object();
    if (!params.is_object()) {
        params = nlohmann::json::object();
    }
    params["spine"] = doneSpineFor(recordType, christmas);
    // Only row 0 has no title and draws one of the numbered lines instead.
    params["title"] = tessera::L_STR(
        look.title != nullptr ? std::string(look.title) : tessera::to_string("INSPIRIT_%d", engine::randomInt(1, 5)));
    params["next_label"] = tessera::L_STR(look.next);
    params["plant_spine"] = christmas ? "spine/done_christmas/done_christmas_plant" : "spine/done/done_plant";
    // The next score is read while the records still lack this game's result.
    params["next_score"] = std::to_string(state->getNextHighScore(score).score);
    params["score"] = std::to_string(score);
    content = tessera::makeNodeWithXml(nullptr, "layout/game/done_dialog.xml", params);
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "DoneDialog: layout/game/done_dialog.xml makes no node");
    }

    auto* bar = tessera::findChildById<engine::Node>(content, "level_progress");
    if (auto* particle = tessera::findChildById<engine::ParticleSystem>(bar, "particle")) {
        // Kept still until onExp restarts it, when the experience sets off for the bar.
        particle->stopSystem();
    }
    if (auto* restart = tessera::findChildById<tessera::FlatButton>(content, "btn_new")) {
        restart->setCallBack([this] {
            notifyCallback(1);
            dismiss();
            Stats::onEvent("Game_done_restart");
        });
    }
    // Opens over this dialog without notifying or dismissing, so the player can still start a new
    // game afterwards.
    if (auto* leaderboard = tessera::findChildById<tessera::FlatButton>(content, "btn_leaderboard")) {
        leaderboard->setCallBack([] {
            (void)tessera::show<LeaderboardDialog>(0.0f);
            Stats::onEvent("Leaderboard_result_click");
        });
    }
    if (recordType == HighScore::kAllTime) {
        // Nothing is left to beat: the whole row goes, the number with its caption.
        for (const char* id : {"label_next", "next_score"}) {
            if (auto* part = tessera::findChildById<engine::Node>(content, id)) {
                part->setVisible(false);
            }
        }
    }
    Stats::onEvent("Recommend_result_show");
}

// After a continue the fade starts at the given delay and lasts 0.15 seconds. Otherwise it waits
// 0.3 seconds longer and the backdrop appears at once: with delay 0 the next step comes after
// about 0.15 or 0.3 seconds.
void DoneDialog::showEnterAnimation(float delay) {
    const bool continued = StateManager::shared()->getSavedData().continueUsed;
    setOpacity(0);
    stopAllActions();
    runAction(engine::Sequence::create(engine::DelayTime::create(continued ? delay : delay + 0.3f),
                                       engine::FadeTo::create(continued ? 0.15f : 0.0f, bgOpacity),
                                       engine::CallFunc::create([this] { onEnterAnimationFinished(); })));
}

void DoneDialog::onEnterAnimationFinished() {
    // The shield keeps touches from the buttons while the entrance plays. The null test prevents a
    // second one, which onFinish would not remove because only one pointer is kept.
    if (m_shield == nullptr) {
        m_shield = tessera::make<tessera::ShallowTouches>(this);
        if (m_shield != nullptr) {
            m_shield->setLocalZOrder(kShieldZOrder);
        }
    }
    if (recordBroken) {
        showNewRecordAnimation();
    }
    // Without content no XML animation runs and "finish" never comes, so the shield is taken down
    // here.
    if (content == nullptr) {
        onFinish();
        return;
    }
    if (engine::Sprite* light = engine::Sprite::createWithFrameOrFile("done/done_light_boom.png")) {
        light->setName("light");
        light->setPosition(tessera::getCenter(content) + engine::Vec2(0, 180));
        // Behind the texts and the banner: its rays over them made them hard to read.
        content->addChild(light, -2);
    }
    for (const auto& [id, animation] :
         {std::pair{"spine_plant", "done_plant_start"}, std::pair{"spine_banner", "done_ribbon_start"}}) {
        if (auto* spine = tessera::findChildById<tessera::SpineAnimation>(content, id)) {
            spine->setVisible(true);
            spine->setAnimation(1, animation, false);
        }
    }
    auto* scoreLabel = tessera::findChildById<engine::Node>(content, "label_score");
    if (engine::ParticleSystem* particle = addParticle(scoreLabel, "particle/done_number_light.plist")) {
        particle->setPosition(tessera::getCenter(scoreLabel));
    }
    // The keys are the names the XML uses to call back; without "finish" the shield would stay up.
    tessera::runActionWithXml(content, "anim/done_dialog_anim",
                              {{"exp", [this] { onExp(); }},
                               {"btn_particle", [this] { onButtonParticle(); }},
                               {"finish", [this] { onFinish(); }}});
}

void DoneDialog::onExp() {
    auto* bar = tessera::findChildById<engine::Node>(content, "level_progress");
    if (auto* particle = tessera::findChildById<engine::ParticleSystem>(bar, "particle")) {
        particle->resetSystem();
    }
    // Level and experience are the values init kept, turned back into one total for the flight.
    const int experience = PointsManager::convertToOriginScore(pointsLevel, pointsExp);
    const auto* scoreLabel = tessera::findChildById<engine::Node>(content, "label_score");
    // The flight starts from the middle of the score in world coordinates, or from (0, 0) when the
    // layout has no score label.
    const engine::Vec2 from =
        scoreLabel != nullptr ? scoreLabel->convertToWorldSpace(tessera::getCenter(scoreLabel)) : engine::Vec2();
    if (auto* flight = tessera::create<FlyExpAnimation>(experience, from)) {
        addChild(flight);
    }
}

void DoneDialog::onButtonParticle() {
    auto* restart = tessera::findChildById<engine::Node>(content, "btn_new");
    engine::ParticleSystem* particle = engine::ParticleSystem::create("particle/done/light_button.plist");
    if (restart == nullptr || particle == nullptr) {
        return;
    }
    // The negative order draws the glow behind the button's own picture.
    restart->addChild(particle, -1);
    tessera::Align(particle).centerX(0).topMargin(0);
}

void DoneDialog::onFinish() {
    // The shield goes first, so that it is not in place when the rating dialog opens. Clearing the
    // pointer makes a second call harmless.
    if (m_shield != nullptr) {
        m_shield->removeFromParentAndCleanup(true);
        m_shield = nullptr;
    }
    if (RateDialog::isReady(score)) {
        (void)tessera::show<RateDialog>(0.0f);
    }
}

// The crown and its light hang on the content and are skipped without it; speakers and flowers
// hang on the dialog and appear either way. The orders -1, -2 and -3 put the crown before the
// light boom and the turning light behind both, whichever is added first.
void DoneDialog::showNewRecordAnimation() {
    if (content != nullptr) {
        const engine::Vec2 centre = tessera::getCenter(content);
        if (engine::Sprite* crown = engine::Sprite::createWithFrameOrFile("done/img_crown.png")) {
            crown->setName("crown");
            crown->setPosition(centre + engine::Vec2(0, 402));
            content->addChild(crown, -1);
        }
        if (auto* light = tessera::create<tessera::SpineAnimation>("spine/bg_light.json", "spine/bg_light.atlas")) {
            light->setName("bg_light");
            light->setPosition(centre + engine::Vec2(0, 375));
            light->setAnimation(1, "bg_light", true);
            light->setScale(0);
            light->runAction(engine::ScaleTo::create(0.3f, 2));
            content->addChild(light, -3);
        }
    }

    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    for (const bool left : {true, false}) {
        auto* speaker = tessera::create<tessera::SpineAnimation>("spine/done/done_best_spaker.json",
                                                                 "spine/done/done_best_spaker.atlas");
        if (speaker == nullptr) {
            continue;
        }
        speaker->setName(left ? kSpeakerLeft : kSpeakerRight);
        if (!left) {
            speaker->setScaleX(-1);
        }
        // Half the width is added so that the outer edge, not the centre, keeps 40 from the side.
        // On a dialog 720 wide a speaker 120 wide stands at 100 on the left and at 620 on the
        // right.
        const float halfWidth = speaker->getBoundingBox().size.width / 2;
        speaker->setPosition(left ? 40 + halfWidth : size.width - 40 - halfWidth, centre.y + 60);
        speaker->setAnimation(1, "done_spaker_start", false);
        speaker->setOnCompleteCallback([speaker](const std::string& name) {
            // The name test lets only the opening clip start the loop; the loop's own completions
            // pass through without setting it again.
            if (name == "done_spaker_start") {
                speaker->setAnimation(2, "done_spaker_stop", true);
            }
        });
        addChild(speaker);
    }
    for (const bool left : {true, false}) {
        engine::ParticleSystem* flowers =
            addParticle(this, left ? "particle/done_flower_left.plist" : "particle/done_flower_right.plist");
        if (flowers == nullptr) {
            continue;
        }
        const float halfWidth = flowers->getBoundingBox().size.width / 2;
        // Here the outer edge reaches 50 beyond the side: an emitter 200 wide on a 720 dialog is
        // centred at 50 and at 670.
        flowers->setPosition(left ? -50 + halfWidth : size.width + 50 - halfWidth, centre.y + 140);
    }
}

void DoneDialog::showExitAnimation() {
    tessera::DialogBase::showExitAnimation();
    // The speakers are children of the dialog, not of the content, so they get their own move
    // outwards. Without a broken record there are none and the lookup finds nothing.
    for (const auto& [name, dx] : {std::pair{kSpeakerLeft, -200.0f}, std::pair{kSpeakerRight, 200.0f}}) {
        if (engine::Node* speaker = getChildByName(name)) {
            speaker->runAction(engine::MoveBy::create(0.12f, engine::Vec2(dx, 0)));
        }
    }
}
