#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <cstdint>
#include <string>
#include <vector>

namespace widget_fixtures {

/// An RGBA image whose pixel (x, y) holds x and y in red and green (mod 256) and 255 in blue and alpha.
inline engine::RefPtr<engine::Image> makeCoordinateImage(int w, int h) {
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pixels.insert(pixels.end(), {static_cast<uint8_t>(x % 256), static_cast<uint8_t>(y % 256), 255, 255});
        }
    }
    auto* image = new engine::Image();
    const bool ok = image->initWithRawData(pixels.data(), pixels.size(), w, h, engine::PixelFormat::RGBA8888);
    engine::RefPtr<engine::Image> held(ok ? image : nullptr);
    image->release();
    return held;
}

/// A w x h sprite frame named `name` over a texture of its own.
inline void addFrame(const std::string& name, int w, int h) {
    engine::RefPtr<engine::Image> image = makeCoordinateImage(w, h);
    engine::Texture* texture = engine::TextureCache::shared().addImage(image.get(), "frame:" + name);
    engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(
        texture, {0, 0, static_cast<float>(w), static_cast<float>(h)});
    engine::SpriteFrameCache::shared().addSpriteFrame(frame, name);
}

} // namespace widget_fixtures
