/*
 * Converts between byte and float colours: bytes are divided by 255, floats are clamped, scaled
 * and rounded.
 */
#include "engine/base/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Clamping first keeps the result in 0..255; rounding to nearest turns 0.5 (127.5) into 128, where
// truncation would give 127.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
} // namespace

Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}

Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

Color4F::Color4F(const Color4B& c)
    : r(static_cast<float>(c.r) / 255.0f), g(static_cast<float>(c.g) / 255.0f), b(static_cast<float>(c.b) / 255.0f),
      a(static_cast<float>(c.a) / 255.0f) {}

Color4F::Color4F(const Color3B& c, float aa)
    : r(static_cast<float>(c.r) / 255.0f), g(static_cast<float>(c.g) / 255.0f), b(static_cast<float>(c.b) / 255.0f),
      a(aa) {}

} // namespace engine
