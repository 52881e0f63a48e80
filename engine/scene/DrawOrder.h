#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class Node;

/// Appends the nodes of `root`'s tree (root included, hidden nodes too) in drawing order, bottom
/// first: the visit order ordered by global z as Node's class comment says, with clipping groups and
/// sprite batches as units. The renderer orders its recorded commands by the same step
/// (`stableSortByGlobalOrder`); the event dispatcher walks this list from the top for touches.
void collectInDrawOrder(Node* root, std::vector<Node*>& out);

/// Changes whenever the drawing order of any tree may have changed: a child added or removed, a local or
/// global z set, a clipping group made or undone, a transition's scenes swapped, the running scene
/// replaced. Position, size and visibility leave it alone (hidden nodes keep their place). Lets a caller
/// keep a walk's result until the next change. Main thread.
[[nodiscard]] uint64_t drawOrderVersion();
void invalidateDrawOrder();

} // namespace engine
