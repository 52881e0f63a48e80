/*
 * Builds a node tree from a JSON layout tree by recursion. For each element makeNode asks
 * makeCustomNode, then the built-in types; it attaches the new node, sizes it, builds its children
 * into it, arranges rows and columns, and last applies the common attributes, which end in
 * alignment. That order matters, because alignment reads the parent's size and the node's own
 * size, scale and anchor. Standard exceptions are caught per element, so a bad child does not stop
 * its siblings. Pictures are looked up as sprite frames first and as file names second.
 */
#include "framework/layout/NodeMaker.h"

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"

#include "framework/anim/CircularProgress.h"
#include "framework/anim/Labels.h"
#include "framework/anim/SpineAnimation.h"
#include "framework/anim/TesseraProgressTimer.h"
#include "framework/anim/XmlAction.h"
#include "framework/i18n/Localization.h"
#include "framework/i18n/detail/RightToLeft.h"
#include "framework/layout/Align.h"
#include "framework/layout/ElementMakers.h"
#include "framework/layout/LayoutValues.h"
#include "framework/layout/RowColumnLayout.h"
#include "framework/layout/detail/AlignMath.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/DeviceHelpers.h"
#include "framework/widgets/BgSprite.h"
#include "framework/widgets/CalendarView.h"
#include "framework/widgets/EmbedScrollView.h"
#include "framework/widgets/FlatButton.h"
#include "framework/widgets/LayoutRow.h"
#include "framework/widgets/Padding.h"
#include "framework/widgets/RepeatSprite.h"
#include "framework/widgets/ScoreController.h"
#include "framework/widgets/ShallowTouches.h"
#include "framework/widgets/TextField.h"

#include "bridge/AdManager.h"

#include <exception>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tessera {

