/*
 * Draws LevelManager's level and experience as a bar and keeps the two in step. makeContent builds
 * the nodes from the layout and sets them at once to the present state; after that, while the node
 * is on stage, onGetExperience animates from what is on screen to the new state. The layout may
 * lack a child node, so the pointers are tested before use.
 */
#include "classic/LevelProgress.h"

#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/action/ProgressTo.h"
#include "engine/base/Log.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/layout/Align.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"

#include "economy/Skin.h"
#include "economy/SkinManager.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>

namespace {

constexpr const char* kLayout = "layout/common/level_progress.xml";
constexpr float kFullBarSeconds = 0.6f;
constexpr int kSparkZ = 10;

engine::Vec2 worldCenter(const engine::Node* node) {
    return node != nullptr ? node->convertToWorldSpace(tessera::getCenter(node)) : engine::Vec2(0, 0);
}

} // namespace

LevelProgress::~LevelProgress() {
    // A bar destroyed on stage (its scene torn down without exit) must not stay registered.
    if (m_listening) {
        LevelManager::shared()->removeListener(this);
    }
}

bool LevelProgress::init() {
    if (!engine::Node::init()) {
        return false;
    }
    makeContent();
    tessera::enableCascadeOpacityRecursively(this);
    return true;
}

void LevelProgress::makeContent() {
    const Skin* skin = SkinManager::shared()->getActiveSkin();
    const nlohmann::json params = skin != nullptr ? skin->getConfig() : nlohmann::json::object();
    engine::Node* built = tessera::makeNodeWithXml(this, kLayout, params);
    if (built == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "LevelProgress: '%s' did not build; the bar is empty", kLayout);
        return;
    }
    const engine::Size size = built->getContentSize();
    setContentSize(size);
    built->setAnchorPoint({0.5f, 0.5f});
    built->setPosition(size.width / 2, size.height / 2);

    m_level = tessera::findChildById<engine::Label>(built, "level");
    m_progress = tessera::findChildById<engine::ProgressTimer>(built, "progress");
    m_light = tessera::findChildById<engine::Node>(built, "light");

    LevelManager* levels = LevelManager::shared();
    // Both setters rely on the lookups and the content size set above: a null node is skipped, and
    // the light's position is a fraction of the width.
    setPercentage(levels->getCurrentProgress() * 100);
    setLevel(levels->curLevel);
}

void LevelProgress::onEnter() {
    engine::Node::onEnter();
    // The flag prevents a double registration; LevelManager would accept the same listener twice
    // and then call it twice.
    if (!m_listening) {
        LevelManager::shared()->addListener(this);
        m_listening = true;
    }
}

void LevelProgress::onExit() {
    if (m_listening) {
        LevelManager::shared()->removeListener(this);
        m_listening = false;
    }
    engine::Node::onExit();
}

void LevelProgress::onGetExperience() {
    LevelManager* levels = LevelManager::shared();
    // The level on screen is read back from the label, so a roll-over cut short before its number
    // changed is still seen as a rise and played again. Without a label the level counts as
    // unchanged.
    const int shown = m_level != nullptr ? std::atoi(m_level->getString().c_str()) : levels->curLevel;
    const int level = levels->curLevel;
    const float from = m_progress != nullptr ? m_progress->getPercentage() / 100 : 0;
    const float to = levels->getCurrentProgress();
    const float width = getContentSize().width;
    const float y = m_light != nullptr ? m_light->getPositionY() : 0;
    // Earlier animations are stopped where they stand and the new ones start from there; otherwise
    // two would move the same node.
    if (m_progress != nullptr) {
        m_progress->stopAllActions();
    }
    if (m_light != nullptr) {
        m_light->stopAllActions();
    }

    if (shown == level) {
        // The speed is constant, so the time follows the distance: 0.2 to 0.7 takes 0.5 * 0.6 =
        // 0.3 seconds.
        const float t = (to - from) * kFullBarSeconds;
        if (m_progress != nullptr) {
            m_progress->runAction(engine::Sequence::create(
                engine::ProgressTo::create(t, to * 100), engine::CallFunc::create([this, shown] { setLevel(shown); })));
        }
        if (m_light != nullptr) {
            m_light->runAction(engine::MoveTo::create(t, {to * width, y}));
        }
        return;
    }
    // The level rose: finish the old bar, show the new number, refill from empty.
    const float t = (1 - from) * kFullBarSeconds;
    const float refill = to * kFullBarSeconds;
    if (m_progress != nullptr) {
        // The zero-length step empties the bar at once; without it the last step would run
        // backwards from 100.
        m_progress->runAction(engine::Sequence::create(
            engine::ProgressTo::create(t, 100), engine::CallFunc::create([this, level] { setLevel(level); }),
            engine::ProgressFromTo::create(0, 0, 0), engine::ProgressTo::create(refill, to * 100)));
    }
    if (m_light != nullptr) {
        // The light has its own sequence with the same durations, which keeps it at the tip of the
        // fill; Place matches the bar's jump to empty.
        m_light->runAction(engine::Sequence::create(engine::MoveTo::create(t, {width, y}),
                                                    engine::Place::create({0, y}),
                                                    engine::MoveTo::create(refill, {to * width, y})));
    }
}

void LevelProgress::showSpark() {
    engine::Node* head = tessera::findChildById<engine::Node>(this, "head");
    if (head == nullptr) {
        return;
    }
    // In the head's own coordinates, as both effects become its children.
    const engine::Vec2 center = tessera::getCenter(head);
    if (engine::Sprite* flash = engine::Sprite::createWithFrameOrFile("level/level_head_light.png")) {
        flash->setPosition(center);
        // The flash starts invisible, grows to 1.4 in 0.1 seconds while fading in, fades out over
        // 0.16 and removes itself, so repeated sparks do not pile up nodes.
        flash->setScale(0);
        flash->setOpacity(0);
        head->addChild(flash, kSparkZ);
        flash->runAction(engine::Sequence::create(
            engine::Spawn::create(engine::FadeIn::create(0.1f),
                                  engine::EaseQuadIn::create(engine::ScaleTo::create(0.1f, 1.4f))),
            engine::FadeOut::create(0.16f), engine::RemoveSelf::create(true)));
    }
    if (engine::ParticleSystem* particle = engine::ParticleSystem::create("particle/done/done_light_level.plist")) {
        particle->setPosition(center);
        particle->setAutoRemoveOnFinish(true);
        head->addChild(particle, kSparkZ);
    }
}

engine::Vec2 LevelProgress::getChestWorldPosition() const {
    return worldCenter(tessera::findChildById<engine::Node>(this, "chest"));
}

engine::Vec2 LevelProgress::getHeadWorldPosition() const {
    return worldCenter(tessera::findChildById<engine::Node>(this, "head"));
}

void LevelProgress::setPercentage(float percent) {
    if (m_progress != nullptr) {
        m_progress->setPercentage(percent);
    }
    if (m_light != nullptr) {
        // The position needs a fraction, not a percentage: 50 on a bar 300 wide puts the light at
        // x = 150.
        m_light->setPositionX(percent / 100 * getContentSize().width);
    }
}

void LevelProgress::setLevel(int level) {
    if (m_level != nullptr) {
        m_level->setString(std::to_string(level));
    }
}
