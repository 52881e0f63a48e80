#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/EditBoxDelegate.h"

#include <functional>
#include <string>

namespace engine {
class DrawNode;
}

namespace tessera {

/// A framed single-line text entry over the engine's edit box (its delegate). The anchor is the middle.
/// Main thread only.
class TextField : public engine::Node, public engine::ui::EditBoxDelegate {
public:
    using Node::init;
    /// size in points; the edit box is 16 points narrower and 8 lower, centred.
    bool init(const engine::Size& size, float fontSize = 28);
    ~TextField() override;

    void setInputMode(engine::ui::EditBox::InputMode mode);
    void setInputFlag(engine::ui::EditBox::InputFlag flag);
    /// In characters; 0 or less: no limit. Longer text is cut.
    void setMaxLength(int length);
    void setString(const std::string& text);
    [[nodiscard]] std::string getString() const;
    void setFontColor(const engine::Color4B& color);
    /// Redraws the frame around the content size in that colour.
    void setOutlineColor(const engine::Color4B& color);

    /// Borrowed child.
    [[nodiscard]] engine::ui::EditBox* getEditBox() const { return m_editBox; }

    void editBoxEditingDidBegin(engine::ui::EditBox* editBox) override;
    void editBoxEditingDidEnd(engine::ui::EditBox* editBox) override;
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* editBox) override;

    /// Called with the new text on every typed change (not for setString).
    std::function<void(const std::string&)> textChangedCallback;

    /// Public for the framework's templates (tessera::make); call init before use.
    TextField() = default;

private:
    // Children of this node.
    engine::ui::EditBox* m_editBox = nullptr;
    engine::DrawNode* m_frame = nullptr;
};

} // namespace tessera
