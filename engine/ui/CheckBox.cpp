#include "engine/ui/CheckBox.h"

#include "engine/base/RefPtr.h"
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
}

void CheckBox::loadTextureFrontCross(const std::string& name, TextureResType type) {
    m_crossName = name;
    m_resType = type;
}

void CheckBox::setSelected(bool selected) { m_selected = selected; }

void CheckBox::releaseUpEvent() {
    RefPtr<CheckBox> self(this);
    Widget::releaseUpEvent();
    setSelected(!m_selected);
    if (m_callback) {
        auto callback = m_callback;
        callback(this, m_selected ? EventType::SELECTED : EventType::UNSELECTED);
    }
}

} // namespace engine::ui
