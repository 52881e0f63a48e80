#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {
class ClippingNode;
class Label;
class Scale9Sprite;
class Sprite;
} // namespace engine

/// The skinned frame of a popup: the current skin's game background seen through a rounded mask, the frame
/// picture over it and an optional title in the title band. Layouts make it with the "MaskDialog" element
/// and put the popup's own nodes inside it. Anchored in the middle. A picture that does not load leaves
/// its part out (logged); the frame is still made. Main thread only.
class MaskDialog : public engine::Node {
public:
    /// Z order of the title; the frame parts lie below z 0, so children added later draw over them.
    static constexpr int kTitleZOrder = 2;
    /// Room the title leaves at the frame's sides, in all.
    static constexpr float kTitleSideRoom = 180;
    /// From the frame's top edge to the title's top edge.
    static constexpr float kTitleTopMargin = 34;

    /// `title` is a string key (localised here); empty for a frame without the title band. False only when
    /// the node or the clipping node cannot be made.
    bool init(const engine::Size& size, const std::string& title);
    using engine::Node::init;

    /// Sizes the frame's parts with the node and places the title again (shrunk to fit when too wide).
    void setContentSize(const engine::Size& size) override;

    [[nodiscard]] engine::Scale9Sprite* getMask() const { return m_mask; }
    [[nodiscard]] engine::ClippingNode* getClip() const { return m_clip; }
    [[nodiscard]] engine::Sprite* getBackground() const { return m_background; }
    [[nodiscard]] engine::Scale9Sprite* getFrame() const { return m_frame; }
    /// Null without a title.
    [[nodiscard]] engine::Label* getTitle() const { return m_title; }

private:
    void layoutTitle();

    // Children of this node (the mask is the clip's stencil); borrowed.
    engine::Scale9Sprite* m_mask = nullptr;
    engine::ClippingNode* m_clip = nullptr;
    engine::Sprite* m_background = nullptr;
    engine::Scale9Sprite* m_frame = nullptr;
    engine::Label* m_title = nullptr;
};
