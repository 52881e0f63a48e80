#include "tangram/detail/VisibleSize.h"

namespace tangram_detail {

// The engine has no director yet: until it does, the view is the design resolution's portrait frame.
engine::Size visibleSize() {
    return {750.f, 1334.f};
}

} // namespace tangram_detail
