#pragma once

#include <bit>
#include <cstdint>

/// The 10 x 10 board's cells as one 128-bit word: bit x + 10 * y (row 0 at the top); `lo` holds bits 0 to
/// 63, `hi` bits 64 to 99. A piece's blocks at the board's origin, shifted by x + 10 * y, are the piece
/// placed at (x, y) as long as it stays inside the board (a row never wraps into the next one there).
struct BoardBits {
    uint64_t lo = 0;
    uint64_t hi = 0;

    [[nodiscard]] static constexpr BoardBits bit(int index) {
        return index < 64 ? BoardBits{uint64_t{1} << index, 0} : BoardBits{0, uint64_t{1} << (index - 64)};
    }
    /// Shifted towards higher cells by `n` (0 to 127).
    [[nodiscard]] constexpr BoardBits shifted(int n) const {
        if (n == 0) {
            return *this;
        }
        if (n >= 64) {
            return {0, lo << (n - 64)};
        }
        return {lo << n, (hi << n) | (lo >> (64 - n))};
    }
    [[nodiscard]] constexpr bool test(int index) const {
        return index < 64 ? ((lo >> index) & 1u) != 0 : ((hi >> (index - 64)) & 1u) != 0;
    }
    [[nodiscard]] constexpr bool intersects(const BoardBits& o) const { return ((lo & o.lo) | (hi & o.hi)) != 0; }
    [[nodiscard]] constexpr bool covers(const BoardBits& o) const { return (lo & o.lo) == o.lo && (hi & o.hi) == o.hi; }
    [[nodiscard]] constexpr bool empty() const { return (lo | hi) == 0; }
    constexpr BoardBits operator|(const BoardBits& o) const { return {lo | o.lo, hi | o.hi}; }
    constexpr BoardBits operator&(const BoardBits& o) const { return {lo & o.lo, hi & o.hi}; }
    constexpr BoardBits operator~() const { return {~lo, ~hi}; }
    constexpr BoardBits& operator|=(const BoardBits& o) { return *this = *this | o; }
    constexpr BoardBits& operator&=(const BoardBits& o) { return *this = *this & o; }
    constexpr bool operator==(const BoardBits&) const = default;

    /// The ten cells of board row `row` (0 at the top) or column `col`.
    [[nodiscard]] static constexpr BoardBits row(int row) {
        BoardBits bits;
        for (int x = 0; x < 10; ++x) {
            bits |= bit(x + 10 * row);
        }
        return bits;
    }
    [[nodiscard]] static constexpr BoardBits column(int col) {
        BoardBits bits;
        for (int y = 0; y < 10; ++y) {
            bits |= bit(col + 10 * y);
        }
        return bits;
    }
    [[nodiscard]] constexpr int count() const { return std::popcount(lo) + std::popcount(hi); }
};
