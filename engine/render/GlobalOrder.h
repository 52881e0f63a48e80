#pragma once

#include <algorithm>
#include <cmath>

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

} // namespace engine
