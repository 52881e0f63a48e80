#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

/// Pixels ready for drawing. Compare textures by identity (pointer or getName). Keeps an RGBA copy of
/// its pixels, so a GL backend uploads it on first use and again after the context was recreated.
/// Main thread only. Content size in points equals the pixel size (content scale 1).
class Texture : public Ref {
public:
    Texture();
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// False when the image holds no pixels.
    bool initWithImage(const Image* image);

    [[nodiscard]] int getPixelsWide() const { return m_width; }
    [[nodiscard]] int getPixelsHigh() const { return m_height; }
    [[nodiscard]] Size getContentSize() const {
        return {static_cast<float>(m_width), static_cast<float>(m_height)};
    }
    /// Format of the image it was made from (the pixels themselves are held as RGBA).
    [[nodiscard]] PixelFormat getPixelFormat() const { return m_format; }
    [[nodiscard]] bool hasAlpha() const { return m_hasAlpha; }
    /// A number unique to this texture object for the whole run.
    [[nodiscard]] uint32_t getName() const { return m_name; }
    /// Nearest filtering instead of linear (pixel art, exact-pixel tests).
    void setAliasTexParameters() { m_smooth = false; m_paramsDirty = true; }
    void setAntiAliasTexParameters() { m_smooth = true; m_paramsDirty = true; }
    [[nodiscard]] bool isSmooth() const { return m_smooth; }

    /// What the texture was made from, kept aside by the cache so that showing a file again skips its decode.
    struct Pixels {
        int width = 0;
        int height = 0;
        PixelFormat format = PixelFormat::None;
        bool hasAlpha = false;
        std::vector<uint8_t> rgba;
    };
    [[nodiscard]] Pixels copyPixels() const { return {m_width, m_height, m_format, m_hasAlpha, m_rgba}; }
    /// False when `pixels` holds none or fewer than its size needs.
    bool initWithPixels(Pixels pixels);
    /// The pixels a texture of `image` holds (RGBA, whatever the image's format); any thread, so that a
    /// worker converts along with the decode. Empty for an image without pixels.
    [[nodiscard]] static Pixels pixelsOf(const Image& image);

    // For backends.
    [[nodiscard]] const std::vector<uint8_t>& getRgba() const { return m_rgba; }
    struct GpuHandle {
        uint32_t generation = 0;
        uint32_t id = 0;
    };
    [[nodiscard]] GpuHandle getGpuHandle() const { return m_gpu; }
    void setGpuHandle(GpuHandle handle) { m_gpu = handle; }
    [[nodiscard]] bool takeParamsDirty() { return std::exchange(m_paramsDirty, false); }

private:
    void dropGpuCopy();

    int m_width = 0;
    int m_height = 0;
    PixelFormat m_format = PixelFormat::None;
    bool m_hasAlpha = false;
    bool m_smooth = true;
    bool m_paramsDirty = true;
    uint32_t m_name = 0;
    std::vector<uint8_t> m_rgba;
    GpuHandle m_gpu;
};

} // namespace engine
