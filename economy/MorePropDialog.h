#pragma once

#include "framework/scene/DialogBase.h"

#include "bridge/AdListener.h"
#include "economy/CoinManager.h"

/// The offer of a prop that has run out: one for a rewarded video or three for coins. Not built yet: init logs
/// once and fails, so tessera::create<MorePropDialog>(item) gives null and nothing opens. Main thread only.
class MorePropDialog : public tessera::DialogBase, public AdListener {
public:
    using tessera::DialogBase::init;

    /// Stores the offered item; fails in this build.
    bool init(VirtualItemType item);
    /// Also takes the item's number, as scenes pass it.
    bool init(int itemNumber) { return init(static_cast<VirtualItemType>(itemNumber)); }

    void makeContent() override;
    void onRewardReceived(kAdUnit unit) override;

    VirtualItemType item = kRotate;
};
