#pragma once

#include "engine/base/RefPtr.h"

namespace engine::detail {

/// Holds a freshly made object (count 1) without adding a reference.
template <typename T>
RefPtr<T> adopt(T* object) {
    RefPtr<T> held(object);
    object->release();
    return held;
}

} // namespace engine::detail
