#pragma once

#include "engine/base/Geometry.h"

#include "framework/widgets/FlatButton.h"

namespace engine {
class Label;
}

/// The piggy-bank dialog's green "watch a video, BONUS x2" button: a row of the video icon, "BONUS" and
/// "x2" in an inner container that sinks 2 points while pressed. Its width follows the row. Main thread only.
class PiggyBankButton : public tessera::FlatButton {
public:
    using tessera::FlatButton::init;

    static constexpr float kGap = 20;
    /// Room beside the row, in all.
    static constexpr float kSideRoom = 120;

    /// False when the button cannot be made.
    bool init() override;
    /// Lines the container's children up left to right, sizes the button to the row and centres the row.
    void layoutInnerContainer();

    [[nodiscard]] engine::Node* getInnerContainer() const { return m_container; }

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;

private:
    // Owned by the node tree.
    engine::Node* m_container = nullptr;
    engine::Label* m_times = nullptr;
    engine::Vec2 m_restingPosition;
};
