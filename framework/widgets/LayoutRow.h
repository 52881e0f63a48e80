#pragma once

#include "engine/scene/Node.h"

#include <string>
#include <unordered_map>

namespace tessera {

/// The node of a "Row" element. In a right-to-left language, and when made with rtl on, it mirrors its
/// children horizontally before the next draw after a child was added: a child's left edge at L ends with
/// its right edge at (row width - L). Each child is mirrored once: a later pass starts again from the
/// child's unmirrored place unless something else moved the child in between. Main thread only.
class LayoutRow : public engine::Node {
public:
    LayoutRow() = default;

    using engine::Node::init;
    bool init(bool rtl);

    using engine::Node::addChild;
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;

    void requestLayout() { layoutDirty = true; }
    /// A layout is pending, and mirroring applies (right-to-left language, rtl on).
    [[nodiscard]] bool isLayoutDirty() const;
    /// Mirrors the children when isLayoutDirty(); otherwise nothing.
    void doLayout();

protected:
    bool layoutDirty = false;
    bool rtlEnabled = true;

private:
    /// Where a child was before mirroring, and where mirroring put it.
    struct Mirrored {
        float unmirroredX;
        engine::Vec2 unmirroredAnchor;
        float mirroredX;
        engine::Vec2 mirroredAnchor;
    };
    /// Keys are children at the last pass; only compared, never dereferenced.
    std::unordered_map<const engine::Node*, Mirrored> m_mirrored;
};

} // namespace tessera
