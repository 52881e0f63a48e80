#pragma once

#include "framework/scene/DialogBase.h"

#include "bridge/AdListener.h"
#include "economy/CoinManager.h"

/// The offer of a prop that has run out (rotate or tangram hint): one for a rewarded video (paid by the ad
/// manager) or three for 150 coins; without the coins the buy button opens the shop over it. Hears the ad
/// manager from construction to destruction. Main thread only.
class MorePropDialog : public tessera::DialogBase, public AdListener {
public:
    using tessera::DialogBase::init;

    static constexpr int kPrice = 150;
    static constexpr int kBoughtAmount = 3;

    MorePropDialog();
    ~MorePropDialog() override;
    MorePropDialog(const MorePropDialog&) = delete;
    MorePropDialog& operator=(const MorePropDialog&) = delete;

    /// Stores the offered item and initialises the dialog with no delay. False (logged) for an item that has
    /// no offer, so that tessera::create<MorePropDialog>(item) gives null instead of an empty dialog.
    bool init(VirtualItemType item);
    /// Also takes the item's number, as scenes pass it.
    bool init(int itemNumber) { return init(static_cast<VirtualItemType>(itemNumber)); }

    void makeContent() override;
    void onRewardReceived(kAdUnit unit) override;

    VirtualItemType item = kRotate;

private:
    void buy();
};
