#pragma once

#include <string>

namespace tangram_detail {
/// Localised name of skill levels 0..4; empty for any other value.
std::string skillLevelName(int level);
} // namespace tangram_detail
