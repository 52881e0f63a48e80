/*
 * Keeps a small animated picture as one byte per pixel plus a shared palette, and converts it to
 * and from JSON. Pixel reads and writes go through the same bounds check and offset formula, so
 * all frames lie in a single buffer. Loading settles the size first, then the palette, then the
 * pixels, and finally checks the pixels against the palette. Two input layouts are accepted, while
 * saving produces just the compressed one.
 */
#include "tangram/TangramImage.h"

#include "engine/base/Log.h"
#include "tangram/detail/JsonRead.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <algorithm>

using nlohmann::json;
using namespace tangram_detail;

// Negative sizes become 0, so (-2, 5, 1) gives a picture with no pixels.
TangramImage::TangramImage(int width, int height, int frames)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_frames(std::max(frames, 0)),
      m_palette(nullptr) {
    // The member takes its own reference before release() gives up the one from new; the other
    // order would destroy the palette first.
    auto* palette = new Palette();
    m_palette = palette;
    palette->release();
    m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * static_cast<size_t>(m_frames), 0);
}

bool TangramImage::contains(int x, int y, int frame) const {
    return x >= 0 && y >= 0 && frame >= 0 && x < m_width && y < m_height && frame < m_frames;
}

// Row by row, one frame after another: in a 4 x 3 picture, (1, 2) of frame 1 is 1 + 4 * (2 + 1 *
// 3) = 21. Callers must check contains() first.
size_t TangramImage::offsetOf(int x, int y, int frame) const {
    return static_cast<size_t>(x) +
           static_cast<size_t>(m_width) * (static_cast<size_t>(y) + static_cast<size_t>(frame) * static_cast<size_t>(m_height));
}

// Outside the picture the result is 0, the value new pixels start with.
uint8_t TangramImage::getPixel(int x, int y, int frame) const {
    return contains(x, y, frame) ? m_pixels[offsetOf(x, y, frame)] : 0;
}

uint32_t TangramImage::getColor(int x, int y, int frame) const {
    if (m_palette == nullptr) {
        return 0;
    }
    return m_palette->colorOfPixel(getPixel(x, y, frame));
}

// Stores the index as given, without comparing it to the palette. The argument's type picks the
// overload, so a plain int is ambiguous and needs a cast.
void TangramImage::setColor(const IVec2& cell, int frame, unsigned char index) {
    if (contains(cell.x, cell.y, frame)) {
        m_pixels[offsetOf(cell.x, cell.y, frame)] = index;
    }
}

void TangramImage::setColor(const IVec2& cell, int frame, unsigned int color) {
    if (!contains(cell.x, cell.y, frame)) {
        return;
    }
    // A picture loaded with a null palette gets one at its first write by colour.
    if (m_palette == nullptr) {
        auto* palette = new Palette();
        m_palette = palette;
        palette->release();
    }
    m_pixels[offsetOf(cell.x, cell.y, frame)] = m_palette->pixelOf(color);
}

engine::RefPtr<TangramImage> TangramImage::fromJson(const json& value) {
    if (!value.is_object()) {
        engine::logAt(engine::LogLevel::Error, "TangramImage: not a map");
        return nullptr;
    }
    const json* bitmap = member(value, "bitmap");
    // The presence of "bitmap" selects the uncompressed layout and its longer key names; "w" and
    // "h" are common to both.
    const bool plain = bitmap != nullptr;
    int width = 0;
    int height = 0;
    int frames = 1;
    float speed = 0;
    readInt(value, "w", width);
    readInt(value, "h", height);
    readInt(value, plain ? "frames" : "n", frames);
    readFloat(value, plain ? "speed" : "d", speed);
    // Must precede construction, which allocates a byte per pixel and would turn negative sizes
    // into 0.
    if (width <= 0 || height <= 0 || frames <= 0 ||
        int64_t{width} * int64_t{height} * int64_t{frames} > kMaxPixels) {
        engine::logAt(engine::LogLevel::Error, "TangramImage: bad size %d x %d x %d frames", width, height, frames);
        return nullptr;
    }

    engine::RefPtr<TangramImage> image(new TangramImage(width, height, frames));
    image->release();
    image->m_speed = speed;

    const json* palette = member(value, plain ? "palette" : "p");
    std::vector<uint32_t> colors;
    // Drops the empty palette made by the constructor; getColor() then returns 0 everywhere.
    if (palette == nullptr || palette->is_null()) {
        image->m_palette = nullptr;
    } else if (readWords(*palette, colors)) {
        if (colors.size() > 255) {
            engine::logAt(engine::LogLevel::Error, "TangramImage: palette of %zu colours (255 at most)", colors.size());
            return nullptr;
        }
        auto* p = new Palette(std::move(colors));
        image->m_palette = p;
        p->release();
    } else {
        engine::logAt(engine::LogLevel::Error, "TangramImage: palette is not a list of colours");
        return nullptr;
    }

    std::vector<uint8_t>& pixels = image->m_pixels;
    if (plain) {
        std::vector<uint8_t> bytes;
        // Surplus bytes are ignored, but too few reject the picture.
        if (!readBytes(*bitmap, bytes) || bytes.size() < pixels.size()) {
            engine::logAt(engine::LogLevel::Error, "TangramImage: bitmap holds %zu of %zu pixels", bytes.size(),
                          pixels.size());
            return nullptr;
        }
        std::copy_n(bytes.begin(), pixels.size(), pixels.begin());
    } else {
        std::vector<uint8_t> packed;
        const json* c = member(value, "c");
        if (c != nullptr && readBytes(*c, packed)) {
            // On input the length is the room in the buffer, on return the bytes written.
            uLongf length = static_cast<uLongf>(pixels.size());
            int ret = uncompress(pixels.data(), &length, packed.data(), static_cast<uLong>(packed.size()));
            engine::log("ret => %d", ret);
        } else {
            engine::logAt(engine::LogLevel::Warning, "TangramImage: no compressed pixels; picture left empty");
        }
    }

    // Pixels past the palette would index colours that are not there.
    const size_t colorCount = image->m_palette != nullptr ? image->m_palette->size() : 255;
    // Equality passes: three colours allow pixels 0 to 3 and reject 4. Without a palette the limit
    // is 255, which no byte exceeds.
    auto bad = std::find_if(pixels.begin(), pixels.end(), [&](uint8_t p) { return p > colorCount; });
    if (bad != pixels.end()) {
        engine::logAt(engine::LogLevel::Error, "TangramImage: pixel %u past a palette of %zu colours", *bad,
                      colorCount);
        return nullptr;
    }
    return image;
}

void to_json(json& out, const Palette& palette) {
    out = palette.getColors();
}

void to_json(json& out, const TangramImage& image) {
    const std::vector<uint8_t>& pixels = image.getPixels();
    // The worst-case compressed size, so compress() has enough room; it then sets bound to the
    // size really used.
    uLongf bound = compressBound(static_cast<uLong>(pixels.size()));
    std::vector<uint8_t> packed(bound);
    if (compress(packed.data(), &bound, pixels.data(), static_cast<uLong>(pixels.size())) != Z_OK) {
        // A failed compression leaves "c" as an empty list.
        bound = 0;
    }
    packed.resize(bound);
    out = json::object();
    out["w"] = image.getWidth();
    out["h"] = image.getHeight();
    out["n"] = image.getFrames();
    out["d"] = image.getSpeed();
    if (image.getPalette() != nullptr) {
        out["p"] = *image.getPalette();
    } else {
        // An explicit null makes fromJson() restore a picture without a palette, not one with an
        // empty palette.
        out["p"] = nullptr;
    }
    out["c"] = packed;
}
