#pragma once

#include "engine/scene/Sprite.h"

#include <string>

namespace tessera {

/// A full-screen background: the picture cropped at load (BgImage) and scaled to cover the visible
/// screen. The cropped texture is cached under the file's full path and shared.
class BgSprite : public engine::Sprite {
public:
    /// Autoreleased; null when the picture cannot be loaded (logged).
    static BgSprite* create(const std::string& file);

    BgSprite() = default;
};

} // namespace tessera
