#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fixtures {

using Rgba = engine::Image::Rgba;
using PixelFn = std::function<Rgba(int x, int y)>;

/// RGBA pixels of `fn`, rows top first.
inline std::vector<uint8_t> rgbaPixels(int w, int h, const PixelFn& fn) {
    std::vector<uint8_t> out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Rgba p = fn(x, y);
            out.insert(out.end(), {p.r, p.g, p.b, p.a});
        }
    }
    return out;
}

/// A held image of `fn`.
inline engine::RefPtr<engine::Image> makeImage(int w, int h, const PixelFn& fn) {
    auto* image = new engine::Image();
    std::vector<uint8_t> px = rgbaPixels(w, h, fn);
    bool ok = image->initWithRawData(px.data(), px.size(), w, h, engine::PixelFormat::RGBA8888);
    engine::RefPtr<engine::Image> held(ok ? image : nullptr);
    image->release();
    return held;
}

/// Writes `fn` as a PNG file; false on failure.
inline bool writePng(const std::string& path, int w, int h, const PixelFn& fn) {
    engine::RefPtr<engine::Image> image = makeImage(w, h, fn);
    return image != nullptr && image->saveToFile(path);
}

bool writeJpeg(const std::string& path, int w, int h, const PixelFn& fn);
bool writeWebp(const std::string& path, int w, int h, const PixelFn& fn);

/// Colours used by the pictures of these tests.
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kGreen{0, 255, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kWhite{255, 255, 255, 255};
constexpr Rgba kClear{0, 0, 0, 0};

/// 64x64: red top-left, green top-right, blue bottom-left, white bottom-right.
inline Rgba quadrants(int x, int y) {
    bool right = x >= 32;
    bool top = y < 32;
    return top ? (right ? kGreen : kRed) : (right ? kWhite : kBlue);
}

} // namespace fixtures
