#pragma once

#include "classic/IVec2.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "tangram/Palette.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <vector>

/// A palette picture of one or more frames; one pixel per tangram cell, row 0 at the bottom.
/// Pixel (x, y) of frame f is byte x + width * (y + f * height); 0 is transparent.
class TangramImage : public engine::Ref {
public:
    /// Largest width * height * frames that a stored picture may ask for.
    static constexpr int64_t kMaxPixels = int64_t{1} << 24;

    /// All pixels empty, a new empty palette. Negative sizes count as 0.
    TangramImage(int width, int height, int frames = 1);

    /// Reads either stored form ("bitmap" plain, else compact zlib). Null, with a log line, when sizes
    /// are not positive or too large, the bitmap is short, or a pixel is past the palette.
    static engine::RefPtr<TangramImage> fromJson(const nlohmann::json& value);

    [[nodiscard]] int getWidth() const { return m_width; }
    [[nodiscard]] int getHeight() const { return m_height; }
    [[nodiscard]] int getFrames() const { return m_frames; }
    [[nodiscard]] float getSpeed() const { return m_speed; }
    void setSpeed(float speed) { m_speed = speed; }
    /// May be null (a stored picture with a nil palette): every colour then reads as 0.
    [[nodiscard]] Palette* getPalette() const { return m_palette.get(); }
    void setPalette(Palette* palette) { m_palette = palette; }
    [[nodiscard]] const std::vector<uint8_t>& getPixels() const { return m_pixels; }

    /// The colour word of a pixel; 0 for an empty pixel, a cell outside the picture or no palette.
    [[nodiscard]] uint32_t getColor(int x, int y, int frame = 0) const;
    [[nodiscard]] uint32_t getColor(const IVec2& cell, int frame = 0) const { return getColor(cell.x, cell.y, frame); }
    /// The raw pixel byte; 0 outside the picture.
    [[nodiscard]] uint8_t getPixel(int x, int y, int frame = 0) const;

    /// Stores a raw pixel byte; ignored outside the picture.
    void setColor(const IVec2& cell, unsigned char index) { setColor(cell, 0, index); }
    void setColor(const IVec2& cell, int frame, unsigned char index);
    /// Stores a colour through the palette (appended when new; a palette is created when missing).
    void setColor(const IVec2& cell, unsigned int color) { setColor(cell, 0, color); }
    void setColor(const IVec2& cell, int frame, unsigned int color);

private:
    [[nodiscard]] bool contains(int x, int y, int frame) const;
    [[nodiscard]] size_t offsetOf(int x, int y, int frame) const;

    int m_width = 0;
    int m_height = 0;
    int m_frames = 1;
    float m_speed = 0;
    engine::RefPtr<Palette> m_palette;
    std::vector<uint8_t> m_pixels;
};

/// Always the compact form: "w", "h", "n", "d", "p", "c" (zlib).
void to_json(nlohmann::json& out, const TangramImage& image);
void to_json(nlohmann::json& out, const Palette& palette);
