#include "framework/i18n/detail/SpriteFrames.h"

namespace tessera::detail {

// The engine has no sprite-frame cache yet, so no localised frame is ever loaded.
bool hasSpriteFrame(const std::string&) {
    return false;
}

} // namespace tessera::detail
