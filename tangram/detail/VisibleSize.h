#pragma once

#include "engine/base/Geometry.h"

namespace tangram_detail {
/// The visible area of the running view, in points.
engine::Size visibleSize();
} // namespace tangram_detail
