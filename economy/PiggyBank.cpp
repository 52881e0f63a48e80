#include "economy/PiggyBank.h"

#include "framework/layout/Align.h"

PiggyBank* PiggyBank::findCurrent() {
    return nullptr;
}

void PiggyBank::onVirtualItemChanged(VirtualItemType /*item*/, float /*delay*/) {}

void PiggyBank::showSpark() {}

engine::Vec2 PiggyBank::getWorldPosition() const {
    return convertToWorldSpace(tessera::getCenter(this));
}
