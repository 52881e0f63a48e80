#pragma once

#include <string>

namespace maple::detail {

/// The whole text of a packaged resource; empty when it cannot be read.
std::string readResourceText(const std::string& name);

} // namespace maple::detail
