/*
 * Builds a button from an optional icon, label and background, and places them lazily. Setters
 * store a value and mark the layout dirty; doLayout then runs on the next draw or size read,
 * placing the content first and the backgrounds and click mask after it. It also records the
 * resting positions of icon and label, which the press handlers shift and later restore. Press
 * changes swap pictures, colours and text, or fade the whole button when it has no pressed look of
 * its own. Clicks pass through a short mute, and optional animations pulse the button or sweep a
 * light across it.
 */
#include "framework/widgets/FlatButton.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/DeviceInfo.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/i18n/Localization.h"

#include "shell/Sounds.h"

#include <cfloat>
#include <string_view>

namespace tessera {

const engine::Rect FlatButton::DEFAULT_BG_INSET{20, 40, 8, 8};

namespace {

// Children stack by these values: backgrounds at the bottom, icon and label over them, the click
// mask over the content and the flash over the mask.
constexpr int kBackgroundZ = 0;
constexpr int kContentZ = 1;
constexpr int kMaskZ = 999;
constexpr int kFlashZ = 1000;
// setContentSize looks the mask's colour layer up by this name, and runFlashAnim finds an earlier
// flash by the next one, so both must match the names given at creation.
constexpr const char* kMaskLayerName = "clipping_mask";
constexpr const char* kFlashName = "flashlight";

/// A base name (not ending in "png", "jpg" or "jpeg") takes the state suffixes. Photos from the picker are jpg.
bool isFullName(const std::string& name) {
    // Only the last letters count, not a dot: "photo.jpg" is a full name, while "play" is a base
    // name that gets suffixes. The size check comes first because the subtraction would wrap round
    // for a name shorter than the ending.
    const auto endsWith = [&name](std::string_view end) {
        return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    return endsWith("png") || endsWith("jpg") || endsWith("jpeg");
}

bool isZero(const engine::Vec2& v) {
    return v.x == 0 && v.y == 0;
}

bool isRightToLeft() {
    const engine::LanguageType lang = getLang();
    return lang == engine::LanguageType::Arabic || lang == engine::LanguageType::Hebrew ||
           lang == engine::LanguageType::Persian;
}

/// Whether a picture of that name can be made; a missing one is an ordinary answer here, not worth a log line.
bool hasImage(const std::string& name) {
    // A name counts if it is a loaded sprite frame or an existing file. The two factories below
    // return null for anything else, so their callers must expect a null picture.
    return !name.empty() &&
           (engine::SpriteFrameCache::shared().hasSpriteFrame(name) || engine::FileUtils::shared().isFileExist(name));
}

engine::Scale9Sprite* makeNineSlice(const std::string& name, const engine::Rect& capInsets) {
    return hasImage(name) ? engine::Scale9Sprite::createWithFrameOrFile(name, capInsets) : nullptr;
}

engine::Sprite* makeSprite(const std::string& name) {
    return hasImage(name) ? engine::Sprite::createWithFrameOrFile(name) : nullptr;
}

// A null node is skipped, so callers can pass an optional child unchecked. Color3B has no alpha,
// so the alpha is applied separately as the node's opacity.
void tint(engine::Node* node, const engine::Color4B& colour) {
    if (node != nullptr) {
        node->setColor(engine::Color3B(colour));
        node->setOpacity(colour.a);
    }
}

engine::Label* makeButtonLabel(const std::string& text, float size) {
    // A size of zero or less means that the caller gave none, and the label gets 12.
    return makeLabel(nullptr, text, size > 0 ? size : 12, engine::Color4B::white());
}

/// Removes a child the button points at and forgets it.
template <typename T> void dropChild(engine::Node* parent, T*& child) {
    // The pointer is taken by reference so that the button's own member becomes null. The parent
    // may hold the last reference, so a pointer kept after the removal could dangle.
    if (child != nullptr) {
        parent->removeChild(child, true);
        child = nullptr;
    }
}

// Zero times gives null, meaning nothing to run; a negative count repeats forever; a positive one
// repeats that often. With 3 the action plays three times, with -1 it never ends.
engine::Action* repeated(engine::ActionInterval* once, int times) {
    if (once == nullptr || times == 0) {
        return nullptr;
    }
    if (times < 0) {
        return engine::RepeatForever::create(once);
    }
    return engine::Repeat::create(once, static_cast<unsigned>(times));
}

} // namespace

FlatButton::FlatButton() = default;
FlatButton::~FlatButton() = default;

bool FlatButton::init(const std::string& iconImage) {
    if (!Widget::init()) {
        return false;
    }
    if (!iconImage.empty()) {
        setIcon(iconImage, "");
    }
    // Opacity must cascade, because the pressed look of a plain button is setOpacity on the button
    // itself, and the visible parts are its children.
    setCascadeOpacityEnabled(true);
    setTouchEnabled(true);
    return true;
}

// Content --------------------------------------------------------------------------------------------------

void FlatButton::setIcon(const std::string& name, const std::string& clickName) {
    // The old sprite goes first, so a name without a picture leaves the button with no icon at
    // all.
    dropChild(this, icon);
    // An explicit click name is taken as it stands, together with the name. Otherwise a base name
    // such as "play" becomes "play_nor.png" and "play_click.png", while a full or empty name has
    // no click picture.
    if (!clickName.empty()) {
        iconName = name;
        clickIconName = clickName;
    } else if (name.empty() || isFullName(name)) {
        iconName = name;
        clickIconName.clear();
    } else {
        iconName = name + "_nor.png";
        clickIconName = name + "_click.png";
    }
    // An icon replaced while the button is selected must appear in its pressed form at once, as
    // setSelected does nothing when the value stays the same.
    const std::string& shown = selected && !clickIconName.empty() ? clickIconName : iconName;
    icon = makeSprite(shown);
    if (icon != nullptr) {
        addChild(icon, kContentZ);
        if (iconTinted) {
            tint(icon, selected ? clickIconColor : iconColor);
        }
    }
    markLayoutDirty();
}

void FlatButton::setClickIcon(const std::string& name) {
    clickIconName = name;
}

void FlatButton::setIconColor(const engine::Color4B& colour) {
    iconColor = colour;
    tint(icon, colour);
}

void FlatButton::setClickIconColor(const engine::Color4B& colour) {
    clickIconColor = colour;
    // From here on setIcon and the state changes repaint the icon with iconColor or
    // clickIconColor. Until then they leave its colour alone.
    iconTinted = true;
}

void FlatButton::tintIcon(const engine::Color4B& colour) {
    tint(icon, colour);
}

void FlatButton::setIconScale(float scale) {
    iconScale = scale;
    markLayoutDirty();
}

void FlatButton::setIconOffset(const engine::Vec2& offset) {
    iconOffset = offset;
    markLayoutDirty();
}

void FlatButton::setLabelOffset(const engine::Vec2& offset) {
    labelOffset = offset;
    markLayoutDirty();
}

void FlatButton::setTextMargin(float margin) {
    textMargin = margin;
    markLayoutDirty();
}

void FlatButton::setPadding(const Padding& value) {
    padding = value;
    markLayoutDirty();
}

void FlatButton::setUnderlineOffset(float offset) {
    underlineOffset = offset;
    markLayoutDirty();
}

void FlatButton::setTextAlign(kTextAlign align) {
    // An unchanged alignment does not cost a new layout pass.
    if (align != textAlign) {
        textAlign = align;
        markLayoutDirty();
    }
}

void FlatButton::setClickInnerOffset(const engine::Vec2& offset) {
    clickInnerOffset = offset;
}
void FlatButton::setClickTextColor(const engine::Color4B& colour) {
    clickTextColor = colour;
}
void FlatButton::setClickTextOutlineColor(const engine::Color4B& colour) {
    clickOutlineColor = colour;
}
void FlatButton::setClickText(const std::string& value) {
    clickText = value;
}

// Caps the label's width by shrinking it during layout. A width of zero means that the button's
// current width is the limit.
void FlatButton::enableAutoScale(float width) {
    autoScale = true;
    autoScaleWidth = width;
    markLayoutDirty();
}

void FlatButton::setBackground(const std::string& name, const engine::Rect& capInsets) {
    // Clears the pictures and names of the previous background first, so a full name, which sets
    // only the normal picture, does not inherit an old click picture.
    removeBackground();
    if (isFullName(name)) {
        bgName = name;
        bg = makeNineSlice(bgName, capInsets);
    } else {
        // A base name "box" loads "box_nor.png", "box_click.png" and "box_disable.png". A picture
        // that does not exist stays null, and its state does without it.
        bgName = name + "_nor.png";
        clickBgName = name + "_click.png";
        bg = makeNineSlice(bgName, capInsets);
        clickBg = makeNineSlice(clickBgName, capInsets);
        disabledBg = makeNineSlice(name + "_disable.png", capInsets);
    }
    for (engine::Scale9Sprite* background : {bg, clickBg, disabledBg}) {
        if (background != nullptr) {
            addChild(background, kBackgroundZ);
            // The three pictures lie on top of each other, so only the normal one starts visible;
            // the state handlers switch between them.
            background->setVisible(background == bg);
        }
    }
    dropChild(this, colorBg);
    markLayoutDirty();
}

void FlatButton::setClickBackground(const std::string& name, const engine::Rect& capInsets) {
    // The name is kept besides the sprite because ensureClickMask builds a second sprite from it
    // for the stencil.
    clickBgName = name;
    dropChild(this, clickBg);
    clickBg = makeNineSlice(name, capInsets);
    if (clickBg != nullptr) {
        clickBg->setVisible(false);
        addChild(clickBg, kBackgroundZ);
    }
    markLayoutDirty();
}

void FlatButton::removeBackground() {
    dropChild(this, bg);
    dropChild(this, clickBg);
    dropChild(this, disabledBg);
    bgName.clear();
    clickBgName.clear();
}

void FlatButton::setBackgroundColor(const engine::Color4B& normal, const engine::Color4B& pressed) {
    dropChild(this, bg);
    dropChild(this, clickBg);
    bgName.clear();
    clickBgName.clear();
    bgColor = normal;
    clickBgColor = pressed;
    // An existing colour layer is recoloured instead of replaced, so repeated calls do not stack
    // layers.
    if (colorBg != nullptr) {
        tint(colorBg, normal);
    } else {
        colorBg = engine::ColorLayer::create(normal);
        if (colorBg != nullptr) {
            addChild(colorBg, kBackgroundZ);
        }
    }
    markLayoutDirty();
}

// The colours go straight to the present sprites and are not stored, so call this after the
// background pictures are set; sprites made later start without them.
void FlatButton::setBackgroundImgColor(const engine::Color3B& normal, const engine::Color3B& pressed) {
    if (bg != nullptr) {
        bg->setColor(normal);
    }
    if (clickBg != nullptr) {
        clickBg->setColor(pressed);
    }
}

// Label ----------------------------------------------------------------------------------------------------

engine::Label* FlatButton::ensureLabel(const std::string& value, float size) {
    if (label == nullptr) {
        label = makeButtonLabel(value, size);
        if (label != nullptr) {
            addChild(label, kContentZ);
        }
    } else {
        if (!value.empty()) {
            label->setString(value);
        }
        if (size > 0) {
            label->setFontSize(size);
        }
    }
    markLayoutDirty();
    return label;
}

void FlatButton::setText(const std::string& value, float size) {
    ensureLabel(value, size);
    // Kept so that recolourLabel can put it back after clickText was shown, and so that setFont
    // can build a new label with it.
    text = value;
}

void FlatButton::setFontSize(float size) {
    if (label == nullptr) {
        ensureLabel("", size);
        return;
    }
    // The qualified name is needed: inside the class, a plain setFontSize would find this method
    // and not the free function.
    tessera::setFontSize(label, size);
    markLayoutDirty();
}

void FlatButton::replaceLabel(engine::Label* replacement) {
    // A null replacement keeps the present label, so a failed creation does not cost the button
    // its text.
    if (replacement == nullptr) {
        return;
    }
    dropChild(this, label);
    label = replacement;
    addChild(label, kContentZ);
    markLayoutDirty();
}

void FlatButton::setFont(const std::string& font, float size) {
    // Builds the new label from the stored text before the old one is touched, so a font that does
    // not load changes nothing.
    engine::Label* made = makeTTF(nullptr, text, font, size, engine::Color4B::white());
    if (made == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "FlatButton::setFont: font '%s' does not load; label kept",
                      font.c_str());
        return;
    }
    replaceLabel(made);
}

void FlatButton::setTextColor(const engine::Color4B& colour) {
    if (ensureLabel("", 0) != nullptr) {
        label->setTextColor(colour);
    }
    textColor = colour;
    // Sets the pressed colour too, so setClickTextColor must come after this call or its colour is
    // lost. enableOutline does the same to the pressed outline.
    clickTextColor = colour;
}

void FlatButton::enableBold() {
    if (ensureLabel("", 0) != nullptr) {
        setBold(label, true);
    }
}
void FlatButton::enableLight() {
    if (ensureLabel("", 0) != nullptr) {
        setLight(label, true);
    }
}

void FlatButton::enableOutline(const engine::Color4B& colour, int width) {
    if (ensureLabel("", 0) != nullptr) {
        label->enableOutline(colour, width);
    }
    outlineColor = colour;
    clickOutlineColor = colour;
    // recolourLabel needs the width again, because changing the outline colour means enabling the
    // outline anew.
    outlineWidth = width;
}

void FlatButton::enableShadow(const engine::Color4B& colour, const engine::Size& offset) {
    if (ensureLabel("", 0) != nullptr) {
        label->enableShadow(colour, offset, 0);
    }
}

void FlatButton::enableUnderline() {
    // Besides making the label, this marks the layout dirty, and the next doLayout draws the line.
    ensureLabel("", 0);
    if (underline == nullptr) {
        underline = engine::DrawNode::create(2);
        if (underline != nullptr) {
            addChild(underline, kBackgroundZ);
        }
    }
}

void FlatButton::drawUnderLine(const engine::Color4B& colour) {
    if (underline == nullptr || label == nullptr) {
        return;
    }
    // A draw node keeps what was drawn before, so without clearing, the old line would stay beside
    // the new one.
    underline->clear();
    const engine::Size size = label->getContentSize();
    const float w = size.width * label->getScaleX();
    const float h = size.height * label->getScaleY();
    const engine::Vec2 at = label->getPosition();
    // Label position is taken as its centre. A label of 40 by 10 at (50, 20) with no offset gets a
    // line from (30, 15) to (70, 15); a positive offset raises it.
    const float y = at.y - h / 2 + underlineOffset;
    underline->drawLine({at.x - w / 2, y}, {at.x + w / 2, y}, engine::Color4F(colour));
}

// Layout ---------------------------------------------------------------------------------------------------

engine::Size FlatButton::getInstinctSize() {
    engine::Size iconSize;
    if (icon != nullptr) {
        iconSize = icon->getContentSize() * iconScale;
    }
    engine::Size labelSize;
    if (label != nullptr) {
        const engine::Size size = label->getContentSize();
        labelSize = {size.width * label->getScaleX(), size.height * label->getScaleY()};
    }
    // The gap counts only between two parts. An icon of 20 by 20 and a label of 40 by 12 with
    // margin 5 need 65 by 20 side by side, or 40 by 37 stacked.
    const float margin = icon != nullptr && label != nullptr ? textMargin : 0;
    if (textAlign == kTextAlignHorizontal) {
        return {iconSize.width + labelSize.width + margin, std::max(iconSize.height, labelSize.height)};
    }
    return {std::max(iconSize.width, labelSize.width), iconSize.height + labelSize.height + margin};
}

void FlatButton::forceLayout() {
    markLayoutDirty();
    doLayout();
}

void FlatButton::setContentSize(const engine::Size& size) {
    Widget::setContentSize(size);
    // Any size other than zero by zero pins the button: layout then centres the content in it
    // instead of fitting the button to the content.
    if (size.width != 0 || size.height != 0) {
        sizeFixed = true;
    }
    markLayoutDirty();
    if (clickMask != nullptr) {
        clickMask->setContentSize(size);
        if (engine::Node* layer = clickMask->getChildByName(kMaskLayerName)) {
            layer->setContentSize(size);
        }
    }
}

const engine::Size& FlatButton::getContentSize() const {
    // While a pass is running, the check on m_inLayout lets the layout code read the size so far
    // without starting itself again.
    if (layoutDirty && !m_inLayout) {
        // The size a caller reads must include what the pending setters changed.
        const_cast<FlatButton*>(this)->doLayout();
    }
    return Widget::getContentSize();
}

void FlatButton::draw(engine::Renderer* renderer, const engine::AffineTransform& nodeToWorld,
                      uint8_t displayedOpacity) {
    // Gathers all setter calls since the last pass into one layout before drawing; with nothing
    // pending it returns at once.
    doLayout();
    Widget::draw(renderer, nodeToWorld, displayedOpacity);
}

void FlatButton::setSizeFromLayout(const engine::Size& size) {
    // Through the base, so that a size of the layout's own does not count as fixed by the owner.
    Widget::setContentSize(size);
}

// Only shrinks, and measures the unscaled width: 200 wide with 150 available gives a scale of
// 0.75. A label that fits keeps the scale it has. The caller must make sure that the label exists.
void FlatButton::autoScaleLabel(float available) {
    const float width = label->getContentSize().width;
    if (width > available && width > 0) {
        label->setScale(available / width);
    }
}

void FlatButton::doLayout() {
    if (!layoutDirty || m_inLayout) {
        return;
    }
    m_inLayout = true;
    ++m_layoutPasses;
    if (textAlign == kTextAlignVertical) {
        layoutVertically();
    } else {
        layoutHorizontally();
    }
    // The line is computed from the label's position and scale, so it can only be drawn once the
    // label is placed.
    if (underline != nullptr && label != nullptr) {
        drawUnderLine(label->getTextColor());
    }
    // Read after the content is placed, since a button without a fixed size has only now received
    // one.
    const engine::Size size = Widget::getContentSize();
    const engine::Size inner{size.width - padding.left - padding.right, size.height - padding.top - padding.bottom};
    // Backgrounds fill the area inside the padding. A button of 100 by 40 with left padding 10
    // gives an inner size of 90 by 40 centred on (55, 20).
    const engine::Vec2 centre{padding.left + inner.width / 2, padding.bottom + inner.height / 2};
    for (engine::Scale9Sprite* background : {bg, clickBg, disabledBg}) {
        if (background != nullptr) {
            background->setContentSize(inner);
            background->setPosition(centre);
        }
    }
    if (colorBg != nullptr) {
        colorBg->setContentSize(inner);
        // The colour layer is placed by its lower left corner, unlike the nine-slice pictures,
        // which are placed by their centre.
        colorBg->setPosition(padding.left, padding.bottom);
    }
    if (clickMask != nullptr) {
        // The stencil copies the positions and sizes of background and icon, so it is rebuilt
        // after both are settled.
        ensureClickMask();
    }
    layoutDirty = false;
    m_inLayout = false;
}

void FlatButton::layoutVertically() {
    engine::Size size = Widget::getContentSize();
    if (autoScale && label != nullptr) {
        // Must come before getInstinctSize, which counts the label at its current scale.
        autoScaleLabel(autoScaleWidth > FLT_EPSILON ? autoScaleWidth : size.width);
    }
    const engine::Size instinct = getInstinctSize();
    if (!sizeFixed) {
        setSizeFromLayout(instinct);
        size = instinct;
    }
    // Works downwards from the top edge of the centred content. In a 100 high button without
    // padding, an icon of 40, a margin of 10 and a label of 20 need 70: y starts at 85, the icon
    // centres on 65 and the label on 25.
    float y = padding.bottom + (size.height - padding.top - padding.bottom) / 2 + instinct.height / 2;
    const float x = size.width / 2;
    if (icon != nullptr) {
        const float h = icon->getContentSize().height * iconScale;
        engine::Vec2 at{x, y - h / 2};
        if (!isZero(iconOffset)) {
            at += iconOffset;
        }
        if (iconScale > 0) {
            icon->setScale(iconScale);
        }
        icon->setPosition(at);
        // The resting place, offset included. The pressed look adds clickInnerOffset to it and the
        // normal look returns to it, so repeated presses do not add up.
        iconPos = at;
        y -= h;
    }
    if (label != nullptr) {
        y -= textMargin;
        engine::Vec2 at{x, y - label->getContentSize().height * label->getScaleY() / 2};
        if (!isZero(labelOffset)) {
            at += labelOffset;
        }
        label->setPosition(at);
        labelPos = at;
    }
}

void FlatButton::layoutHorizontally() {
    engine::Size size = Widget::getContentSize();
    if (autoScale && label != nullptr) {
        float available = autoScaleWidth > FLT_EPSILON ? autoScaleWidth : size.width;
        if (icon != nullptr) {
            // The icon and the gap take their share first: a limit of 150 with an icon of 30 and a
            // margin of 10 leaves 110 for the label.
            available -= icon->getContentSize().width * iconScale + textMargin;
        }
        autoScaleLabel(available);
    }
    const engine::Size instinct = getInstinctSize();
    if (!sizeFixed) {
        setSizeFromLayout(instinct);
        size = instinct;
    }
    // The left edge of the centred content. With a width of 200, an icon of 20, a label of 60 and
    // a margin of 10, x starts at 55; left to right, the icon centres on 65 and the label on 115.
    float x = padding.left + (size.width - padding.left - padding.right) / 2 - instinct.width / 2;
    const float y = size.height / 2;
    const bool mirrored = isRightToLeft();
    // Offsets follow the reading direction: in right-to-left languages their x turns round.
    auto directed = [mirrored](engine::Vec2 offset) {
        if (mirrored) {
            offset.x = -offset.x;
        }
        return offset;
    };
    auto placeIcon = [&] {
        if (icon == nullptr) {
            return;
        }
        engine::Vec2 at{x + icon->getContentSize().width * iconScale / 2, y};
        if (!isZero(iconOffset)) {
            at += directed(iconOffset);
        }
        if (iconScale > 0) {
            icon->setScale(iconScale);
        }
        icon->setPosition(at);
        iconPos = at;
        // Both helpers advance the shared x past their part and the margin, so the order in which
        // they are called is the order on screen.
        x += icon->getContentSize().width * icon->getScaleX() + textMargin;
    };
    auto placeLabel = [&] {
        if (label == nullptr) {
            return;
        }
        const float width = label->getContentSize().width * label->getScaleX();
        engine::Vec2 at{x + width / 2, y};
        if (!isZero(labelOffset)) {
            at += directed(labelOffset);
        }
        label->setPosition(at);
        labelPos = at;
        x += width + textMargin;
    };
    // Right-to-left languages put the label on the left and the icon after it. With the numbers
    // above the label centres on 85 and the icon on 135.
    if (mirrored) {
        placeLabel();
        placeIcon();
    } else {
        placeIcon();
        placeLabel();
    }
}

void FlatButton::ensureClickMask() {
    if (clickMask == nullptr) {
        return;
    }
    engine::Node* stencil = clickMask->getStencil();
    if (stencil == nullptr) {
        stencil = engine::Node::create();
    }
    // Holds the stencil across the rebuild, since it is handed back to the mask that may already
    // own it.
    const engine::RefPtr<engine::Node> keep(stencil);
    // Shapes of the previous pass would otherwise stay in the stencil and widen the masked area.
    stencil->removeAllChildren();
    // The mask shows in the pressed state, so it takes the outline of the click background if
    // there is one and of the normal background if not.
    engine::Scale9Sprite* source = clickBg != nullptr ? clickBg : bg;
    if (source != nullptr) {
        engine::Scale9Sprite* shape = makeNineSlice(clickBg != nullptr ? clickBgName : bgName, source->getCapInsets());
        if (shape != nullptr) {
            copyNodePos(shape, source);
            stencil->addChild(shape);
        }
    }
    if (icon != nullptr) {
        if (engine::Sprite* shape = makeSprite(iconName)) {
            // copyNodePos does not copy the scale, so the icon's shape is scaled here to cover
            // what the icon covers.
            shape->setScale(iconScale);
            copyNodePos(shape, icon);
            stencil->addChild(shape);
        }
    }
    clickMask->setStencil(stencil);
}

// States ---------------------------------------------------------------------------------------------------

void FlatButton::setSelected(bool value) {
    if (value == selected) {
        return;
    }
    // Must be stored before the look is applied, because applyNormalLook checks it and would
    // return to the pressed look.
    selected = value;
    if (selected) {
        applyPressedLook();
    } else {
        applyNormalLook();
    }
}

// True when no click picture, colour background or mask can show a press, which leaves fading as
// the only sign of it.
bool FlatButton::fadeOnClick() {
    return clickBg == nullptr && clickIconName.empty() && colorBg == nullptr && clickMask == nullptr;
}

void FlatButton::recolourLabel(const engine::Color4B& colour, const engine::Color4B& outline, const std::string& shown,
                               const engine::Vec2& position) {
    if (label == nullptr) {
        return;
    }
    label->setTextColor(colour);
    label->setPosition(position);
    // Without a separate text for the state, the label keeps the one it shows.
    if (!shown.empty()) {
        label->setString(shown);
    }
    // Only a label that already has an outline gets the new colour, so a press does not add an
    // outline to a plain one.
    if (label->getLabelEffectType() == engine::LabelEffect::Outline) {
        label->enableOutline(outline, outlineWidth);
    }
    // Comes last because the line follows the label's new position and text width.
    drawUnderLine(colour);
}

void FlatButton::applyPressedLook() {
    if (fadeOnClick()) {
        // 102 of 255 is 40 percent; applyNormalLook goes back to full opacity.
        setOpacity(102);
    } else {
        if (icon != nullptr) {
            if (!clickIconName.empty()) {
                if (engine::SpriteFrame* frame =
                        engine::SpriteFrameCache::shared().getSpriteFrameByName(clickIconName)) {
                    icon->setSpriteFrame(frame);
                }
            }
            if (iconTinted) {
                tint(icon, clickIconColor);
            }
            icon->setPosition(iconPos + clickInnerOffset);
        }
        if (clickBg != nullptr) {
            if (bg != nullptr) {
                bg->setVisible(false);
            }
            clickBg->setVisible(true);
        }
    }
    if (clickMask != nullptr) {
        clickMask->setVisible(true);
    }
    recolourLabel(clickTextColor, clickOutlineColor, clickText, labelPos + clickInnerOffset);
    tint(colorBg, clickBgColor);
    if (disabledBg != nullptr) {
        disabledBg->setVisible(false);
        if (clickBg != nullptr) {
            clickBg->setVisible(true);
        }
    }
}

void FlatButton::applyNormalLook() {
    // A selected button keeps its pressed look when the finger lifts; only setSelected(false) lets
    // it return to normal.
    if (selected) {
        applyPressedLook();
        return;
    }
    if (fadeOnClick()) {
        setOpacity(255);
    } else {
        if (icon != nullptr) {
            if (!clickIconName.empty()) {
                if (engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(iconName)) {
                    icon->setSpriteFrame(frame);
                }
            }
            if (iconTinted) {
                tint(icon, iconColor);
            }
            icon->setPosition(iconPos);
        }
        if (bg != nullptr) {
            bg->setVisible(true);
        }
        if (clickBg != nullptr) {
            clickBg->setVisible(false);
        }
    }
    if (clickMask != nullptr) {
        clickMask->setVisible(false);
    }
    recolourLabel(textColor, outlineColor, text, labelPos);
    tint(colorBg, bgColor);
    // The disabled look hid the normal background. The fading branch above does not touch
    // visibility, so a button without a click picture gets its background back only here.
    if (disabledBg != nullptr) {
        disabledBg->setVisible(false);
        if (bg != nullptr) {
            bg->setVisible(true);
        }
    }
}

void FlatButton::onPressStateChangedToNormal() {
    applyNormalLook();
}
void FlatButton::onPressStateChangedToPressed() {
    applyPressedLook();
}

void FlatButton::onPressStateChangedToDisabled() {
    // Without a picture for the disabled state, the button keeps the look it had.
    if (disabledBg == nullptr) {
        return;
    }
    disabledBg->setVisible(true);
    if (bg != nullptr) {
        bg->setVisible(false);
    }
    if (clickBg != nullptr) {
        clickBg->setVisible(false);
    }
}

void FlatButton::enableBtnClickMask(const engine::Color4B& colour) {
    // One mask per button: a second call changes nothing, not even the colour.
    if (clickMask != nullptr) {
        return;
    }
    // Reading the size through the override runs any pending layout first, so the mask starts with
    // the current size.
    const engine::Size size = getContentSize();
    engine::ColorLayer* layer = engine::ColorLayer::create(colour, size.width, size.height);
    engine::ClippingNode* mask = engine::ClippingNode::create(engine::Node::create());
    if (layer == nullptr || mask == nullptr) {
        return;
    }
    layer->setName(kMaskLayerName);
    // Only stencil pixels with an alpha above this limit let the colour through, which keeps it
    // off the transparent parts of the pictures.
    mask->setAlphaThreshold(0.9f);
    mask->setContentSize(size);
    mask->addChild(layer);
    mask->setVisible(false);
    addChild(mask, kMaskZ);
    clickMask = mask;
    // The stencil is still empty; the next layout pass fills it through ensureClickMask.
    markLayoutDirty();
}

// Clicks ---------------------------------------------------------------------------------------------------

void FlatButton::setCallBack(const std::function<void()>& callback) {
    // The listener belongs to this widget and dies with it, so the raw pointer never outlives the button.
    addClickEventListener([this, callback](engine::Ref*) {
        // A click within the mute period is dropped entirely, with neither sound nor callback.
        if (clicksMuted) {
            return;
        }
        // The callback may close the screen that holds the button.
        const engine::RefPtr<FlatButton> keep(this);
        Sounds::playEffect(Sounds::EffectType::Click, false);
        if (callback) {
            callback();
        }
        // Still touches the button after the callback, which is why the reference above must last
        // until the end of the handler.
        muteExtraClicks();
    });
}

void FlatButton::muteExtraClicks() {
    clicksMuted = true;
    // Clicks count again half a second after the callback has returned: a second tap 0.3 seconds
    // later is ignored, one at 0.6 seconds gets through.
    scheduleOnce([this](float) { clicksMuted = false; }, 0.5f, "unmute_click");
}

// Attention animations -------------------------------------------------------------------------------------

void FlatButton::runBeatAnim(float pause, int times) {
    // Two pulses at once would both drive the scale, so a running one ends first. With times 0
    // nothing new starts, which makes that call a plain stop.
    stopActionByTag(kBeatTag);
    const float s = getScale();
    // Steps are relative to the current scale: a button at scale 2 goes to 2.4, 1.96, 2, 2.36,
    // 1.96 and back to 2. One pulse takes 0.8 seconds plus the pause.
    engine::Sequence* beat =
        engine::Sequence::create({engine::ScaleTo::create(0.16f, s * 1.2f), engine::ScaleTo::create(0.16f, s * 0.98f),
                                  engine::ScaleTo::create(0.08f, s), engine::ScaleTo::create(0.16f, s * 1.18f),
                                  engine::ScaleTo::create(0.16f, s * 0.98f), engine::ScaleTo::create(0.08f, s),
                                  engine::DelayTime::create(pause)});
    if (engine::Action* action = repeated(beat, times)) {
        action->setTag(kBeatTag);
        runAction(action);
    }
}

void FlatButton::runFlashAnim(std::string image, float pause, int times) {
    engine::Node* shape = nullptr;
    // The light is cut to the shape of the background picture, or of the icon if there is none.
    // With neither, no flash is made.
    if (!bgName.empty()) {
        shape = makeNineSlice(bgName, bg != nullptr ? bg->getCapInsets() : engine::Rect());
    } else if (!iconName.empty()) {
        shape = makeSprite(iconName);
    }
    if (shape == nullptr) {
        return;
    }
    const engine::Size size = getContentSize();
    const bool empty = size.width == 0 && size.height == 0;
    const engine::Size frame = empty ? engine::Director::shared()->getVisibleSize() : size;
    shape->setContentSize(size);
    shape->setPosition(frame.width / 2, frame.height / 2);
    if (auto* existing = dynamic_cast<engine::ClippingNode*>(getChildByName(kFlashName))) {
        // A flash that is already there only gets the new shape; its light keeps the image, pause
        // and count of the first call.
        existing->setStencil(shape);
        return;
    }
    engine::ClippingNode* clip = engine::ClippingNode::create(shape);
    engine::Sprite* light = makeSprite(image);
    if (clip == nullptr || light == nullptr) {
        return;
    }
    clip->setAlphaThreshold(0.5f);
    clip->setInverted(false);
    clip->setCascadeOpacityEnabled(true);
    addChild(clip, kFlashZ, kFlashName);
    clip->addChild(light);
    const float lightWidth = light->getContentSize().width;
    // The light starts just outside the left edge and ends past the right one. A light of 50 on a
    // button of 200 at scale 1 travels 300, from -50 to 250.
    const float travel = 2 * lightWidth + size.width * getScaleX();
    const engine::Vec2 start{-lightWidth, frame.height / 2};
    light->setPosition(start);
    light->stopAllActions();
    engine::Sequence* sweep =
        engine::Sequence::create(engine::MoveBy::create(travel * 0.0008f, engine::Vec2(travel, 0)),
                                 engine::Place::create(start), engine::DelayTime::create(pause));
    if (engine::Action* action = repeated(sweep, times)) {
        light->runAction(action);
    }
}

// The scales here are absolute, unlike those of runBeatAnim, so each round ends at 1.0 whatever
// scale the button had before. A round takes 2.66 seconds, 2 of them waiting.
void FlatButton::enableAnimate() {
    engine::Sequence* once = engine::Sequence::create(
        {engine::DelayTime::create(0.5f), engine::ScaleTo::create(0.15f, 1.2f), engine::ScaleTo::create(0.15f, 0.95f),
         engine::ScaleTo::create(0.03f, 1.0f), engine::ScaleTo::create(0.15f, 1.2f),
         engine::ScaleTo::create(0.15f, 0.95f), engine::ScaleTo::create(0.03f, 1.0f), engine::DelayTime::create(1.5f)});
    if (once != nullptr) {
        runAction(engine::RepeatForever::create(once));
    }
}

// Gives the target the same anchor, size and position, so it covers the source when both have the
// same scale and parent space. If either node is null, nothing happens.
void copyNodePos(engine::Node* target, engine::Node* source) {
    if (target == nullptr || source == nullptr) {
        return;
    }
    target->setAnchorPoint(source->getAnchorPoint());
    target->setContentSize(source->getContentSize());
    target->setPosition(source->getPosition());
}

} // namespace tessera
