/*
 * Implements a text field that shows its text, a masked form of it or a placeholder, and edits it
 * through the shared text input. Setters and edits change only the state and mark the display
 * dirty; the labels and caret are rebuilt at the next visit or when the display label is asked
 * for. Opening the keyboard attaches the box to the input, starts the blinking and listens for
 * touches outside, and endEditing undoes all three whatever ended the editing. Delegate calls may
 * change or release the box, so references are held around them.
 */
#include "engine/ui/EditBox.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/DrawNode.h"
#include "engine/text/Label.h"
#include "engine/ui/detail/Create.h"
#include "engine/ui/detail/Utf8.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace engine::ui {

namespace {
// The interval between flips of the caret, so a full on-and-off cycle takes two of them.
constexpr float kCaretBlink = 0.5f;
const char* const kCaretKey = "edit_box_caret";
const char* const kPasswordDot = "\u2022";
constexpr float kDefaultFontSize = 20;
/// Space between the box's sides and the text.
constexpr float kTextPadding = 6;
constexpr float kCaretWidth = 2;

bool endsWith(const std::string& text, const char* suffix) {
    std::string_view tail(suffix);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

/// An empty label in `font` (a file or a platform family); null (logged once per font) when it does not load.
Label* makeLabel(const std::string& font, int size) {
    float points = size > 0 ? static_cast<float>(size) : kDefaultFontSize;
    // Only these endings mean a font file; a name with any other ending is looked up as a platform
    // family.
    bool file = endsWith(font, ".ttf") || endsWith(font, ".otf") || endsWith(font, ".TTF") || endsWith(font, ".OTF");
    Label* label = file ? Label::createWithTTF("", font, points) : Label::createWithSystemFont("", font, points);
    if (label == nullptr) {
        static std::set<std::string> reported;
        if (reported.insert(font).second) {
            logAt(LogLevel::Error, "EditBox: font '%s' cannot be loaded; the box shows no text", font.c_str());
        }
    }
    return label;
}

// Includes the size, so "Body@20" and "Body@24" differ and a change of size alone also replaces
// the label.
std::string fontKey(const std::string& font, int size) { return font + "@" + std::to_string(size); }

} // namespace

EditBox::EditBox() = default;

EditBox::~EditBox() {
    // The input and the outside listener both refer to this box by raw pointer, so both ties must
    // be cut before it goes.
    TextInput::shared()->detach(this);
    listenForOutsideTouches(false);
}

EditBox* EditBox::create(const Size& size, Node* normalBackground, Node* pressedBackground,
                         Node* disabledBackground) {
    return detail::createNode<EditBox>(size, normalBackground, pressedBackground, disabledBackground);
}

bool EditBox::init(const Size& size, Node* normalBackground, Node* pressedBackground, Node* disabledBackground) {
    ENGINE_CHECK_RETURN(normalBackground != nullptr, false,
                        "EditBox::create: the normal background is null; pass an empty scale-9 sprite for none");
    if (!Widget::init()) {
        return false;
    }
    m_normalBackground = normalBackground;
    m_pressedBackground = pressedBackground;
    m_disabledBackground = disabledBackground;
    // The pressed and disabled backgrounds are optional. All are placed at the lower left corner,
    // behind the text.
    for (Node* background : {normalBackground, pressedBackground, disabledBackground}) {
        if (background != nullptr) {
            background->setAnchorPoint(Vec2::zero());
            background->setPosition(Vec2());
            addChild(background, -1);
        }
    }
    m_clipStencil = DrawNode::create();
    m_clip = ClippingNode::create(m_clipStencil);
    m_caret = ColorLayer::create(Color4B::white(), kCaretWidth, kDefaultFontSize);
    if (m_clip == nullptr || m_caret == nullptr) {
        return false;
    }
    addChild(m_clip);
    m_caret->setVisible(false);
    // The caret is a child of the box and not of the clip, so the stencil does not cut it;
    // placeCaret limits its position instead.
    addChild(m_caret);
    showBackground(m_normalBackground);
    // Has to follow the creation of the stencil and the background fields, because it sizes the
    // backgrounds and draws the clip area.
    setContentSize(size);
    setTouchEnabled(true);
    return true;
}

void EditBox::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    for (Node* background : {m_normalBackground, m_pressedBackground, m_disabledBackground}) {
        if (background != nullptr) {
            background->setContentSize(size);
        }
    }
    updateClipArea();
    m_displayDirty = true;
}

void EditBox::updateClipArea() {
    // Without a stencil there is nothing to draw yet; init sets the size again once it exists.
    if (m_clipStencil == nullptr) {
        return;
    }
    const Size& size = getContentSize();
    m_clipStencil->clear();
    // A box 100 wide shows text from 6 to 94. For one narrower than 12 the maximum stops the right
    // edge passing the left, leaving an empty area.
    m_clipStencil->drawSolidRect({kTextPadding, 0}, {std::max(kTextPadding, size.width - kTextPadding), size.height},
                                 Color4F(1, 1, 1, 1));
}

