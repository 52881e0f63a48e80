#pragma once

#include "engine/base/Color.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

/// A widget that places its widget children: ABSOLUTE leaves them where they are, VERTICAL stacks
/// them top down, HORIZONTAL left to right (both by their linear parameters: margins, gravity across),
/// RELATIVE aligns each to a place in the layout (its relative parameter). Plain-node children are left
/// alone. Layout is lazy: adding or removing children and `requestDoLayout` mark it dirty, and the next
/// visit (or `forceDoLayout`) runs it.
///
/// Clipping: children are drawn and hit only inside the layout's content rectangle (a stencil clip, so
/// it follows rotation and nests up to the renderer's clip depth).
///
/// Drawing order: the background colour, the children, then `drawForeground` (all inside the clip). A
/// clipping layout is one group of the global order (see Node): a raised child stays inside the clip.
class Layout : public Widget {
public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL, RELATIVE };
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    bool init() override;

    virtual void setLayoutType(Type type);
    [[nodiscard]] virtual Type getLayoutType() const { return m_layoutType; }
    void requestDoLayout() { m_doLayoutDirty = true; }
    [[nodiscard]] bool isLayoutDirty() const { return m_doLayoutDirty; }
    /// Lays out now when dirty.
    virtual void doLayout();
    /// Lays out now.
    void forceDoLayout();

    virtual void setClippingEnabled(bool enabled);
    [[nodiscard]] bool isClippingEnabled() const { return m_clippingEnabled; }
    /// The clipping rectangle in world space (the content rectangle's bounds).
    [[nodiscard]] Rect getClippingRect() const;

    void setBackGroundColorType(BackGroundColorType type) { m_colorType = type; }
    [[nodiscard]] BackGroundColorType getBackGroundColorType() const { return m_colorType; }
    /// Also selects the solid type.
    void setBackGroundColor(const Color3B& color);
    [[nodiscard]] const Color3B& getBackGroundColor() const { return m_backgroundColor; }
    void setBackGroundColorOpacity(uint8_t opacity) { m_backgroundOpacity = opacity; }
    [[nodiscard]] uint8_t getBackGroundColorOpacity() const { return m_backgroundOpacity; }

    using Widget::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void setContentSize(const Size& size) override;

    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;
    [[nodiscard]] OrderScope getOrderScope() const override;

    /// Public for subclasses made through the framework's templates; call init before use.
    Layout();

protected:

    /// Places the widget children by the layout type (the pass itself, no dirty check).
    void layoutChildren();
    /// Drawn over the children, inside the clip (scroll bars, page dots). Does nothing here.
    virtual void drawForeground(Renderer* renderer, const AffineTransform& nodeToWorld, uint8_t displayedOpacity);

private:
    void layoutRelative();

    Type m_layoutType = Type::ABSOLUTE;
    bool m_doLayoutDirty = true;
    bool m_clippingEnabled = false;
    BackGroundColorType m_colorType = BackGroundColorType::NONE;
    Color3B m_backgroundColor = Color3B::white();
    uint8_t m_backgroundOpacity = 255;
};

} // namespace engine::ui
