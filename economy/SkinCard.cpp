/*
 * Shows one skin as a tappable card and carries out the choice of it. init builds the layout once;
 * bindSkin may then run many times on the same card, so it sets shown and hidden parts alike.
 * Whether the skin is locked, viewed or active is asked of SkinManager at each bind and not kept,
 * so a card shows a change only when bound again. A tap on the card or on its select button ends
 * in onClick, which stores the skin first and then has the running scene rebuilt from its state.
 */
#include "economy/SkinCard.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/SpineAnimation.h"
#include "framework/anim/XmlAction.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/scene/SceneState.h"
#include "framework/scene/StatefulScene.h"
#include "framework/widgets/FlatButton.h"

#include "analytics/Stats.h"
#include "economy/SkinManager.h"
#include "shell/Sounds.h"

#include <string>

namespace {

constexpr float kTopInset = 14;
constexpr float kMarkerOffset = 16;
constexpr int kChristmasSkinId = 100;
const char* const kMarker = "icon_new";
const char* const kSpark = "icon_new_spark";

// An id the layout does not have is passed over without a log.
void showPart(engine::Node* root, const char* id, bool visible) {
    if (auto* node = tessera::findChildById<engine::Node>(root, id)) {
        node->setVisible(visible);
    }
}

/// The frame of that name when the cache has it, else the image file.
void showPicture(engine::Sprite* sprite, const std::string& name) {
    if (sprite == nullptr) {
        return;
    }
    // A cached frame wins over a file of the same name. The sprite object stays, so it keeps its
    // place in the layout.
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name)) {
        sprite->setSpriteFrame(frame);
    } else if (!sprite->initWithFile(name)) {
        engine::logAt(engine::LogLevel::Error, "SkinCard: '%s' is neither a sprite frame nor an image", name.c_str());
    }
}

/// Replaces the running StatefulScene by the one its state rebuilds. A state that builds nothing keeps the
/// running scene: replacing it with nothing would leave no scene at all.
void rebuildRunningScene() {
    // A running scene of another class, or none at all, gives null here and is left alone.
    auto* scene = dynamic_cast<tessera::StatefulScene*>(engine::Director::shared()->getRunningScene());
    if (scene == nullptr) {
        return;
    }
    const engine::RefPtr<tessera::SceneState> state(scene->getState());
    engine::Scene* rebuilt = state ? state->restore() : nullptr;
    if (rebuilt == nullptr) {
        engine::logAt(engine::LogLevel::Error, "SkinCard: the scene could not be rebuilt in the new skin");
        return;
    }
    engine::Director::shared()->replaceScene(rebuilt);
}

} // namespace

bool SkinCard::init() {
    if (!engine::ui::Widget::init()) {
        return false;
    }
    engine::Node* root = tessera::makeNodeWithXml(this, "layout/skin/skin_card.xml", nlohmann::json::object());
    if (root == nullptr) {
        engine::logAt(engine::LogLevel::Error, "SkinCard: layout/skin/skin_card.xml makes no node");
        return false;
    }
    const engine::Size size = root->getContentSize();
    setContentSize(size);
    root->setAnchorPoint({0.5f, 1});
    // Anchored at the middle of its top edge, the root hangs kTopInset below the card's top: y 286
    // in a card 300 high.
    root->setPosition({size.width / 2, size.height - kTopInset});
    root->setName("card_root");
    // Comes after the layout is built: the press handlers change only the card's own opacity, and
    // the cascade carries it to the parts.
    tessera::enableCascadeOpacityRecursively(this);
    setTouchEnabled(true);
    addClickEventListener([this](engine::Ref*) {
        Sounds::playEffect(Sounds::EffectType::Click, false);
        onClick();
    });
    return true;
}

