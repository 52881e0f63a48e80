#pragma once

#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scale9Sprite.h"

#include <string>

namespace tessera {

/// The node of a "Padding" element: a nine-slice background around its first child, with room on each
/// side, grown to a minimum size (the child stays centred) and capped at a maximum size (the child is
/// shrunk to fit). Lays out at the next size query or draw after a change, and by itself when the
/// child's size changes. Main thread only.
class Padding : public engine::Scale9Sprite {
public:
    Padding() = default;

    bool init() override;
    /// Nine-slice from a loaded sprite frame with cap insets; false when there is no such frame.
    bool init(const std::string& frameName, const engine::Rect& capInsets);
    void setBackground(const std::string& frameName, const engine::Rect& capInsets);

    /// x = room left of the child, y = below it, width = right of it, height = above it.
    void setPadding(const engine::Rect& r);
    /// Zero: no limit (a zero dimension also means none for that dimension).
    void setMinSize(const engine::Size& size);
    void setMaxSize(const engine::Size& size);
    void requestLayout() { layoutDirty = true; }

    /// The first child's content size; zero without children.
    [[nodiscard]] engine::Size getChildContentSize() const;
    [[nodiscard]] bool isLayoutDirty() const;
    void doLayout();

    using engine::Scale9Sprite::addChild;
    void addChild(engine::Node* child, int localZOrder, int tag) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;
    [[nodiscard]] const engine::Size& getContentSize() const override;
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;

protected:
    bool layingOut = false;
    bool layoutDirty = false;
    engine::Rect padding;
    engine::Size minSize;
    engine::Size maxSize;
    engine::Size lastChildSize;
};

} // namespace tessera
