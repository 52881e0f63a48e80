/*
 * Flips the horizontal placement of a row's children for right-to-left languages. Adding a child
 * or calling requestLayout only sets a flag; the work happens in doLayout, which visit runs before
 * the base class draws the children. Each pass remembers where every child stood before and after
 * the flip, so the next pass can tell its own placement from a move made elsewhere.
 */
#include "framework/widgets/LayoutRow.h"

#include "engine/scene/Director.h"

#include "framework/i18n/detail/RightToLeft.h"
#include "framework/layout/Align.h"

namespace tessera {

bool LayoutRow::init(bool rtl) {
    rtlEnabled = rtl;
    return engine::Node::init();
}

void LayoutRow::addChild(engine::Node* child, int localZOrder, int tag) {
    engine::Node::addChild(child, localZOrder, tag);
    layoutDirty = true;
}

void LayoutRow::addChild(engine::Node* child, int localZOrder, const std::string& name) {
    engine::Node::addChild(child, localZOrder, name);
    layoutDirty = true;
}

void LayoutRow::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    if (isLayoutDirty()) {
        doLayout();
    }
    engine::Node::visit(renderer, parentToWorld);
}

bool LayoutRow::isLayoutDirty() const {
    // While mirroring does not apply, layoutDirty stays set, so a later switch to a right-to-left
    // language still triggers the pending pass.
    return layoutDirty && rtlEnabled && detail::isRightToLeftLang();
}

void LayoutRow::doLayout() {
    if (!isLayoutDirty()) {
        return;
    }
    const engine::Size own = getContentSize();
    if (own.width == 0 && own.height == 0) {
        const engine::Size above = getParentSize(this);
        setContentSize(above.width == 0 && above.height == 0 ? engine::Director::shared()->getVisibleSize() : above);
    }
    // Children are mirrored within this width, so an unsized row had to get its size first.
    const float width = getContentSize().width;

    std::unordered_map<const engine::Node*, Mirrored> mirrored;
    for (engine::Node* child : getChildren()) {
        float x = child->getPositionX();
        engine::Vec2 anchor = child->getAnchorPoint();
        // A child this row mirrored and nobody moved since is mirrored again from where it was before.
        const auto earlier = m_mirrored.find(child);
        // Without this check a second pass would flip an untouched child back to its left-to-right
        // place.
        if (earlier != m_mirrored.end() && earlier->second.mirroredX == x && earlier->second.mirroredAnchor == anchor) {
            x = earlier->second.unmirroredX;
            anchor = earlier->second.unmirroredAnchor;
        }
        const float ax = child->isIgnoreAnchorPointForPosition() ? 0 : anchor.x;
        const float left = x - ax * child->getContentSize().width * child->getScaleX();
        const engine::Vec2 newAnchor(1, anchor.y);
        // With a row 300 wide and a child 50 wide at x = 40, anchor 0.5 and scale 1, left is 15
        // and the new x is 285, where anchor 1 puts the right edge.
        const float newX = width - left;
        child->setAnchorPoint(newAnchor);
        child->setPositionX(newX);
        mirrored[child] = {x, anchor, newX, newAnchor};
    }
    // Replacing the whole map also drops the entries of children that have left the row.
    m_mirrored = std::move(mirrored);
    layoutDirty = false;
}

} // namespace tessera
