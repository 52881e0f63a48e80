/*
 * Builds a fixed-size portrait as a clipping node: a stencil cuts the picture, and a frame lies
 * over it. init sizes the node first, because setAvatar hands that size to the picture it creates.
 * Later calls of setAvatar keep the same child and only give it another string.
 */
#include "social/Avatar.h"

#include "engine/base/Log.h"
#include "engine/scene/Scale9Sprite.h"

#include "framework/layout/Align.h"
#include "services/net/UrlSprite.h"

namespace {

constexpr float kSide = 108;
constexpr int kFrameZOrder = 10;
constexpr float kAlphaThreshold = 0.5f;
const engine::Rect kCapInsets(15, 15, 2, 2);
constexpr const char* kMaskImage = "avatar/img_portrait_bg.png";
constexpr const char* kFrameImage = "avatar/img_portrait_up.png";

// A missing image is logged and gives null; init then goes on without that mask or frame instead
// of failing.
engine::Scale9Sprite* makeSlices(const char* name) {
    engine::Scale9Sprite* sprite = engine::Scale9Sprite::createWithFrameOrFile(name, kCapInsets);
    if (sprite == nullptr) {
        engine::logAt(engine::LogLevel::Error,
                      "Avatar: '%s' is neither a sprite frame nor an image; load res/main.plist", name);
        return nullptr;
    }
    sprite->setContentSize({kSide, kSide});
    return sprite;
}

} // namespace

bool Avatar::init(const std::string& avatar) {
    if (!engine::ClippingNode::init()) {
        return false;
    }
    setContentSize({kSide, kSide});
    if (engine::Scale9Sprite* stencil = makeSlices(kMaskImage)) {
        stencil->setAnchorPoint({0, 0});
        setStencil(stencil);
    }
    setAlphaThreshold(kAlphaThreshold);
    if (engine::Scale9Sprite* frame = makeSlices(kFrameImage)) {
        addChild(frame, kFrameZOrder);
        tessera::Align(frame).centerX(0).centerY(0);
    }
    setAvatar(avatar);
    return true;
}

void Avatar::setAvatar(const std::string& avatar) {
    m_avatar = avatar;
    if (m_image != nullptr) {
        m_image->setUrl(avatar);
        return;
    }
    // When creation fails, m_image stays null although m_avatar already holds the string, so the
    // next call tries to create the picture again.
    m_image = tessera::UrlSprite::create(getContentSize(), avatar);
    if (m_image == nullptr) {
        return;
    }
    addChild(m_image);
    tessera::Align(m_image).centerX(0).centerY(0);
}
