/*
 * Offers a prop from a table that ties each item to its texts, icon, ad unit and event names.
 * init() rejects an item without a row, and makeContent() fills an XML layout and wires its
 * buttons. The dialog then closes through the close button, a purchase with coins, or a reward
 * reported by the ad manager. The last two play a collect animation from an icon of the content
 * before dismissing, and both check `dismissed` first so that neither acts on a dialog that is
 * already going.
 */
#include "economy/MorePropDialog.h"

#include "engine/base/Log.h"

#include "framework/i18n/Localization.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include "analytics/Stats.h"
#include "bridge/AdManager.h"
#include "classic/CollectItemAnimation.h"
#include "economy/ShopDialog.h"
#include "economy/SkinManager.h"

#include <string>

namespace {

// One row per item on offer. `title` is a key for L_STR, while `icon` goes to the layout
// unchanged.
struct Offer {
    VirtualItemType item;
    const char* title;
    const char* icon;
    kAdUnit unit;
    const char* openEvent;
    const char* buyEvent;
};

// The units 12 and 16 are repeated in onRewardReceived(); a row with another unit must be added
// there too, or its reward will not close the dialog.
constexpr Offer kOffers[] = {
    {kRotate, "MORE ROTATES", "prop/icon_rotate.png", 12, "Ad_add_rotate_show", "Prop_rotate_get_coin"},
    {kBrickHint, "MORE HINTS", "tangram/icon_hint.png", 16, "Ad_add_brick_hint_show", "Prop_hint_get_coin"},
};

// The result points into the constant table, so it stays valid and is not to be freed.
const Offer* findOffer(VirtualItemType item) {
    for (const Offer& offer : kOffers) {
        if (offer.item == item) {
            return &offer;
        }
    }
    return nullptr;
}

constexpr uint8_t kBackdrop = 178;

} // namespace

MorePropDialog::MorePropDialog() {
    AdManager::shared()->addListener(this);
}

MorePropDialog::~MorePropDialog() {
    // Pairs with the constructor; without it the ad manager would keep a pointer to a destroyed
    // dialog.
    AdManager::shared()->removeListener(this);
}

bool MorePropDialog::init(VirtualItemType offered) {
    // Stored before the base is initialised, because makeContent() and buy() look the offer up by
    // this field.
    item = offered;
    // An empty dialog would be a dark layer swallowing every touch, with no way out.
    if (findOffer(offered) == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "MorePropDialog: no offer for item %d", static_cast<int>(offered));
        return false;
    }
    return tessera::DialogBase::init(0.0f);
}

void MorePropDialog::makeContent() {
    const Offer* offer = findOffer(item);
    if (offer == nullptr) {
        return;
    }
    bgOpacity = kBackdrop;
    const Skin* skin = SkinManager::shared()->getActiveSkin();
    // A copy of the skin's values, so the skin itself is not changed. The three keys set below
    // replace any of the same name.
    nlohmann::json params = skin != nullptr ? skin->getConfig() : nlohmann::json::object();
    // Writing a string key into a JSON array or number throws, so anything but an object is
    // replaced by an empty one.
    if (!params.is_object()) {
        params = nlohmann::json::object();
    }
    params["price"] = std::to_string(kPrice);
    params["title"] = tessera::L_STR(offer->title);
    params["icon"] = offer->icon;
    content = tessera::makeNodeWithXml(nullptr, "layout/game/more_prop_dialog.xml", params);
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "MorePropDialog: layout/game/more_prop_dialog.xml makes no node");
        return;
    }
    if (auto* close = tessera::findChildById<tessera::FlatButton>(content, "btn_close")) {
        close->setCallBack([this] { dismiss(); });
    }
    if (auto* ad = tessera::findChildById<tessera::FlatButton>(content, "btn_ad")) {
        const kAdUnit unit = offer->unit;
        ad->setCallBack([unit] { AdManager::shared()->show(unit); });
        // Scheduled on the button itself, which the callback captures, so the pointer is valid
        // when the animations start a second later.
        ad->scheduleOnce(
            [ad](float) {
                ad->runBeatAnim(3, -1);
                ad->runFlashAnim("common/btn_slashlight.png", -1, 3);
            },
            1.0f, "start_anim");
    }
    if (auto* buyButton = tessera::findChildById<tessera::FlatButton>(content, "btn_buy")) {
        buyButton->setCallBack([this] { buy(); });
    }
    Stats::onEvent(offer->openEvent);
}

void MorePropDialog::buy() {
    const Offer* offer = findOffer(item);
    // After a purchase the dialog may still take a tap while it closes; this check keeps that tap
    // from costing another 150 coins.
    if (offer == nullptr || dismissed) {
        return;
    }
    CoinManager* store = CoinManager::shared();
    if (!store->use(kCoins, kPrice)) {
        // The offer stays below the shop.
        (void)tessera::show<ShopDialog>(0.0f);
        return;
    }
    // Reached only when the coins were taken: 150 coins become three props.
    store->add(item, kBoughtAmount, 1.2f);
    Stats::onEvent(offer->buyEvent);
    CollectItemAnimation::show(tessera::findChildById<engine::Node>(content, "icon_2"), item, kBoughtAmount, 0.0f);
    dismiss();
}

void MorePropDialog::onRewardReceived(kAdUnit unit) {
    // Either unit closes the offer; the ad manager has already paid the item.
    if ((unit != 12 && unit != 16) || dismissed || content == nullptr) {
        return;
    }
    // The 1 is only the number shown flying; nothing is added to the store here.
    CollectItemAnimation::show(tessera::findChildById<engine::Node>(content, "icon_1"), item, 1, 0.0f);
    dismiss();
}
