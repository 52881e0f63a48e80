/*
 * Ends a falling-block game by counting up the final score over a darkened backdrop and playing a
 * celebration. init stores the score, makeContent builds the layout, and showEnterAnimation fades
 * the backdrop in and then calls onEnterAnimationFinished, which starts the celebration and the
 * entrance document. From then on m_blocker covers the dialog, until either the document's
 * "finish" callback or one of the fallbacks there calls removeBlocker.
 */
#include "tetris/TetrisDoneDialog.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/SpineAnimation.h"
#include "framework/anim/XmlAction.h"
#include "framework/i18n/Localization.h"
#include "framework/layout/Align.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"
#include "framework/widgets/ScoreController.h"
#include "framework/widgets/ShallowTouches.h"

#include "classic/detail/ClassicArt.h"
#include "shell/Sounds.h"
#include "tetris/detail/DialogButtons.h"

namespace {

constexpr uint8_t kBackdrop = 204;
constexpr const char* kEnterDocument = "anim/tetris_done_dialog_anim";

// A null parent is ignored, so the result of a lookup can be passed straight in. The offset counts
// from the middle of parent's content box: a 200 x 60 parent and offset {0, 0} give (100, 30).
void addCentredParticle(engine::Node* parent, const std::string& file, engine::Vec2 offset) {
    if (parent == nullptr) {
        return;
    }
    if (engine::ParticleSystem* particle = classic_detail::makeParticle(file)) {
        const engine::Size& size = parent->getContentSize();
        particle->setPosition(engine::Vec2(size.width / 2, size.height / 2) + offset);
        parent->addChild(particle);
    }
}

} // namespace

bool TetrisDoneDialog::init(int score) {
    // Stored before the base init, so the score is in place whenever makeContent reads it.
    m_score = score;
    bgOpacity = kBackdrop;
    return DialogBase::init(0.0f);
}

void TetrisDoneDialog::makeContent() {
    bgOpacity = kBackdrop;
    setOpacity(kBackdrop);
    content =
        tessera::makeNodeWithXml(nullptr, "layout/tetris/tetris_done_dialog.xml", {{"title", tessera::L_STR("SCORE")}});
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "TetrisDoneDialog: its layout makes no node");
        return;
    }
    for (auto [id, code] : {std::pair{"btn_new", kNewGame}, std::pair{"btn_back", kBack}}) {
        if (tessera::FlatButton* button = tetris_detail::bindResult(this, content, id, code)) {
            // With cascading on, the zero opacity hides the button's children too.
            button->setCascadeOpacityEnabled(true);
            button->setOpacity(0);
        }
    }
    if (auto* label = tessera::findChildById<engine::Label>(content, "label_score")) {
        tessera::ScoreController* counter = tessera::ScoreController::create(label);
        counter->setScore(0);
        // The count starts when the content is made, not when the entrance ends. The curve is the
        // identity, so it adds no easing.
        counter->increaseTo(m_score, [](float t) { return t; });
    }
}

void TetrisDoneDialog::showEnterAnimation(float delay) {
    setOpacity(0);
    // Drops an entrance still under way, so a repeated call does not reach
    // onEnterAnimationFinished twice. With delay 0 the callback comes after 0.45 s: 0.3 waiting
    // and 0.15 fading.
    stopAllActions();
    runAction(engine::Sequence::create(engine::DelayTime::create(delay + 0.3f),
                                       engine::FadeTo::create(0.15f, kBackdrop),
                                       engine::CallFunc::create([this] { onEnterAnimationFinished(); })));
}

tessera::SpineAnimation* TetrisDoneDialog::createDoneSpine(engine::Node* parent, const std::string& name) {
    const std::string base = "spine/done/done_best_" + name;
    auto* spine = tessera::make<tessera::SpineAnimation>(parent, base + ".json", base + ".atlas");
    if (spine == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "TetrisDoneDialog: the skeleton '%s' does not load", base.c_str());
        return nullptr;
    }
    const std::string start = "done_" + name + "_start";
    const std::string stop = "done_" + name + "_stop";
    spine->setAnimation(1, start, false);
    // The names are captured by copy because the callback outlives this function. The test lets
    // only the end of the start animation begin the loop; other completions are ignored.
    spine->setOnCompleteCallback([spine, start, stop](const std::string& finished) {
        if (finished == start) {
            spine->setAnimation(2, stop, true);
        }
    });
    return spine;
}

