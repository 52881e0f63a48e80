/*
 * Shows a background and a cross as child sprites and flips the selected state on each click.
 * Loading either picture replaces the old child, then updates the box's size and the layout of
 * both. The cross's visibility mirrors the selected flag, which is kept even while there is no
 * cross to show.
 */
#include "engine/ui/CheckBox.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/detail/Create.h"

namespace engine::ui {

CheckBox::CheckBox() = default;

CheckBox* CheckBox::create() { return detail::createNode<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& backGround, const std::string& cross, TextureResType type) {
    return detail::createNode<CheckBox>(backGround, cross, type);
}

bool CheckBox::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    ignoreContentAdaptWithSize(true);
    return true;
}

bool CheckBox::init(const std::string& backGround, const std::string& cross, TextureResType type) {
    if (!init()) {
        return false;
    }
    loadTextureBackGround(backGround, type);
    loadTextureFrontCross(cross, type);
    return true;
}

void CheckBox::loadTextureBackGround(const std::string& name, TextureResType type) {
    m_backGroundName = name;
    m_resType = type;
    // The fixed depths -2 and -1 keep the cross above the background whichever is loaded first.
    loadPicture(m_background, name, -2);
}

void CheckBox::loadTextureFrontCross(const std::string& name, TextureResType type) {
    m_crossName = name;
    m_resType = type;
    loadPicture(m_cross, name, -1);
    // A new sprite does not know the state, so a cross loaded into an unselected box must be
    // hidden here.
    if (m_cross != nullptr) {
        m_cross->setVisible(m_selected);
    }
}

void CheckBox::loadPicture(Sprite*& slot, const std::string& name, int z) {
    if (slot != nullptr) {
        slot->removeFromParent();
        slot = nullptr;
    }
    if (!name.empty()) {
        // The frame-or-file rule covers both resource types: the game names frames, tools name files.
        slot = Sprite::createWithFrameOrFile(name);
        if (slot == nullptr) {
            logAt(LogLevel::Warning, "CheckBox: no sprite frame or image file named '%s'", name.c_str());
        } else {
            // Below the widget's own draw and any child the caller adds.
            addChild(slot, z);
        }
    }
    // Runs for an empty or unknown name too, because the old picture is already gone and the box
    // may have to take its size from the other one.
    updateContentSizeFromRenderer();
    layoutPictures();
}

Size CheckBox::getVirtualRendererSize() const {
    if (m_background != nullptr) {
        return m_background->getContentSize();
    }
    if (m_cross != nullptr) {
        return m_cross->getContentSize();
    }
    return {};
}

void CheckBox::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    layoutPictures();
}

void CheckBox::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    layoutPictures();
}

// Skips missing pictures, so it can run before any is loaded. With adapting off the axes scale
// separately: a 40x20 picture in an 80x80 box gets 2 and 4. A picture with a zero side keeps scale
// 1, which avoids dividing by zero.
void CheckBox::layoutPictures() {
    const Size& size = getContentSize();
    for (Sprite* picture : {m_background, m_cross}) {
        if (picture == nullptr) {
            continue;
        }
        picture->setPosition(size.width / 2, size.height / 2);
        const Size& natural = picture->getContentSize();
        bool stretch = !isIgnoreContentAdaptWithSize() && natural.width > 0 && natural.height > 0;
        picture->setScale(stretch ? size.width / natural.width : 1.0f, stretch ? size.height / natural.height : 1.0f);
    }
}

void CheckBox::setSelected(bool selected) {
    m_selected = selected;
    if (m_cross != nullptr) {
        m_cross->setVisible(selected);
    }
}

void CheckBox::releaseUpEvent() {
    // Keeps the box alive if a handler drops the last other reference to it.
    RefPtr<CheckBox> self(this);
    Widget::releaseUpEvent();
    setSelected(!m_selected);
    if (m_callback) {
        // Called through a copy, since the listener may install another one and so destroy the
        // function while it runs.
        auto callback = m_callback;
        callback(this, m_selected ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

} // namespace engine::ui