void EditBox::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    // An invisible box does no layout work; its dirty flag stays set until it is shown or its
    // label is requested.
    if (isVisible()) {
        refreshDisplay();
    }
    Widget::visit(renderer, parentToWorld);
}

// Refreshes first, so callers see the effect of setters made since the last frame. The result is
// null if the font did not load.
Label* EditBox::getDisplayLabel() {
    refreshDisplay();
    return isShowingPlaceholder() ? m_placeholderLabel : m_textLabel;
}

// Gives the caret as it was last placed, in the box's own coordinates, without refreshing a dirty
// display.
Rect EditBox::getCaretRect() const {
    if (m_caret == nullptr) {
        return {};
    }
    const Size& size = m_caret->getContentSize();
    return {m_caret->getPosition(), size};
}

void EditBox::refreshDisplay() {
    if (!m_displayDirty || m_clip == nullptr) {
        return;
    }
    m_displayDirty = false;
    // Keeps the label while font and size are unchanged, otherwise swaps it for a new one. After a
    // failed load the label is null, so the next refresh tries again even with the same key.
    auto ensure = [this](Label*& label, std::string& key, const std::string& font, int size) {
        std::string wanted = fontKey(font, size);
        if (label != nullptr && key == wanted) {
            return;
        }
        if (label != nullptr) {
            label->removeFromParent();
            label = nullptr;
        }
        key = wanted;
        label = makeLabel(font, size);
        if (label != nullptr) {
            m_clip->addChild(label);
        }
    };
    bool placeholder = isShowingPlaceholder();
    if (placeholder) {
        ensure(m_placeholderLabel, m_placeholderLabelFont, m_placeholderFontName, m_placeholderFontSize);
    } else {
        ensure(m_textLabel, m_textLabelFont, m_fontName, m_fontSize);
    }
    Label* shown = placeholder ? m_placeholderLabel : m_textLabel;
    Label* hidden = placeholder ? m_textLabel : m_placeholderLabel;
    if (hidden != nullptr) {
        hidden->setVisible(false);
    }
    if (shown != nullptr) {
        shown->setVisible(true);
        shown->setString(getDisplayText());
        shown->setTextColor(placeholder ? m_placeholderColor : m_fontColor);
        shown->setHorizontalAlignment(m_alignment);
        shown->setAnchorPoint({0, 0.5f});
        const Size& box = getContentSize();
        float inner = box.width - 2 * kTextPadding;
        // Read after setString, because the width depends on the new text.
        float width = shown->getContentSize().width;
        float x = kTextPadding;
        // In a box 100 wide the inner width is 88. Text 120 wide gets x = 6 + 88 - 120 = -26 while
        // editing, which puts its end at 94; otherwise it starts at 6 and its end is clipped.
        if (width > inner) {
            // Too long to fit: while typing show the end, where the caret is; otherwise the start.
            x = m_editing ? kTextPadding + inner - width : kTextPadding;
        } else if (m_alignment == TextHAlignment::Center) {
            x = (box.width - width) / 2;
        } else if (m_alignment == TextHAlignment::Right) {
            x = box.width - kTextPadding - width;
        }
        shown->setPosition(x, box.height / 2);
    }
    placeCaret();
}

// Puts the caret after the last line of the text label, whose layout and line height it needs.
// Without that label the caret is hidden, and outside editing its old position is left alone.
void EditBox::placeCaret() {
    m_caret->setVisible(isCaretVisible() && m_textLabel != nullptr);
    if (m_textLabel == nullptr || !m_editing) {
        return;
    }
    Label* label = m_textLabel;
    const TextLayout& layout = label->getLayout();
    const Size& labelSize = label->getContentSize();
    float lineHeight = label->getLineHeight();
    float lastWidth = layout.lines.empty() ? 0 : layout.lines.back().width;
    float lineLeft = 0;
    // The label is as wide as its widest line, so a shorter last line is indented by the
    // alignment: 50 in a label of 80 starts at 15 when centred and at 30 when right-aligned.
    if (m_alignment == TextHAlignment::Center) {
        lineLeft = (labelSize.width - lastWidth) / 2;
    } else if (m_alignment == TextHAlignment::Right) {
        lineLeft = labelSize.width - lastWidth;
    }
    float labelLeft = label->getPositionX();
    // The label is anchored at half its height, so its bottom, where the last line sits, is half a
    // height below its position.
    float labelBottom = label->getPositionY() - labelSize.height / 2;
    float x = labelLeft + lineLeft + lastWidth;
    if (m_text.empty()) {
        // No glyphs to follow: the caret stands where the first one will go.
        const Size& box = getContentSize();
        x = m_alignment == TextHAlignment::Center  ? box.width / 2
            : m_alignment == TextHAlignment::Right ? box.width - kTextPadding
                                                   : kTextPadding;
        labelBottom = box.height / 2 - lineHeight / 2;
    }
    // Keeps the caret from passing the right padding: in a box 100 wide x is at most 94.
    x = std::min(x, getContentSize().width - kTextPadding);
    m_caret->setPosition(x, labelBottom);
    m_caret->changeWidthAndHeight(kCaretWidth, lineHeight);
    m_caret->setColor(Color3B(m_fontColor));
    m_caret->setOpacity(m_fontColor.a);
}

