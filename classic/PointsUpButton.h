#pragma once

#include "engine/base/Geometry.h"

#include "framework/widgets/FlatButton.h"

namespace engine {
class Label;
class Node;
} // namespace engine

/// The green video button of the level pages: a caption above it and, inside, a row of the ad icon, "BONUS"
/// and the amount, which moves 2 points down while pressed. The layout element "PointsUpButton" makes one.
/// The row's children are owned by the row; the pointers are borrowed. Main thread only.
class PointsUpButton : public tessera::FlatButton {
public:
    using tessera::FlatButton::init;
    bool init() override;
    /// Places the row's children left to right and sizes the button around them (120 points wider).
    void layoutInnerContainer();
    /// The amount label shows the localised "×n"; the row is laid out again.
    void setAmount(int n);

    [[nodiscard]] engine::Node* getInnerContainer() const { return m_row; }
    [[nodiscard]] engine::Label* getAmountLabel() const { return m_amount; }
    [[nodiscard]] engine::Label* getCaption() const { return m_caption; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    engine::Node* m_row = nullptr;
    engine::Label* m_amount = nullptr;
    engine::Label* m_caption = nullptr;
    engine::Vec2 m_restingPosition;
};
