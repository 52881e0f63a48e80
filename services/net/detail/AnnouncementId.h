#pragma once

#include <nlohmann/json_fwd.hpp>

#include <optional>

namespace tessera::detail {

/// An announcement's "id": a number as an int (fractions cut, clamped to the int range) or a boolean as 0
/// or 1; none for anything else.
[[nodiscard]] std::optional<int> readAnnouncementId(const nlohmann::json& value);

} // namespace tessera::detail
