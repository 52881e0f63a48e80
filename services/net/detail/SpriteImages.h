#pragma once

#include <string>

namespace engine {
class Sprite;
}

namespace tessera::detail {

/// Shows `name` on the sprite: the sprite frame of that name, else the whole image file. False, with the sprite
/// unchanged, when it names neither (logged).
bool showFrameOrFile(engine::Sprite* sprite, const std::string& name);

} // namespace tessera::detail
