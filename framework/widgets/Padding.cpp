/*
 * Sizes a nine-slice background around its first child, adding padding and keeping within optional
 * minimum and maximum sizes. Changing the padding or limits, or adding a child, marks the layout
 * as pending; the next size query or visit carries it out. The layout measures the child, derives
 * the box, then shrinks the child if needed and positions it. A guard flag keeps size queries made
 * during a layout from starting another.
 */
#include "framework/widgets/Padding.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace tessera {

namespace {

bool isZero(const engine::Size& size) {
    return size.width == 0 && size.height == 0;
}

} // namespace

bool Padding::init() {
    return engine::Scale9Sprite::init();
}

bool Padding::init(const std::string& frameName, const engine::Rect& capInsets) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(frameName);
    ENGINE_CHECK_RETURN(frame != nullptr, false, "Padding: no sprite frame '%s'; load its sheet first",
                        frameName.c_str());
    return initWithSpriteFrame(frame, capInsets);
}

void Padding::setBackground(const std::string& frameName, const engine::Rect& capInsets) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(frameName);
    // A missing frame returns before either setter, so the current background stays. The macro's
    // second argument is empty because this method returns nothing.
    ENGINE_CHECK_RETURN(frame != nullptr, , "Padding::setBackground: no sprite frame '%s'; load its sheet first",
                        frameName.c_str());
    setSpriteFrame(frame, capInsets);
    setCapInsets(capInsets);
}

void Padding::setPadding(const engine::Rect& r) {
    // The origin holds the left and bottom padding, the size holds right and top.
    padding = r;
    layoutDirty = true;
}

void Padding::setMinSize(const engine::Size& size) {
    minSize = size;
    layoutDirty = true;
}

void Padding::setMaxSize(const engine::Size& size) {
    maxSize = size;
    layoutDirty = true;
}

engine::Size Padding::getChildContentSize() const {
    const auto& children = getChildren();
    // Only the first child counts; further children neither affect the size nor get positioned.
    return children.empty() ? engine::Size::zero() : children.at(0)->getContentSize();
}

bool Padding::isLayoutDirty() const {
    // Comparing with the last measured size catches a child that was resized without this node
    // being told.
    return layoutDirty || getChildContentSize() != lastChildSize;
}

void Padding::addChild(engine::Node* child, int localZOrder, int tag) {
    engine::Scale9Sprite::addChild(child, localZOrder, tag);
    layoutDirty = true;
}

void Padding::addChild(engine::Node* child, int localZOrder, const std::string& name) {
    engine::Scale9Sprite::addChild(child, localZOrder, name);
    layoutDirty = true;
}

const engine::Size& Padding::getContentSize() const {
    // Only the flag is tested here, so a child's own resize does not show in the returned size
    // until a visit or doLayout has run.
    if (layoutDirty && !layingOut) {
        // The size is the result of the layout, so a query settles a pending one.
        const_cast<Padding*>(this)->doLayout();
    }
    return engine::Scale9Sprite::getContentSize();
}

void Padding::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    if (isLayoutDirty()) {
        doLayout();
    }
    engine::Scale9Sprite::visit(renderer, parentToWorld);
}

void Padding::doLayout() {
    if (!isLayoutDirty() || layingOut) {
        return;
    }
    layingOut = true;
    engine::Node* child = getChildren().empty() ? nullptr : getChildren().at(0);
    lastChildSize = getChildContentSize();
    float left = padding.origin.x;
    float bottom = padding.origin.y;
    float right = padding.size.width;
    float top = padding.size.height;
    engine::Size box(lastChildSize.width + left + right, lastChildSize.height + bottom + top);

    if (!isZero(maxSize)) {
        // A side of 0 means no limit on that side. The padding keeps its full width, so a cut
        // comes out of the child's room.
        if (maxSize.width > 0 && maxSize.width < box.width) {
            box.width = maxSize.width;
        }
        if (maxSize.height > 0 && maxSize.height < box.height) {
            box.height = maxSize.height;
        }
    }
    // Applied after the maximum, so the minimum wins if they conflict. With a child 40 wide,
    // padding 10 on both sides and a minimum of 100, the box of 60 grows to 100 and each side gets
    // 20 more, which centres the child.
    if (!isZero(minSize)) {
        if (box.width < minSize.width) {
            const float extra = (minSize.width - box.width) / 2;
            box.width = minSize.width;
            left += extra;
            right += extra;
        }
        if (box.height < minSize.height) {
            const float extra = (minSize.height - box.height) / 2;
            box.height = minSize.height;
            bottom += extra;
            top += extra;
        }
    }
    setContentSize(box);

    if (child != nullptr) {
        const engine::Size room(box.width - left - right, box.height - bottom - top);
        const engine::Size size = lastChildSize;
        float scale = 1;
        if (size.width > room.width || size.height > room.height) {
            // The smaller ratio keeps the child's proportions. A child of 200 by 50 in a room of
            // 100 by 50 gets min(0.5, 1) = 0.5. The zero checks avoid dividing by an empty side.
            scale = std::min(size.width > 0 ? room.width / size.width : 1.0f,
                             size.height > 0 ? room.height / size.height : 1.0f);
            child->setScale(scale);
        }
        const engine::Vec2 anchor =
            child->isIgnoreAnchorPointForPosition() ? engine::Vec2::zero() : child->getAnchorPoint();
        // Offsetting by the scaled anchor puts the child's lower left corner at the padding's
        // inner corner. With left 10, scale 0.5, anchor 0.5 and width 200, x is 60 and the left
        // edge lies at 10.
        child->setPosition(left + scale * anchor.x * size.width, bottom + scale * anchor.y * size.height);
    }
    layingOut = false;
    layoutDirty = false;
}

} // namespace tessera
