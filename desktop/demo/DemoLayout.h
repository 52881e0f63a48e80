#pragma once

#include <string>

namespace engine {
class Node;
}

namespace desktop::demo {

/// The demo's own stand-in for the game's layout maker, which is not built yet: converts a layout document
/// of desktop/demo/layout/ and builds its four element types ("Page", "Panel", "Text", "Button") under
/// parent. Positions and sizes take the layout forms ("50%,80%"); "id" names the node. Returns the root, or
/// null when the document is missing (logged).
engine::Node* buildLayout(engine::Node* parent, const std::string& name);

} // namespace desktop::demo
