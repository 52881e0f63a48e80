#pragma once

#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class Sprite;
} // namespace engine

namespace engine::ui {

/// A box that toggles on click: a background picture with a cross shown while selected. Touch is on
/// from the start. `setSelected` from code does not call the listener; a click toggles and calls it.
///
/// Pictures are found by the game's rule (a sprite frame of the name, else an image file); a name that
/// finds neither logs and shows nothing. The box adapts its content size to the background (the cross
/// when there is no background); with adapting turned off both pictures are stretched to the size set.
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

    /// Null until a picture of that name loaded.
    [[nodiscard]] Sprite* getRendererBackground() const { return m_background; }
    [[nodiscard]] Sprite* getRendererFrontCross() const { return m_cross; }

    [[nodiscard]] Size getVirtualRendererSize() const override;
    void setContentSize(const Size& size) override;
    void ignoreContentAdaptWithSize(bool ignore) override;

    CheckBox();

protected:
    void releaseUpEvent() override;

private:
    /// Replaces `slot` (a child) with a sprite of `name`; null when it does not load.
    void loadPicture(Sprite*& slot, const std::string& name, int z);
    /// Centres the pictures and stretches them to a custom size.
    void layoutPictures();

    Sprite* m_background = nullptr;
    Sprite* m_cross = nullptr;
    std::string m_backGroundName;
    std::string m_crossName;
    TextureResType m_resType = TextureResType::LOCAL;
    bool m_selected = false;
    Callback m_callback;
};

} // namespace engine::ui
