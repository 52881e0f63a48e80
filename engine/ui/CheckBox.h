#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine::ui {

/// A box that toggles on click: a background picture with a cross shown while selected. Touch is on
/// from the start. `setSelected` from code does not call the listener; a click toggles and calls it.
class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using Callback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    /// Pictures by name: files (LOCAL) or sprite-sheet frames (PLIST).
    static CheckBox* create(const std::string& backGround, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    bool init() override;
    bool init(const std::string& backGround, const std::string& cross, TextureResType type);

    void loadTextureBackGround(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureFrontCross(const std::string& name, TextureResType type = TextureResType::LOCAL);
    [[nodiscard]] const std::string& getBackGroundName() const { return m_backGroundName; }
    [[nodiscard]] const std::string& getCrossName() const { return m_crossName; }
    [[nodiscard]] TextureResType getTextureResType() const { return m_resType; }

    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    /// One listener; setting one replaces the earlier one.
    void addEventListener(Callback callback) { m_callback = std::move(callback); }

    CheckBox();

protected:
    void releaseUpEvent() override;

private:
    std::string m_backGroundName;
    std::string m_crossName;
    TextureResType m_resType = TextureResType::LOCAL;
    bool m_selected = false;
    Callback m_callback;
};

} // namespace engine::ui
