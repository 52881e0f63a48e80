/*
 * Asks the shared director for the size on each call.
 */
#include "tangram/detail/VisibleSize.h"

#include "engine/scene/Director.h"

namespace tangram_detail {

engine::Size visibleSize() {
    return engine::Director::shared()->getVisibleSize();
}

} // namespace tangram_detail
