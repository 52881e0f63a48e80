#pragma once

#include "engine/base/Geometry.h"

#include <array>

namespace tessera::detail {

/// The visible area less the insets (bottom, left, right, top, in points); insets of 0 or less change nothing.
engine::Rect safeAreaFrom(const engine::Size& visible, const std::array<float, 4>& insets);

} // namespace tessera::detail