namespace {

// Screens taller than this use "offsetX"; wider ones "offsetPad".
constexpr float kTallPhoneHeight = 1500;
constexpr float kTabletWidth = 900;

// The numbers climb each column in turn: left 1 to 3, middle 4 to 6, right 7 to 9, with 0 for no
// alignment. detail::AlignInput takes the type in this numbering, so the two must stay in step.
// The keys may be views because they point at string literals.
const std::unordered_map<std::string_view, int>& alignNames() {
    static const std::unordered_map<std::string_view, int> names = {
        {"none", 0},   {"leftBottom", 1}, {"left", 2},        {"leftTop", 3}, {"bottom", 4},
        {"center", 5}, {"top", 6},        {"rightBottom", 7}, {"right", 8},   {"rightTop", 9},
    };
    return names;
}

// Tests presence only. A member with an empty or unreadable value counts too, and its reader then
// gives 0, white or the fallback passed at that call.
bool has(const nlohmann::json& element, const char* key) {
    return element.is_object() && element.contains(key);
}

const std::unordered_map<std::string, engine::ui::EditBox::InputMode>& inputModes() {
    using Mode = engine::ui::EditBox::InputMode;
    // Names match by exact case; "numeric" is not found, and the lookup in makeEditBox throws.
    static const std::unordered_map<std::string, Mode> modes = {
        {"ANY", Mode::ANY},
        {"EMAIL_ADDRESS", Mode::EMAIL_ADDRESS},
        {"NUMERIC", Mode::NUMERIC},
        {"PHONE_NUMBER", Mode::PHONE_NUMBER},
        {"URL", Mode::URL},
        {"DECIMAL", Mode::DECIMAL},
        {"SINGLE_LINE", Mode::SINGLE_LINE},
    };
    return modes;
}

// A missing type, or one that is not a string, gives empty text, which matches no built-in type.
std::string typeOf(const nlohmann::json& element) {
    const auto found = element.find("type");
    return found != element.end() && found->is_string() ? found->get<std::string>() : std::string();
}

engine::Size visibleSize() {
    return engine::Director::shared()->getVisibleSize();
}

engine::Node* makeSpriteElement(const nlohmann::json& element) {
    engine::Sprite* sprite = makeSprite(nullptr, getString(element, "src"));
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setFlippedX(getBool(element, "flipX", false));
    sprite->setFlippedY(getBool(element, "flipY", false));
    // Sets the flip instead of toggling it, so a picture with both "flipX" and "flipRTL" stays
    // flipped in a right-to-left language.
    if (detail::isRightToLeftLang() && getBool(element, "flipRTL", false)) {
        sprite->setFlippedX(true);
    }
    return sprite;
}

engine::Node* makeBgSprite(const nlohmann::json& element) {
    BgSprite* sprite = BgSprite::create(getString(element, "src"));
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setFlippedX(getBool(element, "flipX", false));
    sprite->setFlippedY(getBool(element, "flipY", false));
    return sprite;
}

engine::Node* makeLine(const nlohmann::json& element) {
    // The width of 2 is for a missing attribute; an unreadable one gives 0.
    engine::DrawNode* line = engine::DrawNode::create(getFloat(element, "width", 2));
    if (line != nullptr) {
        line->drawLine(getVec2(element, "from"), getVec2(element, "to"), engine::Color4F(getColor(element, "color")));
    }
    return line;
}

engine::Node* makeLayout(const nlohmann::json& element) {
    auto* layout = engine::ui::Layout::create();
    if (layout == nullptr) {
        return nullptr;
    }
    // A missing or unknown orientation leaves the layout type that create gave.
    const std::string orientation = getString(element, "orientation");
    if (orientation == "vertical") {
        layout->setLayoutType(engine::ui::Layout::Type::VERTICAL);
    } else if (orientation == "horizantal") { // the documents' spelling; "horizontal" stays absolute
        layout->setLayoutType(engine::ui::Layout::Type::HORIZONTAL);
    } else if (orientation == "relative") {
        layout->setLayoutType(engine::ui::Layout::Type::RELATIVE);
    }
    return layout;
}

engine::Node* makeListView(const nlohmann::json& element) {
    auto* list = engine::ui::ListView::create();
    if (list == nullptr) {
        return nullptr;
    }
    // Without "dir" the list keeps its own default direction; a "dir" with an unknown word sets
    // NONE.
    if (has(element, "dir")) {
        using Dir = engine::ui::ScrollView::Direction;
        const std::string dir = getString(element, "dir");
        list->setDirection(dir == "horizontal" ? Dir::HORIZONTAL
                           : dir == "vertical" ? Dir::VERTICAL
                           : dir == "both"     ? Dir::BOTH
                                               : Dir::NONE);
    }
    if (has(element, "itemMargin")) {
        list->setItemsMargin(getFloat(element, "itemMargin", 0));
    }
    return list;
}

engine::Node* makeRichTextElement(const nlohmann::json& element) {
    float size = has(element, "fontSize") ? getFloat(element, "fontSize", 0) : 0;
    // Catches missing, unreadable, zero and negative sizes alike.
    if (size <= 0) {
        size = 12;
    }
    std::string color = getString(element, "color");
    // makeRichText takes the colour as text, so white is filled in here instead of by getColor.
    if (color.empty()) {
        color = "#ffffff";
    }
    return makeRichText(nullptr, L_STR(getString(element, "text")), getFontName(element), size, color);
}

engine::Node* makeEditBox(const nlohmann::json& element) {
    // Looked up first: an unknown mode throws and the element makes nothing.
    const auto mode = has(element, "inputMode") ? inputModes().at(getString(element, "inputMode"))
                                                : engine::ui::EditBox::InputMode::ANY;
    auto* box = engine::ui::EditBox::create(getSize(element, "size"), engine::Scale9Sprite::create());
    if (box == nullptr) {
        return nullptr;
    }
    if (has(element, "inputMode")) {
        box->setInputMode(mode);
    }
    if (has(element, "placeHolderText")) {
        box->setPlaceHolder(L_STR(getString(element, "placeHolderText")));
    }
    if (has(element, "textSize")) {
        // Sizes are read as whole numbers here: "18.5" gives 18.
        box->setFontSize(getInt(element, "textSize", 0));
    }
    if (has(element, "placeHolderTextSize")) {
        box->setPlaceholderFontSize(getInt(element, "placeHolderTextSize", 0));
    }
    if (has(element, "textColor")) {
        box->setFontColor(getColor(element, "textColor"));
    }
    if (has(element, "placeHolderTextColor")) {
        box->setPlaceholderFontColor(getColor(element, "placeHolderTextColor"));
    }
    if (has(element, "maxLength")) {
        box->setMaxLength(getInt(element, "maxLength", 0));
    }
    // Depends on the language alone; no "enableRTL" is needed, unlike for labels and rows.
    if (detail::isRightToLeftLang()) {
        box->setTextHorizontalAlignment(engine::TextHAlignment::Right);
    }
    // One font serves both the typed text and the placeholder.
    const std::string font = getFontName(element);
    box->setFontName(font);
    box->setPlaceholderFontName(font);
    return box;
}

engine::Node* makeCircularProgress(const nlohmann::json& element) {
    auto* progress = create<CircularProgress>();
    if (progress == nullptr) {
        return nullptr;
    }
    CircularProgress::Options options;
    options.innerRadius = getFloat(element, "innerRadius", 0);
    options.outerRadius = getFloat(element, "outterRadius", 0); // the documents' spelling
    // getColor has no fallback to choose, so a missing track or progress colour comes out opaque
    // white.
    options.trackColor = engine::Color4F(getColor(element, "trackColor"));
    options.progressColor = engine::Color4F(getColor(element, "progressColor"));
    options.trackImage = getString(element, "trackImg");
    progress->setOptions(options);
    progress->setProgress(getFloat(element, "progress", 0));
    return progress;
}

engine::Node* makePadding(const nlohmann::json& element) {
    auto* padding = create<Padding>();
    if (padding == nullptr) {
        return nullptr;
    }
    if (has(element, "bg")) {
        padding->setBackground(getString(element, "bg"), getRect(element, "rect"));
    }
    if (has(element, "padding")) {
        // The rectangle only carries four numbers here. Text with more or fewer than four gives
        // the zero rectangle.
        padding->setPadding(getRect(element, "padding"));
    }
    if (has(element, "maxSize")) {
        padding->setMaxSize(getSize(element, "maxSize"));
    }
    if (has(element, "minSize")) {
        padding->setMinSize(getSize(element, "minSize"));
    }
    return padding;
}

engine::Node* makeProgressTimer(const nlohmann::json& element) {
    TesseraProgressTimer* timer = TesseraProgressTimer::create(makeSprite(nullptr, getString(element, "img")));
    if (timer == nullptr) {
        return nullptr;
    }
    if (getBool(element, "radial", false)) {
        timer->setType(engine::ProgressTimer::Type::Radial);
    } else {
        // Defaults for a bar. They are set before "midpoint" and "changeRate" are read, so that
        // either attribute can replace its half. A radial timer keeps its own values unless those
        // attributes are given.
        timer->setType(engine::ProgressTimer::Type::Bar);
        timer->setMidpoint({0, 0.5f});
        timer->setBarChangeRate({1, 0});
    }
    if (has(element, "midpoint")) {
        timer->setMidpoint(getVec2(element, "midpoint"));
    }
    if (has(element, "changeRate")) {
        timer->setBarChangeRate(getVec2(element, "changeRate"));
    }
    timer->setPercentage(getFloat(element, "percent", 0));
    return timer;
}

// Makes the node for a built-in type and leaves it unattached, since makeNode adds it to the
// parent; attaching it here as well would add it twice. The parent is only passed on to
// createClip. The types that need several steps have helpers above.
engine::Node* makeBuiltIn(NodeMaker& maker, engine::Node* parent, const nlohmann::json& element) {
    const std::string type = typeOf(element);
    if (type == "Button") {
        FlatButton* button = create<FlatButton>();
        if (button != nullptr) {
            NodeMaker::setFlatButtonProps(button, element);
        }
        return button;
    }
    // A column starts as a plain node; makeNode arranges its children once they have been built.
    if (type == "Container" || type == "Column") {
        return engine::Node::create();
    }
    if (type == "Widget") {
        return engine::ui::Widget::create();
    }
    if (type == "Color") {
        // Covers the whole window size, not the visible size used elsewhere. A "size" attribute
        // replaces it later in makeNode.
        const engine::Size win = engine::Director::shared()->getWinSize();
        return engine::ColorLayer::create(getColor(element, "color"), win.width, win.height);
    }
    if (type == "GradientColor") {
        return engine::GradientLayer::create(getColor(element, "stColor"), getColor(element, "endColor"));
    }
    if (type == "Gradient") {
        // Without "vec" the gradient runs straight down.
        const engine::Vec2 direction = has(element, "vec") ? getVec2(element, "vec") : engine::Vec2(0, -1);
        return engine::GradientLayer::create(getColor(element, "start"), getColor(element, "end"), direction);
    }
    if (type == "Rect") {
        const engine::Size size = getSize(element, "size");
        return engine::ColorLayer::create(getColor(element, "color"), size.width, size.height);
    }
    if (type == "Label") {
        return createLabel(element);
    }
    if (type == "BMFont") {
        return createBMFontLabel(element);
    }
    if (type == "RichText") {
        return makeRichTextElement(element);
    }
    if (type == "Sprite") {
        return makeSpriteElement(element);
    }
    if (type == "BgSprite") {
        return makeBgSprite(element);
    }
    if (type == "RepeatSprite") {
        return create<RepeatSprite>(getString(element, "src"), getSize(element, "size"));
    }
    if (type == "Scale9") {
        return makeScale9Sprite(nullptr, getString(element, "src"), getRect(element, "rect"));
    }
    if (type == "Particle") {
        return engine::ParticleSystem::create(getString(element, "src"));
    }
    if (type == "Line") {
        return makeLine(element);
    }
    if (type == "Spine") {
        return createSpine(element);
    }
    if (type == "Clip") {
        return maker.createClip(parent, element);
    }
    if (type == "Row") {
        return create<LayoutRow>(getBool(element, "enableRTL", false));
    }
    if (type == "Layout") {
        return makeLayout(element);
    }
    if (type == "ListView") {
        return makeListView(element);
    }
    if (type == "ScrollView") {
        // Receives the whole element, so the scroll view reads its own attributes.
        return create<EmbedScrollView>(element);
    }
    if (type == "CheckBox") {
        return engine::ui::CheckBox::create(getString(element, "bg"), getString(element, "cross"),
                                            engine::ui::Widget::TextureResType::PLIST);
    }
    if (type == "Input") {
        return create<TextField>(getSize(element, "size"), 28.0f);
    }
    if (type == "EditBox") {
        return makeEditBox(element);
    }
    if (type == "ShallowTouches") {
        return create<ShallowTouches>();
    }
    if (type == "ScoreController") {
        return ScoreController::create(nullptr);
    }
    if (type == "Calendar") {
        auto* calendar = create<CalendarView>();
        if (calendar != nullptr && has(element, "margin")) {
            calendar->margin = getRect(element, "margin");
        }
        return calendar;
    }
    if (type == "CircularProgress") {
        return makeCircularProgress(element);
    }
    if (type == "Padding") {
        return makePadding(element);
    }
    if (type == "ProgressTimer") {
        return makeProgressTimer(element);
    }
    // An unknown type is not logged here. makeNode then returns null, and the element's children
    // are not built either.
    return nullptr;
}

// Height is tested first, so a 1000 by 1600 screen takes "offsetX" when both special offsets are
// given and "offsetPad" when only that one is. The limits themselves do not count: a height of
// exactly 1500 is not tall. With no matching attribute the result is "offset", or zero when that
// is missing too.
engine::Vec2 chooseOffset(const nlohmann::json& element, const engine::Size& visible) {
    if (visible.height > kTallPhoneHeight && has(element, "offsetX")) {
        return getVec2(element, "offsetX");
    }
    if (visible.width > kTabletWidth && has(element, "offsetPad")) {
        return getVec2(element, "offsetPad");
    }
    return getVec2(element, "offset");
}

} // namespace

