#include "classic/CollectItemAnimation.h"

#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/text/Label.h"

#include "framework/anim/AnimUtils.h"
#include "framework/anim/Labels.h"
#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/StringUtils.h"

#include "classic/GameScene.h"
#include "shell/Sounds.h"
#include "tangram/TangramGameScene.h"

namespace {

constexpr int kZOrder = 500;
constexpr float kArrivalWidth = 50;

/// The counter button's position and spark on the classic scene, else on the tangram scene.
engine::Vec2 counterPosition(VirtualItemType item) {
    if (const GameScene* game = GameScene::getCurrent()) {
        return game->getItemBtnPosition(item);
    }
    if (const TangramGameScene* tangram = TangramGameScene::getCurrent()) {
        return tangram->getItemBtnPosition(item);
    }
    return {0, 0};
}

void counterSpark(VirtualItemType item) {
    if (GameScene* game = GameScene::getCurrent()) {
        game->showItemSpark(item);
    } else if (TangramGameScene* tangram = TangramGameScene::getCurrent()) {
        tangram->showItemSpark(item);
    }
}

} // namespace

void CollectItemAnimation::show(engine::Node* node, VirtualItemType item, int amount, float delay) {
    if (node == nullptr) {
        return;
    }
    engine::Node* scene = GameScene::getCurrent();
    if (scene == nullptr) {
        scene = TangramGameScene::getCurrent();
    }
    if (scene == nullptr) {
        return;
    }
    // Made at the scene's origin, so the picture keeps its place on screen as it moves in.
    if (auto* animation = tessera::create<CollectItemAnimation>(node, item, amount, delay)) {
        scene->addChild(animation, kZOrder);
    }
}

bool CollectItemAnimation::init(engine::Node* node, VirtualItemType item, int amount, float delay) {
    if (!engine::Node::init() || node == nullptr) {
        return false;
    }
    tessera::resetParent(node, this);
    const engine::Vec2 start = node->convertToWorldSpace(tessera::getCenter(node));
    const engine::Vec2 target = counterPosition(item);
    const float distance = start.distance(target);
    const float width = node->getContentSize().width * node->getScaleX();
    const float arrivalScale = width > 0 ? node->getScale() * kArrivalWidth / width : node->getScale();
    const engine::Vec2 targetLocal = convertToNodeSpace(target) + (node->getPosition() - convertToNodeSpace(start));

    node->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay + 0.3f), engine::MoveBy::create(0.2f, (start - target) * 0.125f),
        engine::Spawn::create(engine::EaseCubicOut::create(engine::MoveTo::create(distance * 0.0015f, targetLocal)),
                              engine::ScaleTo::create(distance * 0.0015f, arrivalScale)),
        engine::FadeOut::create(0.1f), engine::RemoveSelf::create()));

    runAction(engine::Sequence::create(
        engine::DelayTime::create(delay + 1.2f), engine::CallFunc::create([this, item, amount, target] {
            counterSpark(item);
            Sounds::playEffect(Sounds::EffectType::CollectCoins, false);
            engine::Label* label =
                tessera::makeBMFontLabel(this, tessera::to_string("+ %d", amount), "fonts/fx_number.fnt");
            if (label == nullptr) {
                return;
            }
            label->setPosition(convertToNodeSpace(target));
            label->setOpacity(0);
            label->runAction(engine::Sequence::create(
                engine::Spawn::create(engine::FadeIn::create(0.1f), engine::MoveBy::create(0.4f, {0, 80})),
                engine::DelayTime::create(0.3f), engine::FadeOut::create(0.2f), engine::RemoveSelf::create()));
        }),
        engine::DelayTime::create(1.0f), engine::RemoveSelf::create()));
    return true;
}
