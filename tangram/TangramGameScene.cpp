#include "tangram/TangramGameScene.h"

TangramGameScene* TangramGameScene::getCurrent() {
    return nullptr;
}

engine::Vec2 TangramGameScene::getItemBtnPosition(VirtualItemType /*item*/) const {
    return {0, 0};
}

void TangramGameScene::showItemSpark(VirtualItemType /*item*/) {}