int NodeMaker::getAlignType(const nlohmann::json& element, const std::string& key) {
    // An unknown or missing name gives 0, the same as "none".
    const auto found = alignNames().find(getString(element, key));
    return found == alignNames().end() ? 0 : found->second;
}

// Places a node from its attributes. It gathers the parent size, offset, screen insets and the
// node's scaled size and anchor, and leaves the arithmetic to detail::alignedPosition. The node
// should already have its parent, size, scale and anchor, or the result is worked out from the old
// ones.
void NodeMaker::alignNode(engine::Node* node, const nlohmann::json& element) {
    if (node == nullptr) {
        return;
    }
    // An explicit position wins outright: alignment, offsets and safe insets are not read. Its
    // percentages refer to the visible size, not to the parent.
    if (has(element, "position")) {
        node->setPosition(getVec2(element, "position"));
        return;
    }
    const engine::Size visible = engine::Director::shared()->getVisibleSize();

    detail::AlignInput in;
    in.type = getAlignType(element, "align");
    in.mirrored = detail::isRightToLeftLang() && getBool(element, "enableRTL", false);
    in.offset = chooseOffset(element, visible);
    in.parent = getParentSize(node);
    // Only a parent size empty on both axes is replaced; one of 300 by 0 is used as it is.
    if (in.parent.width == 0 && in.parent.height == 0) {
        in.parent = visible;
    }
    // The insets are worked out only for elements that ask for them.
    if (has(element, "safeTop")) {
        in.topInset = detail::topInset(visible.height, getSafeAreaRect(), getBannerAdHeight(), isBannerOnTop(),
                                       getString(element, "safeTop"));
    }
    if (has(element, "safeBottom")) {
        in.bottomInset = detail::bottomInset(getSafeAreaRect(), getBannerAdHeight(), isBannerOnTop(),
                                             getString(element, "safeBottom"));
    }
    const engine::Size& size = node->getContentSize();
    // Uses the node's own scale only: a node of 100 by 50 at scale 0.5 is placed as 50 by 25.
    in.scaled = engine::Size(size.width * node->getScaleX(), size.height * node->getScaleY());
    // A node that ignores its anchor is placed by its bottom left corner, which is what an anchor
    // of (0, 0) means.
    in.anchor = node->isIgnoreAnchorPointForPosition() ? engine::Vec2(0, 0) : node->getAnchorPoint();

    // An empty result leaves the node where it is.
    if (const auto position = detail::alignedPosition(in)) {
        node->setPosition(*position);
    }
}

