#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Label;
class Node;
class Scale9Sprite;
} // namespace engine

namespace tessera {

/// A bubble of wrapped bold text on a 9-slice picture; one at a time. It fades in (0.3 s), stays, fades
/// out (0.3 s) and removes itself. Main thread only.
class ToolTip : public engine::ui::Widget {
public:
    /// The tool tip on screen when there is one (nothing else happens); otherwise a new one on parent (the
    /// running scene when null) at position. Null when the picture is missing or there is nowhere to show it.
    static ToolTip* show(const std::string& background, const std::string& text, const engine::Vec2& position,
                         const engine::Vec2& textOffset, engine::Node* parent = nullptr);

    using Widget::init;
    bool init(const std::string& background, const std::string& text, const engine::Vec2& textOffset);

    /// Raises the bubble to at least height points.
    void setMinHeight(float height);

    /// Centres the bubble, and the text in it moved by the text offset.
    virtual void updateLayout();
    /// Builds the bubble and the label; false when the picture is missing.
    [[nodiscard]] virtual bool makeContent();
    /// Fades in, waits `seconds`, fades out, removes itself.
    virtual void showEnterAnimation(float seconds);

    void onExit() override;
    ~ToolTip() override;

    /// Public for the framework's templates; call init before use.
    ToolTip() = default;

private:
    static ToolTip* _currentToolTip;

    std::string m_background;
    std::string m_text;
    engine::Vec2 m_textOffset;
    // m_backgroundNode is a child of this node, m_label of it.
    engine::Scale9Sprite* m_backgroundNode = nullptr;
    engine::Label* m_label = nullptr;
};

} // namespace tessera
