#include "framework/widgets/BgImage.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <cstdlib>
#include <cstring>

namespace tessera {

namespace {

/// A picture at most this many pixels larger in both directions is kept as it is.
constexpr int kCropTolerance = 10;

} // namespace

bool BgImage::initWithImageFile(const std::string& path) {
    if (!engine::Image::initWithImageFile(path)) {
        return false;
    }
    if (isCompressed()) {
        return true;
    }
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    const auto screenW = static_cast<int>(visible.width);
    const auto screenH = static_cast<int>(visible.height);
    const int extraW = m_width - screenW;
    const int extraH = m_height - screenH;
    if (extraW < 0 || extraH < 0 || (extraW <= kCropTolerance && extraH <= kCropTolerance)) {
        return true;
    }
    const int bpp = engine::bytesPerPixel(m_pixelFormat);
    if (bpp <= 0) {
        engine::logAt(engine::LogLevel::Error, "BgImage: %s has a pixel format that cannot be cropped", path.c_str());
        freePixels();
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(screenW) * static_cast<size_t>(bpp);
    const size_t length = rowBytes * static_cast<size_t>(screenH);
    auto* cropped = static_cast<uint8_t*>(std::malloc(length));
    if (cropped == nullptr) {
        engine::logAt(engine::LogLevel::Error, "BgImage: out of memory cropping %s", path.c_str());
        freePixels();
        return false;
    }
    const size_t srcRowBytes = static_cast<size_t>(m_width) * static_cast<size_t>(bpp);
    const size_t top = static_cast<size_t>(extraH / 2);
    const size_t left = static_cast<size_t>(extraW / 2) * static_cast<size_t>(bpp);
    for (size_t row = 0; row < static_cast<size_t>(screenH); ++row) {
        std::memcpy(cropped + row * rowBytes, m_data + (top + row) * srcRowBytes + left, rowBytes);
    }
    setPixels(cropped, length, screenW, screenH, m_pixelFormat);
    return true;
}

} // namespace tessera