engine::Sprite* makeSprite(engine::Node* parent, const std::string& name) {
    // A cached frame takes precedence over a file of the same name. Without a frame, the name is
    // used as a file name.
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name);
    engine::Sprite* sprite =
        frame != nullptr ? engine::Sprite::createWithSpriteFrame(frame) : engine::Sprite::create(name);
    if (sprite != nullptr && parent != nullptr) {
        parent->addChild(sprite);
    }
    return sprite;
}

// Follows the same lookup order as makeSprite. A layout element without "rect" passes zero insets.
engine::Scale9Sprite* makeScale9Sprite(engine::Node* parent, const std::string& name, const engine::Rect& capInsets) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name);
    engine::Scale9Sprite* sprite = frame != nullptr ? engine::Scale9Sprite::createWithSpriteFrame(frame, capInsets)
                                                    : engine::Scale9Sprite::create(name, capInsets);
    if (sprite != nullptr && parent != nullptr) {
        parent->addChild(sprite);
    }
    return sprite;
}

engine::Node* NodeMaker::makeNode(engine::Node* parent, const nlohmann::json& element) {
    engine::Node* node = nullptr;
    try {
        if (!element.is_object()) {
            return nullptr;
        }
        // Asked first, so an overriding maker can also take over a built-in type name.
        node = makeCustomNode(element);
        if (node == nullptr) {
            node = makeCommonNode(parent, element);
        }
        if (node == nullptr) {
            return nullptr;
        }
        // Attached before anything is sized or aligned, because alignNode looks up the parent
        // chain for a size, both for this node and for the children built into it below.
        if (parent != nullptr) {
            parent->addChild(node);
        }
        node->setCascadeOpacityEnabled(getBool(element, "cascadeOpacity", true));
        if (has(element, "size")) {
            engine::Size size;
            parseSize(getString(element, "size"), &size);
            const engine::Size visible = visibleSize();
            // A negative side means the full visible dimension: with a visible width of 750,
            // "-1,80" gives 750 by 80. The size is set before the children are built because they
            // align against it.
            if (size.width < 0) {
                size.width = visible.width;
            }
            if (size.height < 0) {
                size.height = visible.height;
            }
            node->setContentSize(size);
        }
        const std::string type = typeOf(element);
        // The child element that made each child node, so that rows and columns pair them exactly.
        std::vector<const nlohmann::json*> madeBy;
        const auto children = element.find("children");
        if (children != element.end() && children->is_array()) {
            for (const nlohmann::json& child : *children) {
                const std::string childType = child.is_object() ? typeOf(child) : std::string();
                // Actions are not nodes. They are handed to this node at once, ahead of its own
                // common attributes, and with no callbacks set.
                if (childType == "Action") {
                    if (child.contains("src")) {
                        runActionWithXml(node, getString(child, "src"), ActionCallbacks{});
                    } else {
                        runActionWithJson(node, child, ActionCallbacks{});
                    }
                } else if (childType != "Animation") {
                    // Recursing through the virtual makeNode keeps an overriding maker in charge
                    // of the children. Only elements that made a node are recorded: with three
                    // children of which the second is unknown, madeBy holds two. The pointers stay
                    // valid because element is not changed during the build.
                    if (makeNode(node, child) != nullptr) {
                        madeBy.push_back(&child);
                    }
                }
            }
        }
        // Arranging waits until the children exist and have aligned themselves, and comes before
        // setCommonProps so that the node's own alignment uses the size the arrangement leaves.
        if (type == "Row") {
            layoutRow(node, element, madeBy);
        } else if (type == "Column") {
            layoutColumn(node, element, madeBy);
        }
        setCommonProps(node, element);
        if (type == "Button" && getBool(element, "mask", false)) {
            // The cast can fail, since an overriding makeCustomNode may have made some other node
            // for "Button".
            if (auto* button = dynamic_cast<FlatButton*>(node)) {
                button->enableBtnClickMask(engine::Color4B(0, 0, 0, 32));
            }
        }
    } catch (const std::exception& e) {
        engine::logAt(engine::LogLevel::Warning, "NodeMaker: building a '%s' element stopped: %s",
                      element.is_object() ? typeOf(element).c_str() : "", e.what());
    }
    // Also reached after an exception. The node is then returned as far as it was built, possibly
    // already attached and without its later attributes; it is null if making it failed.
    return node;
}

