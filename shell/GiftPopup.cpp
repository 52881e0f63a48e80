/*
 * Shows a list of rewards as a row of icons and pays them when the player claims. The list is
 * copied first, then the dialog base is initialised; makeContent loads the layout, binds the claim
 * button and builds the row from the copy. The claim pays that same copy, whether or not an item
 * could be drawn, and then dismisses the dialog.
 */
#include "shell/GiftPopup.h"

#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/layout/Align.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/layout/NodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/FlatButton.h"

namespace {

constexpr float kIconY = 70;
constexpr float kIconGap = 80;
constexpr float kLabelBelowIcon = 144;
constexpr float kRowHeight = 280;
constexpr float kRowOffsetX = 36;
constexpr float kRowOffsetY = 170;

/// Empty for an item that has no picture.
std::string iconOf(VirtualItemType item) {
    // An item type needs a case here to appear in the row; without one it is still paid.
    switch (item) {
    case kCoins:
        return "shop/img_coin_2.png";
    case kRotate:
        return "bonus/img_rotate.png";
    default:
        return {};
    }
}

} // namespace

// The copy comes before the base initialises, so the items are already there whenever the base
// asks for the content.
bool GiftPopup::init(const std::vector<RewardItem>& items) {
    m_items = items;
    return DialogBase::init(0.0f);
}

void GiftPopup::makeContent() {
    bgOpacity = 226;
    setKeepDuringTransition();
    content = tessera::makeNodeWithXml(nullptr, "layout/common/gift_popup.xml", nlohmann::json::object());
    if (content == nullptr) {
        engine::logAt(engine::LogLevel::Error, "GiftPopup: layout/common/gift_popup.xml makes no node");
        return;
    }
    if (auto* button = tessera::findChildById<tessera::FlatButton>(content, "btn_claim")) {
        button->setCallBack([this] { claim(); });
    }
    createRewards();
}

// The dismissed check makes a second tap harmless: without it, a tap during the closing would pay
// the list again.
void GiftPopup::claim() {
    if (dismissed) {
        return;
    }
    CoinManager::shared()->claimRewards(m_items);
    dismiss();
}

void GiftPopup::createRewards() {
    if (content == nullptr) {
        return;
    }
    m_row = engine::Node::create();
    m_row->setAnchorPoint({0.5f, 0.5f});
    content->addChild(m_row);

    // The running left edge of the next icon. Icons 100 and 120 wide get their centres at 50 and
    // 240 (100 + 80 + 60), and the row ends up 380 wide, since a gap follows the last icon too.
    float width = 0;
    for (const RewardItem& item : m_items) {
        const std::string name = iconOf(item.item);
        engine::Sprite* icon = name.empty() ? nullptr : tessera::makeSprite(m_row, name);
        if (icon == nullptr) {
            engine::logAt(engine::LogLevel::Warning, "GiftPopup: item type %d has no picture; it is paid but not shown",
                          static_cast<int>(item.item));
            continue;
        }
        const engine::Size size = icon->getContentSize();
        // Children are placed in the icon's own coordinates, whose origin is its bottom left
        // corner, so this point centres them on it.
        const engine::Vec2 center(size.width / 2, size.height / 2);
        icon->setAnchorPoint({0.5f, 0.5f});
        icon->setPosition(width + size.width / 2, kIconY);

        if (engine::Sprite* light = tessera::makeSprite(nullptr, "bonus/img_light_m.png")) {
            // The negative z order draws the light behind the icon's picture.
            icon->addChild(light, -1);
            light->setPosition(center);
            // Half a turn every 10 seconds, repeated without end, so a full turn takes 20.
            light->runAction(engine::RepeatForever::create(engine::RotateBy::create(10, 180)));
        }
        if (engine::Label* amount = tessera::makeBoldLabel(icon, tessera::to_string("+%d", item.amount), 60,
                                                           engine::Color4B(255, 255, 255, 255))) {
            amount->setTextColor(engine::Color4B(255, 241, 186, 255));
            // The frame behind is pale: a brown rim keeps the amount readable.
            amount->enableOutline(engine::Color4B(122, 64, 16, 255), 3);
            amount->setPosition(center.x, center.y - kLabelBelowIcon);
        }
        if (engine::ParticleSystem* shine = engine::ParticleSystem::create("particle/coin_shine_list.plist")) {
            shine->setAutoRemoveOnFinish(true);
            shine->setPosition(center);
            icon->addChild(shine);
        }
        width += size.width + kIconGap;
    }
    // The size is known only after the loop and must be set before aligning, which centres the row
    // by it.
    m_row->setContentSize({width, kRowHeight});
    tessera::Align(m_row).centerX(kRowOffsetX).centerY(kRowOffsetY);
}
