#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {
class ClippingNode;
class Sprite;
class Texture;
} // namespace engine

namespace tessera {

/// A node that shows the picture at a URL (through UrlImageLoader) cut to a circle as wide as the node, over an
/// optional round placeholder and under an optional ring border. A pending load holds a reference on the node
/// until its result arrives; a failure keeps what was shown. Main thread.
class RoundUrlSprite : public engine::Node {
public:
    /// Null when init fails; otherwise autoreleased.
    static RoundUrlSprite* create(const engine::Size& size, const std::string& url);

    using engine::Node::init;
    /// Content size := size; loads a non-empty url; cascade opacity on.
    virtual bool init(const engine::Size& size, const std::string& url);

    void displayUrl(const std::string& url);
    void loadImage(const std::string& url);
    /// Ignored once a picture is shown; a name that is neither frame nor image changes nothing.
    void setPlaceHolder(const std::string& name);
    /// The sprite scaled into the node's size + 4 points and clipped to a circle of that width, placed at
    /// (-2, -2). Null for a sprite without size.
    engine::ClippingNode* createRoundSprite(engine::Sprite* sprite);
    void setBorderRes(const std::string& name);
    /// In points beyond the node's width on each side.
    void setBorderWidth(float width);
    /// The border sprite (frame or file) over the picture, replacing an earlier one; nothing without a resource.
    void createBorder();
    /// On this node and each direct child.
    void setCascadeOpacityEnabled(bool on) override;
    /// Takes the picture's texture out of the texture cache unless another node shows it too.
    void clearTextureCache();

    [[nodiscard]] const std::string& getUrl() const { return m_url; }
    [[nodiscard]] engine::ClippingNode* getImageNode() const { return m_imageNode; }
    [[nodiscard]] engine::ClippingNode* getPlaceHolderNode() const { return m_placeHolderNode; }
    [[nodiscard]] engine::Sprite* getBorderNode() const { return m_borderNode; }
    [[nodiscard]] float getBorderWidth() const { return m_borderWidth; }

protected:
    RoundUrlSprite() = default;
    ~RoundUrlSprite() override;

private:
    void onLoaded(const std::string& url, bool ok, const std::string& path);
    void scaleBorder();

    std::string m_url;
    // Children, owned by the tree.
    engine::ClippingNode* m_imageNode = nullptr;
    engine::Sprite* m_borderNode = nullptr;
    engine::ClippingNode* m_placeHolderNode = nullptr;
    /// The shown picture's; held by the sprite inside m_imageNode, valid while that exists.
    engine::Texture* m_texture = nullptr;
    std::string m_borderRes;
    float m_borderWidth = 0;
};

} // namespace tessera
