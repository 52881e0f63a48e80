#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace tessera {

/// The content size of the node's parent, or of the nearest ancestor above it with a non-zero content size;
/// zero when there is no parent or every ancestor is empty.
[[nodiscard]] engine::Size getParentSize(const engine::Node* node);
/// Half the node's content size; half the visible size when node is null or has no content size.
[[nodiscard]] engine::Vec2 getCenter(const engine::Node* node);

/// Places a node relative to its direct parent or to a sibling. Made on the spot and discarded; borrows the
/// node for the call. Every placing call sets the position (or one coordinate) and returns *this so that
/// calls chain. Where the parent is missing or has no size, the visible size stands in for it.
/// A null node logs and places nothing. Main thread only.
class Align {
public:
    explicit Align(engine::Node* node) : m_node(node) {}

    /// x := parent width / 2 + dx.
    Align& centerX(float dx);
    /// y := parent height / 2 + dy.
    Align& centerY(float dy);
    /// position := (parent width / 2, y).
    Align& centerBottom(float y);
    /// x := parent width times the parent's x scale, less x. The node's anchor and size are not used.
    Align& right(float x);
    /// x := scaled parent width - m - anchor x times the node's scaled width (the anchor even when the
    /// node ignores it).
    Align& rightMargin(float m);
    /// y := scaled parent height - m - anchor y times the node's scaled height (anchor 0 when ignored).
    Align& topMargin(float m);
    /// Left edges aligned (moved by dx), the node's top edge dy below other's bottom edge. Unscaled sizes.
    /// A null other stands for a point at the parent's origin.
    Align& belowLeft(const engine::Node* other, float dx, float dy);
    /// Centred on other's x, the node's top edge dy below other's bottom edge. Unscaled sizes.
    Align& belowCenter(const engine::Node* other, float dy);

    /// The parent's content size times its scale, per axis; the visible dimension where that is 0 or there
    /// is no parent.
    [[nodiscard]] engine::Size getParentSize() const;

private:
    /// The parent's unscaled content size, or the visible size when there is no parent or it is zero.
    [[nodiscard]] engine::Size parentContentSize() const;

    engine::Node* m_node;
};

} // namespace tessera
