#include "economy/CoinHud.h"

#include "framework/layout/Align.h"

CoinHud* CoinHud::findCurrent() {
    return nullptr;
}

void CoinHud::onVirtualItemChanged(VirtualItemType /*item*/, float /*delay*/) {}

void CoinHud::showSpark() {}

engine::Vec2 CoinHud::getWorldPosition() const {
    return convertToWorldSpace(tessera::getCenter(this));
}
