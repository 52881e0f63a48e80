#pragma once

#include <string>

namespace engine {
class Texture;
}

namespace tessera::detail {

/// True when the sprite-frame cache has a frame named `name` on `batchTexture` (same texture object);
/// false for a null texture.
[[nodiscard]] bool isSpriteFrameOnTexture(const std::string& name, const engine::Texture* batchTexture);

} // namespace tessera::detail