// A state without a background of its own falls back to the normal one, so a null argument is
// fine. Comparing pointers leaves just the chosen node visible.
void EditBox::showBackground(Node* background) {
    Node* shown = background != nullptr ? background : m_normalBackground;
    for (Node* each : {m_normalBackground, m_pressedBackground, m_disabledBackground}) {
        if (each != nullptr) {
            each->setVisible(each == shown);
        }
    }
}

void EditBox::onPressStateChangedToNormal() { showBackground(m_normalBackground); }
void EditBox::onPressStateChangedToPressed() { showBackground(m_pressedBackground); }
void EditBox::onPressStateChangedToDisabled() { showBackground(m_disabledBackground); }

// Replaces the text, cut to the maximum length in code points, not bytes: with a limit of 3,
// "héllo" becomes "hél", which is 4 bytes. Unlike typed input, it neither filters by input mode
// nor calls the delegate.
void EditBox::setText(const std::string& text) {
    m_displayDirty = true;
    // A copy first: setMaxLength passes m_text itself.
    const std::string source = text;
    m_text.clear();
    size_t count = 0;
    detail::forEachCodePoint(source, [this, &count](char32_t, const std::string& bytes) {
        if (m_maxLength <= 0 || count < static_cast<size_t>(m_maxLength)) {
            m_text += bytes;
            ++count;
        }
    });
}

void EditBox::setFont(const std::string& name, int size) {
    m_displayDirty = true;
    m_fontName = name;
    m_fontSize = size;
}

void EditBox::setPlaceholderFont(const std::string& name, int size) {
    m_displayDirty = true;
    m_placeholderFontName = name;
    m_placeholderFontSize = size;
}

void EditBox::setInputFlag(InputFlag flag) {
    m_inputFlag = flag;
    m_displayDirty = true;
}

void EditBox::setMaxLength(int length) {
    m_maxLength = length;
    // Setting the text again cuts what is already there to the new limit. A length of 0 or less
    // means no limit.
    setText(m_text);
}

std::string EditBox::getDisplayText() const {
    if (isShowingPlaceholder()) {
        return m_placeHolder;
    }
    if (m_inputFlag != InputFlag::PASSWORD) {
        return m_text;
    }
    std::string masked;
    // One dot per code point, so "añb" shows three dots although it takes 4 bytes. The placeholder
    // returned above is not masked.
    for (size_t i = 0, n = detail::utf8Length(m_text); i < n; ++i) {
        masked += kPasswordDot;
    }
    return masked;
}

// ---- editing

void EditBox::releaseUpEvent() {
    RefPtr<EditBox> self(this);
    Widget::releaseUpEvent();
    // A click handler may have taken the box out of the running scene, and then the keyboard must
    // not open.
    if (isRunning()) {
        openKeyboard();
    }
}

void EditBox::openKeyboard() {
    if (m_editing) {
        return;
    }
    RefPtr<EditBox> self(this);
    // Set before attaching, because insertText and the other input methods ignore calls while it
    // is false.
    m_editing = true;
    m_caretOn = true;
    m_displayDirty = true;
    const Size& size = getContentSize();
    // The input receives the box's rectangle in world coordinates, as it stands at this moment.
    TextInput::shared()->attach(this, getNodeToWorldTransform().apply(Rect(0, 0, size.width, size.height)));
    listenForOutsideTouches(true);
    // The callback captures this box and runs until endEditing removes it by its key.
    schedule(
        [this](float) {
            m_caretOn = !m_caretOn;
            m_displayDirty = true;
        },
        kCaretBlink, kCaretKey);
    if (m_delegate != nullptr) {
        m_delegate->editBoxEditingDidBegin(this);
    }
}

void EditBox::closeKeyboard() { endEditing(EditBoxDelegate::EditBoxEndAction::UNKNOWN, true); }

