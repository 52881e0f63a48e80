#pragma once

#include "engine/render/Texture.h"
#include "engine/scene/SpriteBatchNode.h"

#include <string>

namespace tessera {

/// Fills a size with tiles of one sprite frame, drawn in one batch. Tiles of the last row and column
/// may reach past the content size; nothing clips them. Anchor in the middle.
class RepeatSprite : public engine::SpriteBatchNode {
public:
    using engine::SpriteBatchNode::init;
    /// False (logged) when the frame is not in the sprite frame cache or has no size.
    bool init(const std::string& frameName, const engine::Size& size);

    RepeatSprite() = default;
};

} // namespace tessera
