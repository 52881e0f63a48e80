/*
 * Small colour value types in byte and float form, all defaulting to opaque white. Only the step
 * from Color3B to Color4B is implicit; conversions that lose alpha or precision, and those into
 * floats, must be spelled out.
 */
#pragma once

#include <cstdint>

namespace engine {

// Declared ahead because the constructors of each type take the others by reference.
struct Color4B;
struct Color4F;

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t ar, uint8_t ag, uint8_t ab) : r(ar), g(ag), b(ab) {}
    explicit Color3B(const Color4B& c);
    constexpr bool operator==(const Color3B&) const = default;

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t ar, uint8_t ag, uint8_t ab, uint8_t aa) : r(ar), g(ag), b(ab), a(aa) {}
    // Lets an RGB colour be passed where RGBA is expected, opaque unless an alpha is given.
    constexpr Color4B(Color3B c, uint8_t aa = 255) : r(c.r), g(c.g), b(c.b), a(aa) {}
    explicit Color4B(const Color4F& c);
    constexpr bool operator==(const Color4B&) const = default;

    static constexpr Color4B white() { return {255, 255, 255, 255}; }
    static constexpr Color4B black() { return {0, 0, 0, 255}; }
    static constexpr Color4B transparent() { return {0, 0, 0, 0}; }
};

/// Components in 0..1.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color4F() = default;
    constexpr Color4F(float ar, float ag, float ab, float aa) : r(ar), g(ag), b(ab), a(aa) {}
    explicit Color4F(const Color4B& c);
    explicit Color4F(const Color3B& c, float aa = 1.0f);
    constexpr bool operator==(const Color4F&) const = default;
};

} // namespace engine
