#pragma once

#include "engine/base/Geometry.h"

#include <vector>

namespace engine::ui {
class Widget;
}

namespace engine::ui::detail {

/// Stacks `widgets`, in the given order, top down (or left to right) in a box of `layoutSize`, by their
/// linear parameters.
void layoutLinearVertical(const std::vector<Widget*>& widgets, const Size& layoutSize);
void layoutLinearHorizontal(const std::vector<Widget*>& widgets, const Size& layoutSize);

} // namespace engine::ui::detail