// Turns an exception from a built-in maker into null, so makeNode treats it like an unknown type.
// An "EditBox" with an unknown input mode ends here.
engine::Node* NodeMaker::makeCommonNode(engine::Node* parent, const nlohmann::json& element) {
    try {
        if (!element.is_object()) {
            return nullptr;
        }
        return makeBuiltIn(*this, parent, element);
    } catch (const std::exception& e) {
        engine::logAt(engine::LogLevel::Warning, "NodeMaker: a '%s' element makes no node: %s", typeOf(element).c_str(),
                      e.what());
        return nullptr;
    }
}

// Applies the attributes that elements share, mostly only those present, so a missing one keeps
// what the node's maker set. Scale, anchor and anchor mode come before the closing alignNode
// because it reads all three.
void NodeMaker::setCommonProps(engine::Node* node, const nlohmann::json& element) {
    if (node == nullptr) {
        return;
    }
    const std::string id = getString(element, "id");
    if (!id.empty()) {
        node->setName(id);
    }
    if (has(element, "z")) {
        const int z = getInt(element, "z", 0);
        // A "z" of 0 or an unreadable one leaves the node's order untouched.
        if (z != 0) {
            node->setLocalZOrder(z);
        }
    }
    if (has(element, "background")) {
        const nlohmann::json& value = element["background"];
        engine::Sprite* background = value.is_string() ? makeSprite(nullptr, value.get<std::string>()) : nullptr;
        if (background == nullptr) {
            return;
        }
        node->addChild(background, -100);
        background->setPosition(getCenter(node->getParent()));
    }
    // "scale" overrides the per-axis attributes, which are not read when it is present.
    if (has(element, "scale")) {
        node->setScale(getFloat(element, "scale", 1));
    } else {
        if (has(element, "scaleX")) {
            node->setScaleX(getFloat(element, "scaleX", 1));
        }
        if (has(element, "scaleY")) {
            node->setScaleY(getFloat(element, "scaleY", 1));
        }
    }
    if (has(element, "opacity")) {
        // The range is 0 to 255; the cast keeps only the low 8 bits.
        node->setOpacity(static_cast<uint8_t>(getInt(element, "opacity", 255)));
    }
    if (has(element, "anchor")) {
        node->setAnchorPoint(getVec2(element, "anchor"));
    }
    if (has(element, "color")) {
        // The alpha part is dropped: "#80FF0000" tints the node red and leaves its opacity alone.
        node->setColor(engine::Color3B(getColor(element, "color")));
    }
    if (has(element, "rotate")) {
        node->setRotation(getFloat(element, "rotate", 0));
    }
    if (has(element, "visible")) {
        // The fallback is false, so a "visible" that is present but not a readable flag hides the
        // node.
        node->setVisible(getBool(element, "visible", false));
    }
    if (has(element, "ignoreAnchor")) {
        node->setIgnoreAnchorPointForPosition(getBool(element, "ignoreAnchor", false));
    }
    alignNode(node, element);
}

