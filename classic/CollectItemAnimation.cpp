#include "classic/CollectItemAnimation.h"

#include "engine/base/Log.h"

// The flight is not in this build: the picture stays where its caller put it.
void CollectItemAnimation::show(engine::Node* /*node*/, VirtualItemType item, int amount, float /*delay*/) {
    engine::logAt(engine::LogLevel::Info, "CollectItemAnimation: no flight in this build (item %d, %d)",
                  static_cast<int>(item), amount);
}

bool CollectItemAnimation::init(engine::Node* node, VirtualItemType /*item*/, int /*amount*/, float /*delay*/) {
    return node != nullptr && engine::Node::init();
}
