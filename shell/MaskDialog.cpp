/*
 * Builds a popup frame from the active skin: the game background clipped by a mask, a frame
 * picture over it and an optional title. init() makes the parts and then sets the size, and the
 * setContentSize() override stretches and places them all. Later size changes take the same path,
 * which ends in layoutTitle(). Parts whose picture did not load stay null, and each step checks
 * for that.
 */
#include "shell/MaskDialog.h"

#include "engine/base/Log.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/i18n/Localization.h"

#include "economy/SkinManager.h"

#include <algorithm>

namespace {

const engine::Rect kCapInsets{36, 110, 16, 56};
constexpr float kTitleFontSize = 36;
constexpr int kClipZOrder = -2;
constexpr int kFrameZOrder = -1;

// Makes the mask and the frame with the same cap insets, so their corners keep matching at every
// size. Null, after a warning, when the picture does not load.
engine::Scale9Sprite* nineSlice(const std::string& name) {
    engine::Scale9Sprite* sprite = engine::Scale9Sprite::createWithFrameOrFile(name, kCapInsets);
    if (sprite == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "MaskDialog: no picture '%s'; the frame is made without it",
                      name.c_str());
    }
    return sprite;
}

} // namespace

bool MaskDialog::init(const engine::Size& size, const std::string& title) {
    if (!engine::Node::init()) {
        return false;
    }
    Skin* skin = SkinManager::shared()->getActiveSkin();

    m_mask = nineSlice("dialog/popup_mask.png");
    // Without the mask picture the clipping node is made with no stencil, and the dialog goes on
    // without its rounded shape.
    m_clip = m_mask != nullptr ? engine::ClippingNode::create(m_mask) : engine::ClippingNode::create();
    if (m_clip == nullptr) {
        return false;
    }
    if (m_mask != nullptr) {
        m_mask->setAnchorPoint({0, 0});
        m_mask->setPosition(0, 0);
    }
    // Stencil pixels with an alpha of 0.5 or less cut the background away, which is what gives it
    // the mask's rounded outline.
    m_clip->setAlphaThreshold(0.5f);
    addChild(m_clip, kClipZOrder);

    const std::string background = "res/skins/" + skin->getString("name") + "/bg_game.jpg";
    m_background = engine::Sprite::createWithFrameOrFile(background);
    if (m_background != nullptr) {
        m_clip->addChild(m_background);
    } else {
        engine::logAt(engine::LogLevel::Warning, "MaskDialog: no background '%s'; the mask shows nothing",
                      background.c_str());
    }

    if (!title.empty()) {
        m_title =
            tessera::makeBoldLabel(nullptr, tessera::L_STR(title), kTitleFontSize, skin->getColor4B("titleTextColor"));
        if (m_title != nullptr) {
            m_title->setName("title");
            const engine::Color4B shadow = skin->getColor4B("titleTextShadowColor");
            m_title->enableShadow(shadow, engine::Size(0, -2), 0);
            // A dark rim, half the shadow's colour: the light title alone barely stands out on the title bar.
            m_title->enableOutline(engine::Color4B(static_cast<uint8_t>(shadow.r / 2), static_cast<uint8_t>(shadow.g / 2),
                                                   static_cast<uint8_t>(shadow.b / 2), 255),
                                   2);
            addChild(m_title, kTitleZOrder);
        }
    }

    // The picture follows the title key and not m_title, so a frame with a title key keeps its
    // band even if the label could not be made.
    m_frame = nineSlice(title.empty() ? "dialog/popup_box.png" : "dialog/popup_box_title.png");
    if (m_frame != nullptr) {
        addChild(m_frame, kFrameZOrder);
    }

    setAnchorPoint({0.5f, 0.5f});
    // Comes after all the parts are made, because the override sizes and places only those that
    // exist by then.
    setContentSize(size);
    return true;
}

// Can run before init() has made the parts, hence the null checks. The mask is anchored at its
// lower left corner and needs only a size, while the background and the frame are also moved to
// the centre.
void MaskDialog::setContentSize(const engine::Size& size) {
    engine::Node::setContentSize(size);
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    if (m_clip != nullptr) {
        m_clip->setContentSize(size);
    }
    if (m_mask != nullptr) {
        m_mask->setContentSize(size);
    }
    if (m_background != nullptr) {
        // The clip sits at the node's origin, so its space is the node's.
        m_background->setPosition(centre);
    }
    if (m_frame != nullptr) {
        m_frame->setContentSize(size);
        m_frame->setPosition(centre);
    }
    layoutTitle();
}

// Shrinks the title to the room between the sides and hangs it from the top edge. In a 600 x 800
// frame the room is 600 - 180 = 420, so a title 525 wide gets the scale 0.8. If it is 40 high, its
// scaled height is 32, and with a middle anchor it lands at y = 800 - 34 - 16 = 750.
void MaskDialog::layoutTitle() {
    if (m_title == nullptr) {
        return;
    }
    const engine::Size& size = getContentSize();
    const float width = m_title->getContentSize().width;
    const float room = size.width - kTitleSideRoom;
    // The width is tested as well because an empty text would otherwise lead to a division by zero
    // below.
    if (width * m_title->getScaleX() > room && width > 0) {
        // A frame narrower than the side room hides the title rather than mirroring it.
        m_title->setScale(std::max(room, 0.0f) / width);
    }
    const float height = m_title->getContentSize().height * m_title->getScaleY();
    const float anchorY = m_title->getAnchorPoint().y;
    // (1 - anchorY) * height is the distance from the anchor up to the title's top edge, so the
    // margin holds for any anchor and scale.
    m_title->setPosition(size.width / 2, size.height - kTitleTopMargin - (1 - anchorY) * height);
}
