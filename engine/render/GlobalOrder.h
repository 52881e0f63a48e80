#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace engine {

/// The key of a global z order: NaN counts as 0 so that sorting stays well defined.
[[nodiscard]] inline float globalOrderKey(float z) {
    return std::isnan(z) ? 0.0f : z;
}

/// The one ordering step of drawing and touches: a stable sort by ascending global order, so equal
/// orders keep the sequence they arrived in (tree order). Already ordered sequences (every node at 0)
/// are left untouched without sorting.
template <typename It, typename OrderOf> void stableSortByGlobalOrder(It first, It last, OrderOf orderOf) {
    auto less = [&](const auto& a, const auto& b) { return globalOrderKey(orderOf(a)) < globalOrderKey(orderOf(b)); };
    if (!std::is_sorted(first, last, less)) {
        std::stable_sort(first, last, less);
    }
}

/// The same step with `scratch` as the merge buffer: a caller that keeps it across frames allocates nothing
/// once it has grown to the frame's size (std::stable_sort takes a fresh buffer at every call).
template <typename T, typename OrderOf>
void stableSortByGlobalOrder(std::vector<T>& items, std::vector<T>& scratch, OrderOf orderOf) {
    auto less = [&](const T& a, const T& b) { return globalOrderKey(orderOf(a)) < globalOrderKey(orderOf(b)); };
    if (std::is_sorted(items.begin(), items.end(), less)) {
        return;
    }
    const size_t n = items.size();
    scratch.resize(n);
    T* from = items.data();
    T* to = scratch.data();
    // Bottom-up merges; std::merge takes from the left run first on ties, which keeps the sort stable.
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t low = 0; low < n; low += 2 * width) {
            const size_t mid = std::min(low + width, n);
            const size_t high = std::min(low + 2 * width, n);
            std::merge(from + low, from + mid, from + mid, from + high, to + low, less);
        }
        std::swap(from, to);
    }
    if (from != items.data()) {
        std::copy(from, from + n, items.data());
    }
}

} // namespace engine