// The single way out of editing. Pass detach as false when the text input has already let go of
// the box, so that it is not asked to do so twice.
void EditBox::endEditing(EditBoxDelegate::EditBoxEndAction action, bool detach) {
    if (!m_editing) {
        return;
    }
    RefPtr<EditBox> self(this);
    // Cleared before anything else is called, so a nested call, such as one through
    // didDetachWithTextInput, returns at once and the delegate hears of the end only once.
    m_editing = false;
    m_displayDirty = true;
    unschedule(kCaretKey);
    listenForOutsideTouches(false);
    if (detach) {
        TextInput::shared()->detach(this);
    }
    if (m_delegate != nullptr) {
        m_delegate->editBoxEditingDidEnd(this);
    }
    // Tested again because the first callback may have cleared the delegate.
    if (m_delegate != nullptr) {
        m_delegate->editBoxEditingDidEndWithAction(this, action);
    }
}

void EditBox::onExit() {
    // Leaving the scene ends the editing too, so the input, the blink timer and the touch listener
    // do not outlast the box's time on stage.
    endEditing(EditBoxDelegate::EditBoxEndAction::UNKNOWN, true);
    Widget::onExit();
}

// Judges one character at a time, not the text as a whole: DECIMAL takes digits, "." and "-" in
// any order. Line breaks are accepted in ANY mode alone.
bool EditBox::accepts(char32_t c) const {
    bool digit = c >= U'0' && c <= U'9';
    switch (m_inputMode) {
    case InputMode::NUMERIC: return digit;
    case InputMode::DECIMAL: return digit || c == U'.' || c == U'-';
    case InputMode::PHONE_NUMBER: return digit || std::u32string_view(U"+*#()- ").find(c) != std::u32string_view::npos;
    case InputMode::ANY: return true;
    default: return c != U'\n' && c != U'\r';
    }
}

void EditBox::insertText(const std::string& utf8) {
    if (!m_editing) {
        return;
    }
    std::string before = m_text;
    size_t count = detail::utf8Length(m_text);
    // Refused characters are dropped one by one while the rest go in: "12a3" adds "123" in NUMERIC
    // mode. The count covers the existing text, so input past the limit is cut off.
    detail::forEachCodePoint(utf8, [this, &count](char32_t c, const std::string& bytes) {
        if (accepts(c) && (m_maxLength <= 0 || count < static_cast<size_t>(m_maxLength))) {
            m_text += bytes;
            ++count;
        }
    });
    // Shows the caret right after a key, whatever phase the blinking is in.
    m_caretOn = true;
    m_displayDirty = true;
    // The delegate hears only of real changes, so input that was refused entirely stays silent.
    if (m_text != before && m_delegate != nullptr) {
        RefPtr<EditBox> self(this);
        m_delegate->editBoxTextChanged(this, m_text);
    }
}

void EditBox::deleteBackward() {
    // The empty check also means that deleting with nothing left does not reach the delegate.
    if (!m_editing || m_text.empty()) {
        return;
    }
    detail::utf8PopBack(m_text);
    m_caretOn = true;
    m_displayDirty = true;
    if (m_delegate != nullptr) {
        RefPtr<EditBox> self(this);
        m_delegate->editBoxTextChanged(this, m_text);
    }
}

// In ANY mode return is ordinary text: the line break passes through insertText, counts towards
// the maximum length, and editing goes on. In the other modes it ends the editing.
void EditBox::insertReturn() {
    if (!m_editing) {
        return;
    }
    if (m_inputMode == InputMode::ANY) {
        insertText("\n");
        return;
    }
    RefPtr<EditBox> self(this);
    if (m_delegate != nullptr) {
        // Told before the editing ends. If the delegate closes the keyboard itself here, the end
        // is reported as UNKNOWN and the call below does nothing.
        m_delegate->editBoxReturn(this);
    }
    endEditing(EditBoxDelegate::EditBoxEndAction::RETURN, true);
}

void EditBox::didDetachWithTextInput() { endEditing(EditBoxDelegate::EditBoxEndAction::UNKNOWN, false); }

// Adds or removes the one outside listener. Repeated calls with the same value change nothing, so
// endEditing and the destructor can both switch it off.
void EditBox::listenForOutsideTouches(bool on) {
    EventDispatcher* dispatcher = getEventDispatcher();
    if (!on) {
        if (m_outsideListener != nullptr) {
            dispatcher->removeEventListener(m_outsideListener);
            m_outsideListener->release();
            m_outsideListener = nullptr;
        }
        return;
    }
    if (m_outsideListener != nullptr) {
        return;
    }
    TouchListener* listener = TouchListener::create();
    // Sees every touch before the scene and claims none: a touch elsewhere ends the editing.
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        if (!isTouchInside(touch->getLocation())) {
            closeKeyboard();
        }
        return false;
    };
    // This reference belongs to m_outsideListener and is given back by the release in the branch
    // above.
    listener->retain();
    m_outsideListener = listener;
    dispatcher->addEventListenerWithFixedPriority(listener, -1);
}

} // namespace engine::ui
