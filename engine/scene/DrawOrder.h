#pragma once

#include <vector>

namespace engine {

class Node;

/// Appends the nodes of `root`'s tree (root included, hidden nodes too) in drawing order, bottom
/// first: the visit order ordered by global z as Node's class comment says, with clipping groups and
/// sprite batches as units. The renderer orders its recorded commands by the same step
/// (`stableSortByGlobalOrder`); the event dispatcher walks this list from the top for touches.
void collectInDrawOrder(Node* root, std::vector<Node*>& out);

} // namespace engine