void SkinCard::bindSkin(Skin* skin) {
    m_skin = skin;
    SkinManager* skins = SkinManager::shared();
    auto* cover = tessera::findChildById<engine::Sprite>(this, "cover");
    // Only this case shows "name". It returns early because everything further down reads the
    // skin.
    if (skin == nullptr) {
        showPart(this, "name", true);
        showPicture(cover, "card/skin_coming.png");
        for (const char* id : {"lock", "btn_select", "unlock_level", "lock_mask"}) {
            showPart(this, id, false);
        }
        updateNewIcon(false);
        return;
    }
    const int id = skin->getId();
    const bool locked = skins->isLocked(skin);
    showPicture(cover, "card/skin_" + std::to_string(id) + ".png");
    showPart(this, "lock", locked);
    showPart(this, "lock_mask", locked);
    showPart(this, "name", false);
    showPart(this, "btn_select", !locked);
    showPart(this, "unlock_level", locked);
    if (locked) {
        if (auto* level = tessera::findChildById<engine::Label>(this, "unlock_level")) {
            // The fallback 1 is the one SkinManager uses when it compares levels, so label and
            // lock agree: "12" gives "Lv.12", an absent key "Lv.1".
            level->setString("Lv." + std::to_string(skin->getInt("unlockLevel", 1)));
        }
    } else if (auto* select = tessera::findChildById<tessera::FlatButton>(this, "btn_select")) {
        select->setSelected(skins->getActiveSkin() == skin);
        select->setCallBack([this] { onClick(); });
    }
    updateNewIcon(!locked && !skins->isViewed(skin));
}

// Finds marker and spark by name under the cover, so the card keeps no pointers to them. Both are
// made on the first show and afterwards only switched visible or hidden; hiding before any show
// makes nothing.
void SkinCard::updateNewIcon(bool show) {
    auto* cover = tessera::findChildById<engine::Node>(this, "cover");
    if (cover == nullptr) {
        return;
    }
    engine::Node* marker = cover->getChildByName(kMarker);
    if (marker == nullptr && show) {
        auto* sprite = engine::Sprite::createWithFrameOrFile("skin/label_new.png");
        if (sprite == nullptr) {
            engine::logAt(engine::LogLevel::Error, "SkinCard: no picture skin/label_new.png for the new-skin marker");
            return;
        }
        const engine::Size coverSize = cover->getContentSize();
        // A cover of 200 by 280 puts marker and spark at (216, 296), outside its corner.
        const engine::Vec2 at(coverSize.width + kMarkerOffset, coverSize.height + kMarkerOffset);
        sprite->setName(kMarker);
        sprite->setPosition(at);
        cover->addChild(sprite);
        tessera::runActionWithXml(sprite, "anim/shop_discount_anim", nlohmann::json::object());
        if (auto* spark = tessera::make<tessera::SpineAnimation>(cover, std::string("spine/label_new_spark.json"),
                                                                 std::string("spine/label_new_spark.atlas"))) {
            spark->setName(kSpark);
            spark->setPosition(at);
            spark->setAnimation(1, "animation", true);
        }
        marker = sprite;
    }
    if (marker == nullptr) {
        return;
    }
    marker->setVisible(show);
    if (engine::Node* spark = cover->getChildByName(kSpark)) {
        spark->setVisible(show);
    }
}

void SkinCard::onClick() {
    SkinManager* skins = SkinManager::shared();
    Skin* skin = m_skin.get();
    if (skin == nullptr || skins->getActiveSkin() == skin || skins->isLocked(skin)) {
        return;
    }
    // Held: rebuilding the scene removes this card with the list.
    const engine::RefPtr<Skin> chosen(skin);
    const engine::RefPtr<SkinCard> keep(this);
    // The new skin must be active before the rebuild, or the scene would be made again in the old
    // look.
    skins->setPermanent(skin);
    rebuildRunningScene();
    if (chosen->getId() == kChristmasSkinId) {
        const std::tm local = engine::timezone::toLocal(engine::wallclock::now());
        // tm_year counts from 1900, so 125 is sent as 2025.
        Stats::onEvent("Skin_changed_xmas", {{"year", local.tm_year + 1900}});
    } else {
        // The id is part of the event name: skin 7 sends "Skin_changed_7".
        Stats::onEvent("Skin_changed_" + std::to_string(chosen->getId()));
    }
}

void SkinCard::onPressStateChangedToNormal() {
    setOpacity(255);
}

void SkinCard::onPressStateChangedToPressed() {
    // 153 of 255 is 60 percent, which dims the card while it is held down.
    setOpacity(153);
}
