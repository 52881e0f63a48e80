#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/ClippingNode.h"

#include <functional>
#include <string>

namespace engine {
class Label;
class TouchListener;
} // namespace engine

/// A full-screen dimming layer with a clear window (the highlight) and an optional caption under the middle.
/// Touches pass through it unless it is told to swallow them; the tap callback runs at the end of every touch.
/// Made with tessera::create<TutorialMask>(); owned by its parent; main thread only.
class TutorialMask : public engine::ClippingNode {
public:
    TutorialMask() = default;
    ~TutorialMask() override;
    TutorialMask(const TutorialMask&) = delete;
    TutorialMask& operator=(const TutorialMask&) = delete;

    using engine::ClippingNode::init;
    /// Inverted clipping over the visible size, dimmed black at alpha 153, cascading opacity.
    bool init() override;

    /// The window: the cut-out picture at the rectangle's origin and size.
    void highLight(const engine::Rect& rect);
    /// The caption (bold, 36, white, 580 points wide), 200 points under the middle; made on first use.
    void setString(const std::string& text);
    /// Fades in over 0.3 s, replacing any running fade.
    void show();
    /// Fades out over 0.3 s, replacing any running fade.
    void hide();
    void setSwallowTouches(bool swallow);

    void onEnter() override;
    void onExit() override;

    [[nodiscard]] engine::Label* getLabel() const { return m_label; }
    [[nodiscard]] engine::TouchListener* getTouchListener() const { return m_touchListener; }

    /// Called when a touch ends; may be empty.
    std::function<void()> onTap;

private:
    engine::Label* m_label = nullptr;
    engine::TouchListener* m_touchListener = nullptr;
    bool m_swallow = false;
};
