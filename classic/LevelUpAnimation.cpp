/*
 * Grants the reward of one level-up and shows it flying from the level bar's chest to the menu or
 * an item button. show() puts the node on the current classic scene; init grants the reward, makes
 * its icon and starts FlyIcon. The caller sets onFinished on the returned node, and the flight's
 * "callback" runs it so that the chain of level-ups can go on.
 */
#include "classic/LevelUpAnimation.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include "framework/anim/XmlAction.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/StringUtils.h"

#include "classic/GameScene.h"
#include "classic/LevelProgress.h"
#include "economy/CoinManager.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "shell/Sounds.h"

#include <nlohmann/json.hpp>

namespace {

constexpr int kZOrder = 500;
constexpr float kRotateCountDelay = 3.5f;
constexpr const char* kFlight = "anim/level_up_animation";
constexpr const char* kNoFlightTimer = "level_up_no_flight";

// The flight's parameters are passed as text: (12.5, 40) becomes "12.500000, 40.000000".
std::string point(const engine::Vec2& p) {
    return tessera::to_string("%f, %f", static_cast<double>(p.x), static_cast<double>(p.y));
}

} // namespace

// A new skin goes first; otherwise one kRotate is added. Null therefore means kRotate, not
// failure. Each call grants again, so it must run once per level-up.
Skin* grantLevelReward() {
    SkinManager* skins = SkinManager::shared();
    if (Skin* skin = skins->checkNewSkin()) {
        skins->unlockSkin(skin);
        return skin;
    }
    CoinManager::shared()->add(kRotate, 1, kRotateCountDelay);
    return nullptr;
}

LevelUpAnimation::~LevelUpAnimation() {
    onFinished = nullptr;
}

LevelUpAnimation* LevelUpAnimation::show() {
    GameScene* scene = GameScene::getCurrent();
    // Nothing has been granted at this point; null tells LevelManager to grant the reward itself.
    if (scene == nullptr) {
        return nullptr;
    }
    auto* animation = tessera::create<LevelUpAnimation>();
    if (animation == nullptr) {
        return nullptr;
    }
    animation->setContentSize(engine::Director::shared()->getVisibleSize());
    animation->setPosition(0, 0);
    scene->addChild(animation, kZOrder);
    return animation;
}

bool LevelUpAnimation::init() {
    if (!engine::Node::init()) {
        return false;
    }
    // Failure must be reported before this point: once the reward is granted, a null from show()
    // would make LevelManager grant a second one.
    if (Skin* skin = grantLevelReward()) {
        skinReward = true;
        rewardIcon = engine::Sprite::createWithFrameOrFile(tessera::to_string("get/get_skin_%d.png", skin->getId()));
    } else {
        skinReward = false;
        rewardIcon = engine::Sprite::createWithFrameOrFile("level/img_rotate.png");
    }
    if (rewardIcon != nullptr) {
        addChild(rewardIcon);
        rewardIcon->setScale(0);
    }
    FlyIcon();
    Sounds::playEffect(Sounds::EffectType::LevelUp, false);
    return true;
}

void LevelUpAnimation::FlyIcon() {
    GameScene* scene = GameScene::getCurrent();
    if (rewardIcon == nullptr || scene == nullptr) {
        // Without a flight nothing reaches "callback": go on with the chain on the next frame, once the owner
        // has set onFinished, and leave.
        engine::logAt(engine::LogLevel::Warning, "LevelUpAnimation: no reward icon or classic scene; nothing flies");
        scheduleOnce(
            [this](float) {
                // onFinished runs the caller's code, which might release this node; the reference
                // keeps it alive for the removal that follows.
                engine::RefPtr<engine::Node> keep(this);
                if (onFinished) {
                    onFinished();
                }
                removeFromParentAndCleanup(true);
            },
            0, kNoFlightTimer);
        return;
    }
    const auto* bar = tessera::findChildById<LevelProgress>(scene, "level_progress");
    const engine::Vec2 chest = bar != nullptr ? bar->getChestWorldPosition() : engine::Vec2(0, 0);
    const engine::Vec2 cell = scene->metrics.getCellOrigin({5, 4});
    const engine::Vec2 end = skinReward ? scene->getMenuPosition() : scene->getItemBtnPosition(kRotate);
    // The control point lies halfway across to the cell and 100 above the chest: chest (300, 900)
    // and cell (400, 500) give control (350, 1000) and mid (400, 770).
    const engine::Vec2 control((chest.x + cell.x) * 0.5f, chest.y + 100);
    const nlohmann::json params = {
        {"begin", point(chest)},
        {"delay", tessera::to_string("%f", skinReward ? 1.2 : 0.8)},
        {"c1", point(control)},
        {"c2", point(control)},
        {"mid", point({cell.x, cell.y + 270})},
        {"end", point(end)},
    };
    // Copied so that "spark" does not depend on this node; it also asks for the current scene
    // again, which may have changed since the start.
    const bool skin = skinReward;
    // "callback" and "finish" are separate events: the first hands on to the level-up chain and
    // leaves this node in place, the second removes it.
    tessera::runActionWithXml(rewardIcon, kFlight, params,
                              {
                                  {"callback",
                                   [this] {
                                       if (onFinished) {
                                           onFinished();
                                       }
                                   }},
                                  {"spark",
                                   [skin] {
                                       if (GameScene* current = GameScene::getCurrent()) {
                                           if (skin) {
                                               current->showMenuSpark();
                                           } else {
                                               current->showItemSpark(kRotate);
                                           }
                                       }
                                       Sounds::playEffect(Sounds::EffectType::CollectCoins, false);
                                   }},
                                  {"finish", [this] { removeFromParentAndCleanup(true); }},
                              });
}
