#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class Node;
}

namespace tessera {

/// Turns converted layout elements into engine nodes. Made on the stack for one build; main thread only.
///
/// Only the alignment operations are here so far; the building operations (makeNode, makeCustomNode,
/// setCommonProps, makeCommonNode) join them with the element vocabulary.
class NodeMaker {
public:
    virtual ~NodeMaker() = default;

    /// The alignment type (0 none, 1..9 the places from leftBottom to rightTop) named by the text of member `key`; 0
    /// when the member is absent or not one of the names. Subclasses may answer other values, which place the node at
    /// (0, 0).
    [[nodiscard]] virtual int getAlignType(const nlohmann::json& element, const std::string& key);
    /// Positions node in its parent from the element's "position", or "align" with "offset" (or "offsetX" on
    /// tall screens, "offsetPad" on tablets), "safeTop", "safeBottom" and "enableRTL". The parent size is
    /// that of the nearest ancestor with a size, else the visible size. A null node does nothing.
    virtual void alignNode(engine::Node* node, const nlohmann::json& element);
};

} // namespace tessera
