/*
 * Reports a scale of 1 for both axes, which leaves a divided value unchanged.
 */
#include "bridge/detail/ViewScale.h"

namespace maple::detail {

float viewScaleX() {
    return 1.0f;
}

float viewScaleY() {
    return 1.0f;
}

} // namespace maple::detail
