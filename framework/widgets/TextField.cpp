/*
 * Wraps the engine's edit box in a drawn rectangular frame and passes typed changes on to a
 * callback. init builds both children and registers the field as the box's delegate; the setters
 * then forward to the box. They use the children without a null check, so init must have succeeded
 * before any of them is called.
 */
#include "framework/widgets/TextField.h"

#include "engine/base/Log.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Scale9Sprite.h"

namespace tessera {

namespace {
constexpr engine::Color4B kInk(51, 51, 51, 255);
constexpr float kFrameLineWidth = 2;
} // namespace

bool TextField::init(const engine::Size& size, float fontSize) {
    if (!Node::init()) {
        return false;
    }
    m_frame = engine::DrawNode::create(kFrameLineWidth);
    engine::Scale9Sprite* background = engine::Scale9Sprite::create();
    // Leaves 8 points free on the left and right and 4 above and below, so that the box does not
    // cover the frame. Without a background no box is made, and the check below ends init.
    m_editBox = background != nullptr
                    ? engine::ui::EditBox::create(engine::Size(size.width - 16, size.height - 8), background)
                    : nullptr;
    if (m_frame == nullptr || m_editBox == nullptr) {
        return false;
    }
    addChild(m_frame);
    // Takes the size from the parameter, because the content size is only set further down.
    m_frame->drawRect(engine::Vec2(), engine::Vec2(size.width, size.height), engine::Color4F(kInk));
    // One line: return ends editing instead of typing a new line.
    m_editBox->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
    m_editBox->setFontColor(kInk);
    // The fraction is cut off: 28.5 becomes 28.
    m_editBox->setFontSize(static_cast<int>(fontSize));
    m_editBox->setPosition(size.width / 2, size.height / 2);
    addChild(m_editBox);
    m_editBox->setDelegate(this);
    setContentSize(size);
    setAnchorPoint(engine::Vec2::anchorMiddle());
    return true;
}

// Runs before the Node base releases its children, so the box can still be reached here.
TextField::~TextField() {
    // The box may be held elsewhere past this field.
    if (m_editBox != nullptr && m_editBox->getDelegate() == this) {
        m_editBox->setDelegate(nullptr);
    }
}

void TextField::setInputMode(engine::ui::EditBox::InputMode mode) { m_editBox->setInputMode(mode); }

void TextField::setInputFlag(engine::ui::EditBox::InputFlag flag) { m_editBox->setInputFlag(flag); }

void TextField::setMaxLength(int length) { m_editBox->setMaxLength(length); }

void TextField::setString(const std::string& text) { m_editBox->setText(text); }

std::string TextField::getString() const { return m_editBox->getText(); }

void TextField::setFontColor(const engine::Color4B& color) { m_editBox->setFontColor(color); }

void TextField::setOutlineColor(const engine::Color4B& color) {
    // A DrawNode keeps what was drawn before, so without this the new rectangle would be added to
    // the old one.
    m_frame->clear();
    const engine::Size& size = getContentSize();
    m_frame->drawRect(engine::Vec2(), engine::Vec2(size.width, size.height), engine::Color4F(color));
}

void TextField::editBoxEditingDidBegin(engine::ui::EditBox* /*editBox*/) { engine::log("editBoxEditingDidBegin"); }

void TextField::editBoxEditingDidEnd(engine::ui::EditBox* /*editBox*/) {}

void TextField::editBoxTextChanged(engine::ui::EditBox* /*editBox*/, const std::string& text) {
    // The callback is optional, and calling an empty std::function would throw or abort.
    if (textChangedCallback) {
        textChangedCallback(text);
    }
}

void TextField::editBoxReturn(engine::ui::EditBox* /*editBox*/) {}

} // namespace tessera
