/*
 * Tests a point against a box around a node's centre.
 */
#include "bridge/detail/TapBox.h"

#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

namespace bridge_detail {

bool hitsTapBox(const engine::Node* target, const engine::Vec2& location) {
    if (target == nullptr) {
        return false;
    }
    const engine::Size size = target->getContentSize();
    const engine::Vec2 centre = target->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    // A 40 x 20 label gets half extents 50 and 40, and a point exactly on the edge counts as a
    // hit. The size is not converted to world space, so the node's scale leaves the box unchanged.
    const float halfWidth = std::max(size.width, kTapBoxMinWidth) / 2;
    const float halfHeight = std::max(size.height, kTapBoxMinHeight) / 2;
    return std::fabs(location.x - centre.x) <= halfWidth && std::fabs(location.y - centre.y) <= halfHeight;
}

} // namespace bridge_detail
