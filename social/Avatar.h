#pragma once

#include "engine/scene/ClippingNode.h"

#include <string>

namespace tessera {
class UrlSprite;
}

/// A player's round portrait, 108 x 108: the picture of an avatar string (an image URL or a packaged image
/// name) cut by the rounded "avatar/img_portrait_bg.png" and framed by "avatar/img_portrait_up.png" above it.
/// Made with tessera::make<Avatar>(parent, avatar). Main thread.
class Avatar : public engine::ClippingNode {
public:
    Avatar() = default;
    ~Avatar() override = default;

    using engine::ClippingNode::init;
    /// False when the clipping node cannot be made.
    virtual bool init(const std::string& avatar);

    /// Shows avatar; "" or the string shown now changes nothing. The picture is made on the first call.
    void setAvatar(const std::string& avatar);

    [[nodiscard]] const std::string& getAvatar() const { return m_avatar; }
    /// Null until the first setAvatar.
    [[nodiscard]] tessera::UrlSprite* getImage() const { return m_image; }

private:
    std::string m_avatar;
    // A child, owned by the tree.
    tessera::UrlSprite* m_image = nullptr;
};
