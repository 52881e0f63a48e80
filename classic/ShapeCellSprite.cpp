/*
 * Draws one block as a sprite whose picture is looked up from its decor and state, with a shadow
 * child that follows the lift. The decor is stored before any lookup, because the resource getters
 * read it. pickUp and dropBack stop the running actions of the block and its shadow before
 * starting their own, so a quick reversal does not leave two animations pulling at the same
 * values.
 */
#include "classic/ShapeCellSprite.h"

#include "engine/action/ActionInterval.h"

#include "framework/layout/Align.h"

#include "classic/BlockDecorManager.h"
#include "classic/detail/ClassicArt.h"

namespace {

constexpr float kShadowDrop = 20;
constexpr float kLiftedShadowDrop = 26;

// The shadow is a child, so the place is in the block's own space: a 70 x 70 block with drop 20
// gives (35, 15).
engine::Vec2 shadowPlace(const engine::Sprite* block, float drop) {
    const engine::Size& size = block->getContentSize();
    return {size.width / 2, size.height / 2 - drop};
}

} // namespace

bool ShapeCellSprite::init(int newDecor) {
    decor = newDecor;
    if (!engine::Sprite::init() || !classic_detail::setPicture(this, getNormalRes())) {
        return false;
    }
    // A missing shadow is no failure: the field stays null and the block still shows, which is why
    // pickUp and dropBack test it.
    engine::Sprite* sprite = engine::Sprite::createWithFrameOrFile(BlockDecorManager::shared()->getBlockShadow());
    if (sprite != nullptr) {
        addChild(sprite, -1);
        sprite->setOpacity(153);
        tessera::Align(sprite).centerX(0).centerY(-kShadowDrop);
        shadow = sprite;
    }
    return true;
}

void ShapeCellSprite::setDecor(int newDecor) {
    decor = newDecor;
    classic_detail::setPicture(this, getNormalRes());
}

std::string ShapeCellSprite::getNormalRes() const {
    return BlockDecorManager::shared()->getBlockRes(BlockState::Normal, decor);
}

std::string ShapeCellSprite::getHighlightRes() const {
    return BlockDecorManager::shared()->getBlockRes(BlockState::Highlight, decor);
}

std::string ShapeCellSprite::getDisableRes() const {
    return BlockDecorManager::shared()->getBlockRes(BlockState::Disabled, decor);
}

void ShapeCellSprite::setHighlight(bool on) {
    if (on == highlighted) {
        return;
    }
    highlighted = on;
    classic_detail::setPicture(this, on ? getHighlightRes() : getNormalRes());
}

void ShapeCellSprite::setEnabled(bool on) {
    classic_detail::setPicture(this, on ? getNormalRes() : getDisableRes());
}

void ShapeCellSprite::pickUp() {
    stopAllActions();
    // A stopped action may have left the scale part way, so it is brought back to 1 here and in
    // dropBack.
    runAction(engine::ScaleTo::create(0.04f, 1));
    if (shadow != nullptr) {
        shadow->stopAllActions();
        shadow->runAction(engine::Spawn::create(engine::FadeTo::create(0.04f, 0),
                                                engine::MoveTo::create(0.04f, shadowPlace(this, kLiftedShadowDrop))));
    }
}

void ShapeCellSprite::dropBack(bool instant) {
    stopAllActions();
    runAction(engine::ScaleTo::create(0.03f, 1));
    if (shadow == nullptr) {
        return;
    }
    shadow->stopAllActions();
    if (instant) {
        shadow->setOpacity(204);
        shadow->setPosition(shadowPlace(this, kShadowDrop));
    } else {
        shadow->runAction(engine::Spawn::create(engine::FadeTo::create(0.03f, 153),
                                                engine::MoveTo::create(0.03f, shadowPlace(this, kShadowDrop))));
    }
}
