#include "services/net/UrlSprite.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scale9Sprite.h"

#include "framework/layout/Align.h"
#include "services/net/FileCache.h"
#include "services/net/UrlImageLoader.h"
#include "services/net/detail/SpriteImages.h"

#include <algorithm>
#include <new>

namespace tessera {

namespace {

constexpr float kFailureDelay = 0.5f;
constexpr float kSpinDegreesPerSecond = 180.0f;
constexpr unsigned kSpinTimes = 4294967295u;

bool isWebUrl(const std::string& text) {
    return text.rfind("http", 0) == 0;
}

void centre(engine::Node* node) {
    Align(node).centerX(0).centerY(0);
}

// Only a file of the image cache may be deleted as broken: a packaged or built-in one is not ours to delete.
void deleteIfCached(const std::string& path) {
    engine::FileUtils& files = engine::FileUtils::shared();
    const std::string full = files.isAbsolutePath(path) ? path : files.fullPathForFilename(path);
    const std::string folder = FileCache::getImages()->getFolder();
    if (full.size() > folder.size() && full.compare(0, folder.size(), folder) == 0 &&
        full.find('/', folder.size()) == std::string::npos && full.substr(folder.size()) != "..") {
        files.removeFile(full);
    }
}

} // namespace

UrlSprite* UrlSprite::create(const engine::Size& size, const std::string& url) {
    auto* sprite = new (std::nothrow) UrlSprite();
    if (sprite == nullptr) {
        return nullptr;
    }
    if (!sprite->init(size, url)) {
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

UrlSprite::~UrlSprite() {
    removeTextureIfNeed();
}

bool UrlSprite::init(const engine::Size& size, const std::string& url) {
    if (!engine::Sprite::init()) {
        return false;
    }
    setContentSize(size);
    m_box = size;
    // Any other text is a packaged name: downloading "res/x.png" could only fail.
    if (isWebUrl(url)) {
        loadImage(url);
    } else if (!url.empty()) {
        loadLocalImage(url);
    }
    return true;
}

void UrlSprite::setUrl(const std::string& url) {
    if (url.empty() || url == m_url) {
        return;
    }
    if (isWebUrl(url)) {
        loadImage(url);
    } else {
        loadLocalImage(url);
    }
}

void UrlSprite::loadLocalImage(const std::string& name) {
    // The picture shown before follows the release rule instead of staying cached for good.
    removeTextureIfNeed();
    m_url.clear();
    m_loadedImage = name;
    m_state = Loaded;
    showLoaded();
}

void UrlSprite::loadImage(const std::string& url) {
    removeTextureIfNeed();
    setTexture(static_cast<engine::Texture*>(nullptr));
    retain(); // released by the load callback, which always runs
    m_url = url;
    m_state = Loading;
    showLoading();
    UrlImageLoader::getInstance()->loadUrl(url,
                                           [this, url](bool ok, const std::string& path) { onLoaded(url, ok, path); });
}

void UrlSprite::onLoaded(const std::string& url, bool ok, const std::string& path) {
    if (url == m_url) {
        engine::Texture* texture = ok ? engine::TextureCache::shared().addImage(path) : nullptr;
        if (texture != nullptr) {
            setTexture(texture);
            setTextureRect(engine::Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                        static_cast<float>(texture->getPixelsHigh())));
            m_loadedImage = path;
            m_state = Loaded;
            showLoaded();
        } else {
            if (ok) {
                // Not a readable image: let the next load download it again.
                deleteIfCached(path);
            }
            m_url.clear();
            m_state = Failed;
            showFaided();
        }
    }
    release();
}

void UrlSprite::clearUrl() {
    m_url.clear();
    removeTextureIfNeed();
    setTexture(static_cast<engine::Texture*>(nullptr));
}

void UrlSprite::setPlaceHolder(const std::string& name) {
    if (m_state == Loaded) {
        return;
    }
    if (m_scale9PlaceHolder != nullptr) {
        m_scale9PlaceHolder->removeFromParent();
        m_scale9PlaceHolder = nullptr;
    }
    detail::showFrameOrFile(this, name);
    setContentSize(m_box);
}

void UrlSprite::setScale9PlaceHolder(const std::string& name, const engine::Rect& capInsets) {
    engine::Scale9Sprite* placeholder = engine::Scale9Sprite::createWithFrameOrFile(name, capInsets);
    if (placeholder == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "UrlSprite: placeholder '%s' is neither a frame nor an image",
                      name.c_str());
        return;
    }
    bool visible = true;
    if (m_scale9PlaceHolder != nullptr) {
        visible = m_scale9PlaceHolder->isVisible();
        m_scale9PlaceHolder->removeFromParent();
    }
    m_scale9PlaceHolder = placeholder;
    m_scale9PlaceHolder->setVisible(visible);
    m_scale9PlaceHolder->setContentSize(m_box);
    addChild(m_scale9PlaceHolder, -1);
    centre(m_scale9PlaceHolder);
}

void UrlSprite::setState(LoadState state) {
    m_state = state;
    if (state == Loading) {
        showLoading();
    } else if (state == Loaded) {
        showLoaded();
    } else {
        showFaided();
    }
}

void UrlSprite::removeTextureIfNeed() {
    engine::Texture* texture = getTexture();
    // 2: the cache's reference and this sprite's; more means another node still shows the picture.
    if (texture == nullptr || texture->getReferenceCount() > 2) {
        return;
    }
    engine::RefPtr<engine::Texture> keep(texture);
    setTexture(static_cast<engine::Texture*>(nullptr));
    engine::TextureCache::shared().removeTexture(texture);
}

engine::Sprite* UrlSprite::showChildImage(engine::Sprite* existing, const std::string& name) {
    if (existing != nullptr) {
        detail::showFrameOrFile(existing, name);
        centre(existing);
        return existing;
    }
    engine::Sprite* made = engine::Sprite::createWithFrameOrFile(name);
    if (made == nullptr) {
        engine::logAt(engine::LogLevel::Warning, "UrlSprite: '%s' is neither a frame nor an image", name.c_str());
        return nullptr;
    }
    addChild(made);
    centre(made);
    return made;
}

void UrlSprite::showLoading() {
    if (!m_loadingImage.empty()) {
        m_loadingNode = showChildImage(m_loadingNode, m_loadingImage);
    }
    if (m_scale9PlaceHolder != nullptr) {
        m_scale9PlaceHolder->setVisible(true);
    }
    if (m_loadingNode != nullptr) {
        m_loadingNode->setVisible(true);
        m_loadingNode->stopAllActions();
        m_loadingNode->runAction(
            engine::Repeat::create(engine::RotateBy::create(1.0f, kSpinDegreesPerSecond), kSpinTimes));
    }
    if (m_failedNode != nullptr) {
        // A failure image still waiting to appear belongs to the load before.
        m_failedNode->stopAllActions();
        m_failedNode->setVisible(false);
    }
}

void UrlSprite::showLoaded() {
    if (!isWebUrl(m_url)) {
        detail::showFrameOrFile(this, m_loadedImage);
    }
    const engine::Rect& rect = getTextureRect();
    if (rect.size.width > 0 && rect.size.height > 0) {
        setScale(std::min(m_box.width / rect.size.width, m_box.height / rect.size.height));
    }
    if (m_loadingNode != nullptr) {
        m_loadingNode->setVisible(false);
        m_loadingNode->stopAllActions();
    }
    if (m_scale9PlaceHolder != nullptr) {
        m_scale9PlaceHolder->setVisible(false);
    }
    if (m_failedNode != nullptr) {
        m_failedNode->stopAllActions();
        m_failedNode->setVisible(false);
    }
}

void UrlSprite::showFaided() {
    if (!m_failedImage.empty()) {
        m_failedNode = showChildImage(m_failedNode, m_failedImage);
        if (m_failedNode != nullptr) {
            m_failedNode->setVisible(false);
        }
    }
    if (m_scale9PlaceHolder != nullptr) {
        m_scale9PlaceHolder->setVisible(true);
    }
    if (m_failedNode == nullptr) {
        return;
    }
    m_failedNode->stopAllActions();
    m_failedNode->runAction(engine::Sequence::create(engine::DelayTime::create(kFailureDelay), engine::Show::create()));
    if (m_loadingNode != nullptr) {
        engine::Sprite* loading = m_loadingNode;
        m_loadingNode->runAction(
            engine::Sequence::create(engine::DelayTime::create(kFailureDelay), engine::Hide::create(),
                                     engine::CallFunc::create([loading] { loading->stopAllActions(); })));
    }
}

void UrlSprite::onExit() {
    engine::Sprite::onExit();
    if (isWebUrl(m_url)) {
        removeTextureIfNeed();
    }
    // A load still under way is ignored when it ends.
    m_url.clear();
}

} // namespace tessera
