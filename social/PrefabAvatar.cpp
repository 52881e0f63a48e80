/*
 * A grid cell that holds one centred portrait; init creates the portrait and bindAvatar fills it.
 */
#include "social/PrefabAvatar.h"

#include "framework/scene/NodeTemplates.h"

#include "social/Avatar.h"

namespace {
constexpr float kSide = 108;
}

bool PrefabAvatar::init() {
    if (!TableViewCell::init()) {
        return false;
    }
    setContentSize({kSide, kSide});
    m_avatar = tessera::make<Avatar>(this, std::string());
    if (m_avatar == nullptr) {
        return false;
    }
    m_avatar->setAnchorPoint({0.5f, 0.5f});
    m_avatar->setPosition(kSide / 2, kSide / 2);
    return true;
}

// Needs a successful init, since m_avatar is used unchecked. Binding again replaces both tag and
// picture.
void PrefabAvatar::bindAvatar(int tag, std::string avatar) {
    setTag(tag);
    m_avatar->setAvatar(avatar);
}

std::string PrefabAvatar::getAvatar() const {
    return m_avatar->getAvatar();
}
