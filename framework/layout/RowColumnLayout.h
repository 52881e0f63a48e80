#pragma once

#include <nlohmann/json.hpp>

#include <vector>

namespace engine {
class Node;
}

namespace tessera {

/// Arranges node's children side by side, first on the left, centred on the row's middle line. With
/// "size" every child gets an equal cell of the row's width; without it they follow each other with
/// "marginBetween" points between them and the row takes their total width and the tallest height.
/// Each child is then moved by the "offset" of the element that made it. Sets node's anchor to the middle.
///
/// `madeBy[i]` is the child element that made child node i (null: no offset); the node maker passes it.
/// Without it, child node i pairs with the i-th child element that can make a node (an object that is not
/// an "Action" or "Animation"), which is exact whenever each of those made one.
void layoutRow(engine::Node* node, const nlohmann::json& element, const std::vector<const nlohmann::json*>& madeBy);
void layoutRow(engine::Node* node, const nlohmann::json& element);

/// As layoutRow, stacked from the top down: with "size" equal cells of the column's height; without it
/// the column takes the widest width and the total height.
void layoutColumn(engine::Node* node, const nlohmann::json& element, const std::vector<const nlohmann::json*>& madeBy);
void layoutColumn(engine::Node* node, const nlohmann::json& element);

} // namespace tessera
