/*
 * Shows a downloaded picture cut to a circle, with an optional placeholder until it arrives and a
 * ring on top. displayUrl records the wanted url and loadImage starts the load; onLoaded, where
 * each load ends, compares the two and swaps the picture in. createRoundSprite builds both the
 * placeholder and the picture. The ring has its own resource and width, which may be set in either
 * order.
 */
#include "services/net/RoundUrlSprite.h"

#include "engine/base/Color.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"

#include "services/net/UrlImageLoader.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace tessera {

namespace {

// The picture overlaps the node by this much on every side, so that no seam shows under a border.
constexpr float kBleed = 2.0f;

} // namespace

RoundUrlSprite* RoundUrlSprite::create(const engine::Size& size, const std::string& url) {
    auto* node = new (std::nothrow) RoundUrlSprite();
    if (node == nullptr) {
        return nullptr;
    }
    if (!node->init(size, url)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

RoundUrlSprite::~RoundUrlSprite() {
    // Runs before the base destructor drops the children, so m_imageNode still keeps m_texture
    // alive here.
    clearTextureCache();
}

bool RoundUrlSprite::init(const engine::Size& size, const std::string& url) {
    if (!engine::Node::init()) {
        return false;
    }
    setContentSize(size);
    m_url = url;
    if (!url.empty()) {
        loadImage(url);
    }
    setCascadeOpacityEnabled(true);
    return true;
}

void RoundUrlSprite::displayUrl(const std::string& url) {
    // An empty url loads nothing, but it makes onLoaded discard a load still pending; the picture
    // already shown stays.
    m_url = url;
    if (!url.empty()) {
        loadImage(url);
    }
}

void RoundUrlSprite::loadImage(const std::string& url) {
    retain(); // released by the load callback, which always runs
    UrlImageLoader::getInstance()->loadUrl(url,
                                           [this, url](bool ok, const std::string& path) { onLoaded(url, ok, path); });
}

void RoundUrlSprite::onLoaded(const std::string& url, bool ok, const std::string& path) {
    // After displayUrl(A) and then displayUrl(B) only B's result passes, whichever arrives first.
    if (ok && url == m_url) {
        engine::Sprite* sprite = engine::Sprite::create(path);
        if (sprite != nullptr) {
            if (m_imageNode != nullptr) {
                // Must come before the removal, which may free the texture. The new sprite exists
                // already, so if it shares the old texture the count is at least 3 and the cache
                // entry stays.
                clearTextureCache();
                m_imageNode->removeFromParent();
                m_imageNode = nullptr;
            }
            m_texture = sprite->getTexture();
            m_imageNode = createRoundSprite(sprite);
            addChild(m_imageNode);
            if (m_placeHolderNode != nullptr) {
                m_placeHolderNode->removeFromParent();
                m_placeHolderNode = nullptr;
            }
        }
    }
    // Balances the retain in loadImage on success and failure alike, so no path above may return
    // early. It can destroy this node, so it must stay last.
    release();
}

void RoundUrlSprite::setPlaceHolder(const std::string& name) {
    if (m_imageNode != nullptr) {
        return;
    }
    engine::Sprite* sprite = engine::Sprite::createWithFrameOrFile(name);
    if (sprite == nullptr) {
        return;
    }
    if (m_placeHolderNode != nullptr) {
        m_placeHolderNode->removeFromParent();
    }
    m_placeHolderNode = createRoundSprite(sprite);
    addChild(m_placeHolderNode);
}

engine::ClippingNode* RoundUrlSprite::createRoundSprite(engine::Sprite* sprite) {
    const engine::Size& own = getContentSize();
    const engine::Size area(own.width + 2 * kBleed, own.height + 2 * kBleed);
    const engine::Size& picture = sprite->getContentSize();
    if (picture.width > 0 && picture.height > 0) {
        // A node of 100 x 100 gives an area of 104 x 104; a 208 x 208 picture is scaled by 0.5 and
        // reaches 2 points past each edge, inside a circle of radius 52.
        sprite->setScale(std::min(area.width / picture.width, area.height / picture.height));
    }
    sprite->setPosition(area.width / 2, area.height / 2);
    // The circle follows the width alone.
    const float radius = area.width / 2;
    engine::DrawNode* stencil = engine::DrawNode::create(2.0f);
    stencil->drawSolidCircle({radius, radius}, radius, 0, 2 * static_cast<unsigned>(std::floor(radius)),
                             engine::Color4F(1, 1, 1, 1));
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    // setCascadeOpacityEnabled reaches only the children present when it is called, so a picture
    // made later takes the flag here.
    clip->setCascadeOpacityEnabled(isCascadeOpacityEnabled());
    clip->addChild(sprite);
    clip->setPosition(-kBleed, -kBleed);
    return clip;
}

void RoundUrlSprite::setBorderRes(const std::string& name) {
    m_borderRes = name;
    if (m_borderWidth > 0) {
        createBorder();
    }
}

void RoundUrlSprite::setBorderWidth(float width) {
    m_borderWidth = width;
    // While no resource is named createBorder does nothing, and setBorderRes makes the ring later
    // from the stored width if that is above 0.
    if (m_borderNode == nullptr) {
        createBorder();
    } else {
        scaleBorder();
    }
}

void RoundUrlSprite::createBorder() {
    if (m_borderRes.empty()) {
        return;
    }
    engine::Sprite* border = engine::Sprite::createWithFrameOrFile(m_borderRes);
    if (border == nullptr) {
        return;
    }
    if (m_borderNode != nullptr) {
        m_borderNode->removeFromParent();
    }
    m_borderNode = border;
    m_borderNode->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    scaleBorder();
    addChild(m_borderNode, 1);
}

void RoundUrlSprite::scaleBorder() {
    const float width = m_borderNode->getContentSize().width;
    if (width > 0) {
        // Node width 100, border 4, sprite 216 wide: (100 + 8) / 216 = 0.5, so the ring is drawn
        // 108 wide.
        m_borderNode->setScale((getContentSize().width + 2 * m_borderWidth) / width);
    }
}

void RoundUrlSprite::setCascadeOpacityEnabled(bool on) {
    engine::Node::setCascadeOpacityEnabled(on);
    for (engine::Node* child : getChildren()) {
        child->setCascadeOpacityEnabled(on);
    }
}

void RoundUrlSprite::clearTextureCache() {
    // The texture is only known alive while the picture that holds it is shown.
    if (m_imageNode == nullptr || m_texture == nullptr) {
        return;
    }
    // 2: the cache's reference and the picture's; more means another node still shows it.
    if (m_texture->getReferenceCount() <= 2) {
        engine::TextureCache::shared().removeTexture(m_texture);
    }
}

} // namespace tessera
