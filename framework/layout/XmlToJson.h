#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace tessera {

/// Converts the XML document at `path` (a resource name, used as given) into its JSON tree, substituting
/// `params` into attribute values. Null when the file is missing or empty or the document is not
/// well-formed anywhere: a tree is all or nothing. Main thread.
nlohmann::json xmlToJson(const std::string& path, const nlohmann::json& params);
/// The same for XML text held in memory.
nlohmann::json xmlDataToJson(const std::string& xml, const nlohmann::json& params);

/// Replaces each "${name}" by the string member `name` of params (the empty text when params is not an
/// object or the member is missing or not a string), expanding placeholders that values bring in. A value
/// that leads back to its own placeholder stops the expansion (logged once) and leaves the rest as it is.
std::string paramReplace(std::string text, const nlohmann::json& params);

} // namespace tessera
