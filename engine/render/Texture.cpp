#include "engine/render/Texture.h"

#include "engine/base/Log.h"
#include "engine/render/detail/GpuRelease.h"

#include <cstring>

namespace engine {

namespace {
uint32_t g_nextName = 1;
} // namespace

Texture::Texture() : m_name(g_nextName++) {}

Texture::~Texture() {
    if (m_gpu.id != 0) {
        detail::queueGpuTextureRelease(m_gpu.generation, m_gpu.id);
    }
}

bool Texture::initWithImage(const Image* image) {
    ENGINE_CHECK_RETURN(image != nullptr && image->getData() != nullptr, false,
                        "Texture::initWithImage: the image has no pixels; check its decode result");
    m_width = image->getWidth();
    m_height = image->getHeight();
    m_format = image->getPixelFormat();
    m_hasAlpha = image->hasAlpha();
    m_rgba.resize(size_t(m_width) * size_t(m_height) * 4);
    if (m_format == PixelFormat::RGBA8888) {
        std::memcpy(m_rgba.data(), image->getData(), m_rgba.size());
    }
    for (int y = 0; m_format != PixelFormat::RGBA8888 && y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            Image::Rgba p = image->getPixel(x, y);
            uint8_t* q = &m_rgba[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
            q[0] = p.r;
            q[1] = p.g;
            q[2] = p.b;
            q[3] = p.a;
        }
    }
    dropGpuCopy();
    return true;
}

bool Texture::initWithPixels(Pixels pixels) {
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
        m_gpu = {};
    }
}

} // namespace engine
