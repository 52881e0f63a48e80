#pragma once

#include <optional>
#include <string>

namespace classic_detail {

/// The text of a packaged resource ("config/shape_config.json"), or nothing when it cannot be read.
std::optional<std::string> readResourceText(const std::string& path);

} // namespace classic_detail
