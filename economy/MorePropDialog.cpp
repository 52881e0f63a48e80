#include "economy/MorePropDialog.h"

#include "engine/base/Log.h"

bool MorePropDialog::init(VirtualItemType offered) {
    item = offered;
    engine::logAt(engine::LogLevel::Warning, "MorePropDialog: no props offer in this build (item %d)",
                  static_cast<int>(offered));
    return false;
}

void MorePropDialog::makeContent() {}

void MorePropDialog::onRewardReceived(kAdUnit /*unit*/) {}
