#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

/// The red dot that marks something new behind a button: a child "_redDot" of the node (z 99), at most one per
/// node. Placed at offset + anchor times the node's content size, so the anchor is a fraction of the node.
/// Shown again when other code hid it. Nothing for a null node. Main thread only.
void addRedDotToNode(engine::Node* node, const engine::Vec2& offset, const engine::Vec2& anchor);
/// Removes the node's dot; nothing when it has none.
void removeRedDotFromNode(engine::Node* node);
