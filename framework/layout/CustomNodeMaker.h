#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class Node;
}

namespace tessera {

/// Builds the layout document at `path` (a resource name) with the game's node maker, substituting
/// `params`, and adds the root to parent when parent is not null. Returns the root, or null when nothing
/// could be built (missing or malformed document). Main thread only.
///
/// Not built yet: the game's element vocabulary comes with the layout element maker. Until then this
/// answers null and logs once.
engine::Node* makeNodeWithXml(engine::Node* parent, const std::string& path, const nlohmann::json& params);

} // namespace tessera
