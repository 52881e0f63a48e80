#pragma once

#include "engine/render/Image.h"

#include <string>

namespace tessera {

/// A decoded picture cropped to its centre block of the visible screen size (in pixels) when it is
/// larger by more than a few pixels, so that an oversized background costs one screenful of texture.
class BgImage : public engine::Image {
public:
    /// False (logged) when the file does not decode, its pixel format is unknown, or memory runs out.
    bool initWithImageFile(const std::string& path) override;
};

} // namespace tessera
