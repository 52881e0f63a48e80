#pragma once

#include "engine/scene/Node.h"

#include "economy/CoinManager.h"

/// A collected coin or prop picture flying to its counter button on the classic scene (else the tangram scene),
/// followed by "+ <amount>" there. Takes over the picture; removes itself when done. Main thread only.
class CollectItemAnimation : public engine::Node {
public:
    /// Nothing when node is null or neither a classic nor a tangram scene is current (node stays where it is).
    static void show(engine::Node* node, VirtualItemType item, int amount, float delay);

    using engine::Node::init;
    /// Moves node into this animation, keeping its place on screen; false when node is null.
    bool init(engine::Node* node, VirtualItemType item, int amount, float delay);
};
