#pragma once

#include <cstdint>
#include <functional>

/// An integer cell: `x` the column, `y` the row. The classic board counts rows from the top, the tangram
/// boards from the bottom; the struct itself takes no side.
struct IVec2 {
    int32_t x = 0;
    int32_t y = 0;

    constexpr IVec2() = default;
    constexpr IVec2(int32_t ax, int32_t ay) : x(ax), y(ay) {}

    constexpr IVec2 operator+(IVec2 o) const { return {x + o.x, y + o.y}; }
    constexpr IVec2 operator-(IVec2 o) const { return {x - o.x, y - o.y}; }
    constexpr bool operator==(const IVec2&) const = default;
};

template <>
struct std::hash<IVec2> {
    size_t operator()(const IVec2& v) const noexcept {
        return std::hash<uint64_t>{}((static_cast<uint64_t>(static_cast<uint32_t>(v.x)) << 32) |
                                     static_cast<uint32_t>(v.y));
    }
};
