#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

#include <string>

namespace engine {
class Scale9Sprite;
}

namespace tessera {

/// A sprite of a fixed box that shows the picture at a URL (through UrlImageLoader) scaled to fit the box, or a
/// local image by name; meanwhile an optional placeholder and spinning loading image, on failure an optional
/// failure image after 0.5 s. A pending load holds a reference on the sprite until its result arrives; a result
/// for a URL that is no longer the sprite's (a newer load, a local image, the sprite left the scene) changes
/// nothing. Its texture leaves the texture cache when no other node uses it. Main thread.
class UrlSprite : public engine::Sprite {
public:
    enum LoadState : int { Loading = 0, Failed = 1, Loaded = 2 };

    /// Null when init fails; otherwise autoreleased.
    static UrlSprite* create(const engine::Size& size, const std::string& url);

    using engine::Sprite::init;
    /// Content size and box := size; a non-empty url is shown as setUrl would show it.
    virtual bool init(const engine::Size& size, const std::string& url);

    /// Nothing for "" or the current URL; a text beginning with "http" is loaded, any other is a local image.
    void setUrl(const std::string& url);
    /// A sprite frame of that name, else an image file, at once.
    void loadLocalImage(const std::string& name);
    void loadImage(const std::string& url);
    /// Forgets the URL and lets go of the texture.
    void clearUrl();
    /// Ignored once loaded. The sprite's own image until the picture comes; drops a scale-9 placeholder.
    void setPlaceHolder(const std::string& name);
    /// A nine-slice placeholder child the size of the box, centred, below everything else.
    void setScale9PlaceHolder(const std::string& name, const engine::Rect& capInsets);
    void setLoadingImage(const std::string& name) { m_loadingImage = name; }
    void setFailedImage(const std::string& name) { m_failedImage = name; }
    /// Loading and Loaded show themselves; any other value shows the failure.
    void setState(LoadState state);
    /// Takes the texture out of the texture cache, and off this sprite, unless another node holds it too.
    void removeTextureIfNeed();

    [[nodiscard]] LoadState getState() const { return m_state; }
    [[nodiscard]] const std::string& getUrl() const { return m_url; }
    /// The local path or frame name on display.
    [[nodiscard]] const std::string& getLoadedImage() const { return m_loadedImage; }
    [[nodiscard]] const engine::Size& getBox() const { return m_box; }
    /// Children made on first need; null until then.
    [[nodiscard]] engine::Sprite* getLoadingNode() const { return m_loadingNode; }
    [[nodiscard]] engine::Sprite* getFailedNode() const { return m_failedNode; }
    [[nodiscard]] engine::Scale9Sprite* getScale9PlaceHolder() const { return m_scale9PlaceHolder; }

    /// The three looks: spinner and placeholder; the picture scaled into the box; the failure image after 0.5 s.
    virtual void showLoading();
    virtual void showLoaded();
    virtual void showFaided();

    void onExit() override;

protected:
    UrlSprite() = default;
    ~UrlSprite() override;

private:
    void onLoaded(const std::string& url, bool ok, const std::string& path);
    /// A child sprite showing `name` (frame, else file), made and centred when missing; null when it names no
    /// picture.
    engine::Sprite* showChildImage(engine::Sprite* existing, const std::string& name);

    LoadState m_state = Loading;
    engine::Size m_box;
    std::string m_url;
    std::string m_loadingImage;
    std::string m_failedImage;
    std::string m_loadedImage;
    // Children, owned by the tree.
    engine::Sprite* m_loadingNode = nullptr;
    engine::Sprite* m_failedNode = nullptr;
    engine::Scale9Sprite* m_scale9PlaceHolder = nullptr;
};

} // namespace tessera
