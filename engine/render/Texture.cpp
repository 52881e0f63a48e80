/*
 * Keeps a texture's RGBA pixels in memory and tracks the GPU copy that a backend makes of them. An
 * Image is first turned into Pixels by pixelsOf and then taken over by initWithPixels, which
 * replaces the old content and drops the outdated GPU copy. GPU textures are not freed here but
 * queued for release with their generation and id.
 */
#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/detail/GpuRelease.h"

#include <cstring>

namespace engine {

namespace {
// A plain counter without locking, so textures must be constructed on one thread; workers hand
// over Pixels instead.
uint32_t g_nextName = 1;
} // namespace

Texture::Texture() : m_name(g_nextName++) {}

Texture::~Texture() {
    // Id 0 means that there is no GPU copy to release.
    if (m_gpu.id != 0) {
        detail::queueGpuTextureRelease(m_gpu.generation, m_gpu.id);
    }
}

bool Texture::initWithImage(const Image* image) {
    ENGINE_CHECK_RETURN(image != nullptr && image->getData() != nullptr, false,
                        "Texture::initWithImage: the image has no pixels; check its decode result");
    return initWithPixels(pixelsOf(*image));
}

Texture::Pixels Texture::pixelsOf(const Image& image) {
    Pixels pixels;
    if (image.getData() == nullptr) {
        return pixels;
    }
    pixels.width = image.getWidth();
    pixels.height = image.getHeight();
    pixels.format = image.getPixelFormat();
    pixels.hasAlpha = image.hasAlpha();
    // Widened before multiplying, since a product of two ints could overflow.
    const size_t count = size_t(pixels.width) * size_t(pixels.height);
    pixels.rgba.resize(count * 4);
    const uint8_t* from = image.getData();
    uint8_t* to = pixels.rgba.data();
    if (pixels.format == PixelFormat::RGBA8888) {
        std::memcpy(to, from, pixels.rgba.size());
    } else if (pixels.format == PixelFormat::RGB888) {
        // Every JPEG: the screen backgrounds, on the start's path, so no per-pixel dispatch.
        for (size_t i = 0; i < count; ++i, from += 3, to += 4) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 255;
        }
    } else {
        // Other formats are unpacked pixel by pixel through getPixel.
        for (int y = 0; y < pixels.height; ++y) {
            for (int x = 0; x < pixels.width; ++x, to += 4) {
                const Image::Rgba p = image.getPixel(x, y);
                to[0] = p.r;
                to[1] = p.g;
                to[2] = p.b;
                to[3] = p.a;
            }
        }
    }
    return pixels;
}

bool Texture::initWithPixels(Pixels pixels) {
    // The byte count must match exactly: 2x3 pixels need 24 bytes. Nothing has been changed yet,
    // so a refused call leaves the old content in place.
    ENGINE_CHECK_RETURN(pixels.width > 0 && pixels.height > 0 &&
                            pixels.rgba.size() == size_t(pixels.width) * size_t(pixels.height) * 4,
                        false, "Texture::initWithPixels: %dx%d with %zu bytes", pixels.width, pixels.height,
                        pixels.rgba.size());
    m_width = pixels.width;
    m_height = pixels.height;
    m_format = pixels.format;
    m_hasAlpha = pixels.hasAlpha;
    m_rgba = std::move(pixels.rgba);
    dropGpuCopy();
    return true;
}

void Texture::dropGpuCopy() {
    if (m_gpu.id != 0) {
        detail::queueGpuTextureRelease(m_gpu.generation, m_gpu.id);
        // Reset so that the destructor does not queue the same id a second time.
        m_gpu = {};
    }
}

} // namespace engine
