#pragma once

// The content of the measured render frame, as data: 500 rotated sprites of one 256 x 256 atlas (16 cells
// of 64 x 64) and 50 translucent white quads of 160 x 32, on a 750 x 1334 frame. The node benchmarks and
// the raw GL reference draw it from here, so both draw the same pixels.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace frame {

constexpr int kWidth = 750;
constexpr int kHeight = 1334;
constexpr int kSprites = 500;
constexpr int kQuads = 50;
constexpr int kAtlasSize = 256;
constexpr float kCell = 64;
constexpr float kQuadWidth = 160;
constexpr float kQuadHeight = 32;
constexpr uint8_t kQuadAlpha = 200;

struct SpritePlacement {
    float x = 0; // centre, world points
    float y = 0;
    float rotation = 0; // degrees, clockwise
    float cellX = 0;    // atlas pixels from the top-left
    float cellY = 0;
};

struct QuadPlacement {
    float x = 0; // bottom-left corner, world points
    float y = 0;
};

[[nodiscard]] inline SpritePlacement sprite(int i) {
    return {static_cast<float>((i * 37) % kWidth), static_cast<float>((i * 53) % kHeight), static_cast<float>(i % 90),
            static_cast<float>(i % 4) * kCell, static_cast<float>((i / 4) % 4) * kCell};
}

[[nodiscard]] inline QuadPlacement quad(int i) {
    return {static_cast<float>((i * 91) % 600), static_cast<float>((i * 131) % 1300)};
}

/// RGBA rows, top first.
[[nodiscard]] inline std::vector<uint8_t> atlasPixels() {
    std::vector<uint8_t> px(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4);
    for (size_t i = 0; i < px.size(); ++i) {
        px[i] = static_cast<uint8_t>(i * 7);
    }
    return px;
}

} // namespace frame
