#pragma once

#include "engine/base/RefPtr.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/LayoutParameter.h"

#include <cstdint>
#include <string>

namespace engine {
class Label;
class Sprite;
} // namespace engine

namespace mtui {

/// A speech bubble: white bold text on the stretchable "mtui/widget/bubble_name.png" with an arrow
/// ("mtui/widget/bubble_name_arrow.png", pointing down unrotated) that points at a target node. Placed
/// beside the target in its scene at z 1000, kept inside the margins, faded in over 0.1 s; `dismiss`
/// (or, when enabled, any touch) fades it out over 0.1 s and removes it. Touches are never claimed.
/// Main thread only.
///
/// Defaults: dismiss on touch off, arrow offset 0, no maximum width, margin 16 left and right and 10 top
/// and bottom. The margin is both the padding around the text and the least distance from the screen
/// edges. The arrow offset (points) moves the arrow along the axis that points at the target: up for the
/// placements above and below, left for those beside it.
class TextBubble : public engine::Scale9Sprite {
public:
    /// Where the bubble goes around its target; any value above Top counts as Bottom.
    enum AlignPosition : int32_t { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    /// Null when the bubble pictures are not loaded (the sheet holding them) or the label cannot be made.
    static TextBubble* create(const std::string& text, float fontSize);

    using engine::Scale9Sprite::init;
    virtual bool init(const std::string& text, float fontSize);
    /// Sizes the bubble around the label (wrapped at the maximum width); nothing unless a setter changed
    /// something since the last layout.
    virtual void doLayout();

    /// 0 or less: no limit. Wraps the label at the width less the left and right margins.
    void setMaxWidth(float width);
    void setMargin(const engine::ui::Margin& margin);
    void setArrowOffset(float offset);
    void setDismissOnTouch(bool dismiss) { m_dismissOnTouch = dismiss; }
    void forceDoLayout();

    /// Adds the bubble to the target's scene and points it at the target; nothing when the target is in
    /// no scene.
    void showOn(engine::Node* target, AlignPosition where);
    void showOnTop(engine::Node* target) { showOn(target, Top); }
    void showOnLeft(engine::Node* target) { showOn(target, Left); }
    /// Opacity 0, then a fade-in over 0.1 s (for a bubble the caller placed).
    void display();
    /// Fades out over 0.1 s, then removes the bubble with cleanup; once only.
    void dismiss();

    [[nodiscard]] engine::Label* getLabel() const { return m_label; }
    [[nodiscard]] engine::Sprite* getArrow() const { return m_arrow; }
    [[nodiscard]] bool isDismissing() const { return m_dismissing; }

    void onEnter() override;
    void onExit() override;

    TextBubble();
    ~TextBubble() override;

private:
    void placeArrow(AlignPosition where, float bubbleW, float bubbleH);
    void keepOnScreen(AlignPosition where, float bubbleW, float bubbleH);

    bool m_dismissOnTouch = false;
    bool m_dismissing = false;
    bool m_layoutDirty = true;
    float m_maxWidth = 0;
    float m_arrowOffset = 0;
    engine::ui::Margin m_margin{16, 10, 16, 10};
    // Children of the bubble.
    engine::Sprite* m_arrow = nullptr;
    engine::Label* m_label = nullptr;
    // Registered while the bubble is in a scene.
    engine::RefPtr<engine::TouchListener> m_touchListener;
};

} // namespace mtui
