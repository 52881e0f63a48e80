#pragma once

#include "framework/layout/NodeMaker.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class Node;
}

namespace tessera {

/// The game's node maker: the built-in elements plus the game's own widgets and "CustomNode", which
/// nests another layout document. Stateless; main thread only.
///
/// "MaskDialog" makes the popup frame of its "size" and "title" (a malformed size logs and gives size 0);
/// "Drawer" makes the classic tray, "PointsProgress" the classic points bar of its "size", "Avatar" a
/// portrait with no picture yet. Game widgets whose classes are not in this build yet (listed in
/// kWidgetsNotBuilt in the source) make no node, logged once per type, as a widget whose init fails.
class CustomNodeMaker : public NodeMaker {
public:
    engine::Node* makeNode(engine::Node* parent, const nlohmann::json& element) override;
    engine::Node* makeCustomNode(const nlohmann::json& element) override;
};

/// How deep "CustomNode" documents may nest; a deeper one makes no node (logged).
inline constexpr int kMaxLayoutNesting = 16;

/// Builds the layout document at `path` (a resource name, used as given) with a CustomNodeMaker,
/// substituting `params`, and adds the root to parent when parent is not null. Returns the root, or null
/// when nothing could be built (missing or malformed document, a document that includes itself, nesting
/// deeper than kMaxLayoutNesting). Never throws. Main thread only.
engine::Node* makeNodeWithXml(engine::Node* parent, const std::string& path, const nlohmann::json& params);
/// The same from XML text held in memory.
engine::Node* makeNodeWithXmlData(engine::Node* parent, const std::string& xml, const nlohmann::json& params);

} // namespace tessera
