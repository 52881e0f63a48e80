#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// The colours of a `TangramImage`: 0xAARRGGBB words (alpha written as 0xFF). Pixel byte n > 0 is
/// colour n - 1.
class Palette : public engine::Ref {
public:
    Palette() = default;
    explicit Palette(std::vector<uint32_t> colors) : m_colors(std::move(colors)) {}

    [[nodiscard]] const std::vector<uint32_t>& getColors() const { return m_colors; }
    [[nodiscard]] size_t size() const { return m_colors.size(); }
    /// The colour of pixel byte `pixel`; 0 for an empty pixel or one past the end.
    [[nodiscard]] uint32_t colorOfPixel(uint8_t pixel) const {
        return pixel == 0 || pixel > m_colors.size() ? 0u : m_colors[pixel - 1u];
    }
    /// The pixel byte of `color`, appending it when new; 0 when the palette is full (255 colours).
    uint8_t pixelOf(uint32_t color);

private:
    std::vector<uint32_t> m_colors;
};
