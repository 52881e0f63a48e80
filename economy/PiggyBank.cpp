#include "economy/PiggyBank.h"

PiggyBank* PiggyBank::findCurrent() {
    return nullptr;
}

void PiggyBank::onVirtualItemChanged(VirtualItemType /*item*/, float /*delay*/) {}

void PiggyBank::showSpark() {}
