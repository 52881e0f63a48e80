#include "engine/ui/EditBox.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchListener.h"
#include "engine/ui/detail/Create.h"
#include "engine/ui/detail/Utf8.h"

#include <algorithm>

namespace engine::ui {

namespace {
constexpr float kCaretBlink = 0.5f;
const char* const kCaretKey = "edit_box_caret";
const char* const kPasswordDot = "\u2022";
} // namespace

EditBox::EditBox() = default;

EditBox::~EditBox() {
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
    for (Node* background : {normalBackground, pressedBackground, disabledBackground}) {
        if (background != nullptr) {
            background->setAnchorPoint(Vec2::zero());
            background->setPosition(Vec2());
            addChild(background, -1);
        }
    }
    showBackground(m_normalBackground);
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
}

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

void EditBox::setText(const std::string& text) {
    m_text.clear();
    size_t count = 0;
    detail::forEachCodePoint(text, [this, &count](char32_t, const std::string& bytes) {
        if (m_maxLength <= 0 || count < static_cast<size_t>(m_maxLength)) {
            m_text += bytes;
            ++count;
        }
    });
}

void EditBox::setFont(const std::string& name, int size) {
    m_fontName = name;
    m_fontSize = size;
}

void EditBox::setPlaceholderFont(const std::string& name, int size) {
    m_placeholderFontName = name;
    m_placeholderFontSize = size;
}

void EditBox::setInputFlag(InputFlag flag) { m_inputFlag = flag; }

void EditBox::setMaxLength(int length) {
    m_maxLength = length;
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
    for (size_t i = 0, n = detail::utf8Length(m_text); i < n; ++i) {
        masked += kPasswordDot;
    }
    return masked;
}

// ---- editing

void EditBox::releaseUpEvent() {
    RefPtr<EditBox> self(this);
    Widget::releaseUpEvent();
    if (isRunning()) {
        openKeyboard();
    }
}

void EditBox::openKeyboard() {
    if (m_editing) {
        return;
    }
    RefPtr<EditBox> self(this);
    m_editing = true;
    m_caretOn = true;
    const Size& size = getContentSize();
    TextInput::shared()->attach(this, getNodeToWorldTransform().apply(Rect(0, 0, size.width, size.height)));
    listenForOutsideTouches(true);
    schedule([this](float) { m_caretOn = !m_caretOn; }, kCaretBlink, kCaretKey);
    if (m_delegate != nullptr) {
        m_delegate->editBoxEditingDidBegin(this);
    }
}

void EditBox::closeKeyboard() { endEditing(EditBoxDelegate::EditBoxEndAction::UNKNOWN, true); }

void EditBox::endEditing(EditBoxDelegate::EditBoxEndAction action, bool detach) {
    if (!m_editing) {
        return;
    }
    RefPtr<EditBox> self(this);
    m_editing = false;
    unschedule(kCaretKey);
    listenForOutsideTouches(false);
    if (detach) {
        TextInput::shared()->detach(this);
    }
    if (m_delegate != nullptr) {
        m_delegate->editBoxEditingDidEnd(this);
    }
    if (m_delegate != nullptr) {
        m_delegate->editBoxEditingDidEndWithAction(this, action);
    }
}

void EditBox::onExit() {
    endEditing(EditBoxDelegate::EditBoxEndAction::UNKNOWN, true);
    Widget::onExit();
}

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
    detail::forEachCodePoint(utf8, [this, &count](char32_t c, const std::string& bytes) {
        if (accepts(c) && (m_maxLength <= 0 || count < static_cast<size_t>(m_maxLength))) {
            m_text += bytes;
            ++count;
        }
    });
    m_caretOn = true;
    if (m_text != before && m_delegate != nullptr) {
        RefPtr<EditBox> self(this);
        m_delegate->editBoxTextChanged(this, m_text);
    }
}

void EditBox::deleteBackward() {
    if (!m_editing || m_text.empty()) {
        return;
    }
    detail::utf8PopBack(m_text);
    m_caretOn = true;
    if (m_delegate != nullptr) {
        RefPtr<EditBox> self(this);
        m_delegate->editBoxTextChanged(this, m_text);
    }
}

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
        m_delegate->editBoxReturn(this);
    }
    endEditing(EditBoxDelegate::EditBoxEndAction::RETURN, true);
}

void EditBox::didDetachWithTextInput() { endEditing(EditBoxDelegate::EditBoxEndAction::UNKNOWN, false); }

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
    listener->retain();
    m_outsideListener = listener;
    dispatcher->addEventListenerWithFixedPriority(listener, -1);
}

} // namespace engine::ui
