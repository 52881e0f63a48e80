#pragma once

#include "engine/base/Color.h"

#include <nlohmann/json.hpp>

#include <string>

// Readers of the catalogue's text attributes, by the rules of the framework's value getters.
namespace skin_detail {

/// The member's text with each backslash-n pair turned into a newline; empty when absent or not text.
[[nodiscard]] std::string textOf(const nlohmann::json& object, const std::string& key);
/// The colour form: "#AARRGGBB", "#RRGGBB", "#RGB"; opaque white for any other text.
[[nodiscard]] engine::Color4B toColor4B(const std::string& text);
/// atoi's rules (leading blanks, sign, digits), clamped to the int range; 0 without leading digits.
[[nodiscard]] int leadingInt(const std::string& text);
/// ".png" or ".jpg" at the end of the name.
[[nodiscard]] bool isImageFileName(const std::string& name);

} // namespace skin_detail
