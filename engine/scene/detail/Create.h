#pragma once

namespace engine::detail {

/// Runs `init` on a new object: autoreleased on success, deleted and null on failure.
template <typename T, typename Init>
T* initOrDelete(T* object, Init&& init) {
    if (!init(object)) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

} // namespace engine::detail