// Makes a clipping node whose shape is a picture, and places both the clip and that picture. It
// makes nothing without a loadable "stencil". The children are added later by makeNode.
engine::ClippingNode* NodeMaker::createClip(engine::Node* /*parent*/, const nlohmann::json& element) {
    // value throws on anything but an object, hence the test; a missing "stencil" becomes a null
    // value and fails the string test below.
    const nlohmann::json stencilName =
        element.is_object() ? element.value("stencil", nlohmann::json()) : nlohmann::json();
    engine::Node* stencil = nullptr;
    if (stencilName.is_string()) {
        const std::string name = stencilName.get<std::string>();
        // With "rect" the stencil is a nine-part sprite using those insets, otherwise a plain
        // sprite. The cast gives both branches a common type.
        stencil = has(element, "rect")
                      ? static_cast<engine::Node*>(makeScale9Sprite(nullptr, name, getRect(element, "rect")))
                      : makeSprite(nullptr, name);
    }
    if (stencil == nullptr) {
        engine::logAt(engine::LogLevel::Warning,
                      "NodeMaker: a 'Clip' needs a \"stencil\" picture; '%s' cannot be loaded",
                      getString(element, "stencil").c_str());
        return nullptr;
    }
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    if (clip == nullptr) {
        return nullptr;
    }
    clip->setAlphaThreshold(0.5f);
    clip->setInverted(getBool(element, "inverted", false));
    clip->setCascadeOpacityEnabled(true);
    // The same size goes to both, so that the stencil covers the area of the clip.
    if (has(element, "size")) {
        const engine::Size size = getSize(element, "size");
        stencil->setContentSize(size);
        clip->setContentSize(size);
    }
    // The clip has no parent yet, so this aligns it within the visible size. setCommonProps aligns
    // it again after makeNode has attached it; the position found here serves to choose the
    // stencil's place.
    alignNode(clip, element);
    if (clip->getPosition() != engine::Vec2(0, 0)) {
        // For a clip of 200 by 100 with "offset" "0,10", the stencil goes to (100, 60). A clip
        // left at the origin takes the stencil's place from "pos" instead, zero when that is
        // missing.
        stencil->setPosition(getCenter(clip) + getVec2(element, "offset"));
    } else {
        stencil->setPosition(getVec2(element, "pos"));
    }
    return clip;
}