void TetrisDoneDialog::showNewRecordAnimation() {
    if (auto* holder = tessera::findChildById<engine::Node>(content, "node_done")) {
        if (engine::Sprite* crown = engine::Sprite::createWithFrameOrFile("done/img_crown.png")) {
            crown->setName("crown");
            holder->addChild(crown, -1);
            tessera::Align(crown).centerX(0).centerY(402);
        }
    }
    const engine::Size size = getContentSize();
    const float y = size.height / 2 + 60;
    if (tessera::SpineAnimation* left = createDoneSpine(this, "spaker")) {
        left->setName("speak_left");
        const engine::Size box = left->getContentSize();
        // Puts the left edge 40 inside the dialog whatever the anchor: a box 200 wide with anchor
        // 0.5 goes to x = 140.
        left->setPosition(40 + left->getAnchorPoint().x * box.width, y);
    }
    if (tessera::SpineAnimation* right = createDoneSpine(this, "spaker")) {
        right->setName("speak_right");
        right->setScaleX(-1);
        // Mirrored: the anchor's share of the width now lies to the right of the position.
        const engine::Size box = right->getContentSize();
        // In a dialog 720 wide, a 200-wide box with anchor 0.25 goes to x = 630, and its right
        // edge falls on 680.
        right->setPosition(size.width - 40 - right->getAnchorPoint().x * box.width, y);
    }
    // The half widths cancel against the centring, so the two emitters sit 50 outside the left and
    // right edges, 140 above the middle.
    addCentredParticle(this, "particle/done_flower_left.plist", {-size.width / 2 - 50, 140});
    addCentredParticle(this, "particle/done_flower_right.plist", {size.width / 2 + 50, 140});
}

void TetrisDoneDialog::onEnterAnimationFinished() {
    Sounds::playEffect(Sounds::EffectType::GameDone, false);
    showNewRecordAnimation();
    m_blocker = tessera::create<tessera::ShallowTouches>();
    if (m_blocker != nullptr) {
        addChild(m_blocker.get());
    }
    if (content == nullptr) {
        removeBlocker();
        return;
    }
    if (engine::Sprite* light = engine::Sprite::createWithFrameOrFile("done/done_light_boom.png")) {
        light->setName("light");
        content->addChild(light);
        tessera::Align(light).centerX(0).centerY(180);
    }
    for (auto [id, animation] :
         {std::pair{"spine_plant", "done_plant_start"}, std::pair{"spine_banner", "done_ribbon_start"}}) {
        if (auto* spine = tessera::findChildById<tessera::SpineAnimation>(content, id)) {
            spine->setVisible(true);
            spine->setAnimation(1, animation, false);
        }
    }
    addCentredParticle(tessera::findChildById<engine::Node>(content, "label_score"), "particle/done_number_light.plist",
                       {0, 0});
    // Read right before the call, because an unchanged count is the sign that the document started
    // nothing. If "finish" has already run by the check below, m_blocker is null and no warning is
    // logged.
    const size_t before = content->getNumberOfRunningActions();
    tessera::runActionWithXml(content, kEnterDocument, {{"finish", [this] { removeBlocker(); }}});
    if (m_blocker != nullptr && content->getNumberOfRunningActions() == before) {
        engine::logAt(engine::LogLevel::Warning, "TetrisDoneDialog: '%s' did not run; the buttons are free at once",
                      kEnterDocument);
        removeBlocker();
    }
}

void TetrisDoneDialog::removeBlocker() {
    // Several paths may call this; after the first call m_blocker is null and the rest do nothing.
    if (m_blocker != nullptr) {
        m_blocker->removeFromParent();
        m_blocker = nullptr;
    }
}
