/*
 * Keeps a block's decor and picture in step: both init and setDecor store the decor before setting
 * the picture, because getNormalRes reads the stored field.
 */
#include "tetris/TetrisShapeCellSprite.h"

#include "classic/BlockDecorManager.h"
#include "classic/detail/ClassicArt.h"

bool TetrisShapeCellSprite::init(int newDecor) {
    if (!engine::Sprite::init()) {
        return false;
    }
    decor = newDecor;
    return classic_detail::setPicture(this, getNormalRes());
}

std::string TetrisShapeCellSprite::getNormalRes() const {
    return BlockDecorManager::shared()->getBlockRes(BlockState::Normal, decor);
}

void TetrisShapeCellSprite::setDecor(int newDecor) {
    decor = newDecor;
    classic_detail::setPicture(this, getNormalRes());
}