// Passes a button's attributes on to its setters. A missing attribute usually leaves the button's
// own default.
void NodeMaker::setFlatButtonProps(FlatButton* button, const nlohmann::json& element) {
    if (button == nullptr) {
        return;
    }
    const std::string icon = getString(element, "icon");
    if (!icon.empty()) {
        button->setIcon(getLocalizedImage(icon), "");
        // The flip needs the icon that setIcon has just made, and is skipped when there is none.
        if (detail::isRightToLeftLang() && getBool(element, "iconFlipRTL", false) && button->getIcon() != nullptr) {
            button->getIcon()->setFlippedX(true);
        }
    }
    if (has(element, "iconColor")) {
        button->setIconColor(getColor(element, "iconColor"));
    }
    if (has(element, "clickIconColor")) {
        button->setClickIconColor(getColor(element, "clickIconColor"));
    }
    if (has(element, "font")) {
        button->setFont(getString(element, "font"), 0);
    }
    if (has(element, "text")) {
        // Without "textSize" the size passed is 0. A size given without text takes the branch
        // below.
        button->setText(L_STR(getString(element, "text")), static_cast<float>(getInt(element, "textSize", 0)));
    } else if (has(element, "textSize")) {
        button->setFontSize(static_cast<float>(getInt(element, "textSize", 0)));
    }
    if (has(element, "textColor")) {
        button->setTextColor(getColor(element, "textColor"));
    }
    if (has(element, "clickTextColor")) {
        button->setClickTextColor(getColor(element, "clickTextColor"));
    }
    if (has(element, "clickInnerOffset")) {
        button->setClickInnerOffset(getVec2(element, "clickInnerOffset"));
    }
    if (getString(element, "textAlign") == "horizontal") {
        button->setTextAlign(FlatButton::kTextAlignHorizontal);
    }
    if (has(element, "textMargin")) {
        button->setTextMargin(getFloat(element, "textMargin", 0));
    }
    if (has(element, "outlineColor")) {
        // A missing "outlineSize" is passed on as -1; a given one loses its fraction, so "2.7"
        // becomes 2.
        const float size = has(element, "outlineSize") ? getFloat(element, "outlineSize", 0) : -1.0f;
        button->enableOutline(getColor(element, "outlineColor"), static_cast<int>(size));
    }
    if (has(element, "clickTextOutlineColor")) {
        button->setClickTextOutlineColor(getColor(element, "clickTextOutlineColor"));
    }
    if (has(element, "shadowColor")) {
        engine::Size offset = getSize(element, "shadowOffset");
        // A missing or zero offset means a drop of two points, as in createLabel, so a zero offset
        // cannot be asked for.
        if (offset.width == 0 && offset.height == 0) {
            offset = engine::Size(0, -2);
        }
        button->enableShadow(getColor(element, "shadowColor"), offset);
    }
    // "bold" wins when both flags are set.
    if (getBool(element, "bold", false)) {
        button->enableBold();
    } else if (getBool(element, "light", false)) {
        button->enableLight();
    }
    if (getBool(element, "underline", false)) {
        button->enableUnderline();
    }
    if (has(element, "underlineOffset")) {
        button->setUnderlineOffset(getFloat(element, "underlineOffset", 0));
    }
    if (has(element, "iconOffset")) {
        button->setIconOffset(getVec2(element, "iconOffset"));
    }
    if (has(element, "iconScale")) {
        button->setIconScale(getFloat(element, "iconScale", 1));
    }
    if (has(element, "textOffset")) {
        button->setLabelOffset(getVec2(element, "textOffset"));
    }
    const std::string bg = getString(element, "bg");
    if (!bg.empty()) {
        button->setBackground(bg, getRect(element, "bgRect"));
    }
    // "bgColor" wins over "bgImgColor". In either pair, a missing click colour repeats the normal
    // one, so the same colour is used while pressed.
    if (has(element, "bgColor")) {
        const engine::Color4B color = getColor(element, "bgColor");
        button->setBackgroundColor(color, has(element, "bgClickColor") ? getColor(element, "bgClickColor") : color);
    } else if (has(element, "bgImgColor")) {
        const engine::Color4B color = getColor(element, "bgImgColor");
        const engine::Color4B click = has(element, "bgImgClickColor") ? getColor(element, "bgImgClickColor") : color;
        button->setBackgroundImgColor(engine::Color3B(color), engine::Color3B(click));
    }
    // Presence alone turns this on, whatever the value. The width passed is 0 when "width" is
    // missing.
    if (has(element, "autoScale")) {
        button->enableAutoScale(getFloat(element, "width", 0));
    }
}

} // namespace tessera
