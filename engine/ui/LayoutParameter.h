#pragma once

#include "engine/base/Ref.h"

namespace engine::ui {

/// Space kept around a widget by the layout that places it, in points.
struct Margin {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    constexpr Margin() = default;
    constexpr Margin(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    constexpr bool operator==(const Margin&) const = default;
};

/// How a parent layout places one widget. Reference counted; a widget retains the one it is given.
class LayoutParameter : public Ref {
public:
    enum class Type { NONE, LINEAR, RELATIVE };

    static LayoutParameter* create();

    void setMargin(const Margin& margin) { m_margin = margin; }
    [[nodiscard]] const Margin& getMargin() const { return m_margin; }
    [[nodiscard]] Type getLayoutType() const { return m_type; }

protected:
    explicit LayoutParameter(Type type = Type::NONE) : m_type(type) {}

private:
    Margin m_margin;
    Type m_type;
};

/// For vertical and horizontal layouts: where the widget sits across the layout's direction.
class LinearLayoutParameter : public LayoutParameter {
public:
    enum class LinearGravity { NONE, LEFT, TOP, RIGHT, BOTTOM, CENTER_VERTICAL, CENTER_HORIZONTAL };

    static LinearLayoutParameter* create();

    void setGravity(LinearGravity gravity) { m_gravity = gravity; }
    [[nodiscard]] LinearGravity getGravity() const { return m_gravity; }

private:
    LinearLayoutParameter() : LayoutParameter(Type::LINEAR) {}

    LinearGravity m_gravity = LinearGravity::NONE;
};

/// For relative layouts: the place in the parent the widget is aligned to, margins pointing inwards.
class RelativeLayoutParameter : public LayoutParameter {
public:
    enum class RelativeAlign {
        NONE,
        PARENT_TOP_LEFT,
        PARENT_TOP_CENTER_HORIZONTAL,
        PARENT_TOP_RIGHT,
        PARENT_LEFT_CENTER_VERTICAL,
        CENTER_IN_PARENT,
        PARENT_RIGHT_CENTER_VERTICAL,
        PARENT_LEFT_BOTTOM,
        PARENT_BOTTOM_CENTER_HORIZONTAL,
        PARENT_RIGHT_BOTTOM,
    };

    static RelativeLayoutParameter* create();

    void setAlign(RelativeAlign align) { m_align = align; }
    [[nodiscard]] RelativeAlign getAlign() const { return m_align; }

private:
    RelativeLayoutParameter() : LayoutParameter(Type::RELATIVE) {}

    RelativeAlign m_align = RelativeAlign::NONE;
};

/// What a parent layout asks of the nodes it places.
class LayoutParameterProtocol {
public:
    virtual ~LayoutParameterProtocol() = default;
    [[nodiscard]] virtual LayoutParameter* getLayoutParameter() const = 0;
};

} // namespace engine::ui
