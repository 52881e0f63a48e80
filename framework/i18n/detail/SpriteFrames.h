#pragma once

#include <string>

namespace tessera::detail {

/// Whether the engine's sprite-frame cache holds a frame of this name (only loaded frames count).
bool hasSpriteFrame(const std::string& name);

} // namespace tessera::detail
