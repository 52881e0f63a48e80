#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/ui/Widget.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class ClippingNode;
class ColorLayer;
class DrawNode;
class Label;
class Renderer;
class Scale9Sprite;
class Sprite;
} // namespace engine

namespace tessera {

/// The clickable button of every screen: an icon and/or a label (stacked or in a row), nine-slice image
/// backgrounds for the normal, pressed and disabled states or a plain colour background, a pressed look
/// (swapped images, colours, texts and an inner shift, or a fade when none is configured), an optional
/// flash mask, and a click that plays the click sound, runs the callback and then ignores clicks for 0.5 s.
///
/// Image names: a name that does not end in "png" is a base name taking "_nor.png", "_click.png" and
/// "_disable.png"; every image is a sprite frame of that name, else an image file; a missing one is simply
/// absent. Layout is lazy: setters mark it dirty and it runs once at the next size query or draw.
/// Children are owned by the node tree; the button keeps borrowed pointers to them. Main thread only.
class FlatButton : public engine::ui::Widget {
public:
    struct Padding {
        float top = 0;
        float right = 0;
        float bottom = 0;
        float left = 0;
    };
    /// 0 stacks the icon above the label; 1 puts them in a row (mirrored in right-to-left languages).
    enum kTextAlign : int32_t { kTextAlignVertical = 0, kTextAlignHorizontal = 1 };

    /// Cap insets that callers may pass for the usual button backgrounds; nothing applies them by itself.
    static const engine::Rect DEFAULT_BG_INSET;

    FlatButton();
    ~FlatButton() override;

    /// Sets the icon when `icon` is not empty; turns on cascading opacity and touch.
    virtual bool init(const std::string& icon);
    bool init() override { return init(""); }

    // Content.
    void setIcon(const std::string& name, const std::string& clickName);
    void setClickIcon(const std::string& name);
    void setIconColor(const engine::Color4B& colour);
    void setClickIconColor(const engine::Color4B& colour);
    void tintIcon(const engine::Color4B& colour);
    void setIconScale(float scale);
    void setIconOffset(const engine::Vec2& offset);
    void setLabelOffset(const engine::Vec2& offset);
    void setTextMargin(float margin);
    void setPadding(const Padding& padding);
    void setUnderlineOffset(float offset);
    void setTextAlign(kTextAlign align);
    void setClickInnerOffset(const engine::Vec2& offset);
    void setClickTextColor(const engine::Color4B& colour);
    void setClickTextOutlineColor(const engine::Color4B& colour);
    void setClickText(const std::string& text);
    /// The label shrinks to fit `width` (0: the button's width) at each layout; it is never enlarged.
    void enableAutoScale(float width);

    void setBackground(const std::string& name, const engine::Rect& capInsets);
    void setClickBackground(const std::string& name, const engine::Rect& capInsets);
    /// Removes the three image backgrounds; a colour background stays.
    void removeBackground();
    void setBackgroundColor(const engine::Color4B& normal, const engine::Color4B& pressed);
    void setBackgroundImgColor(const engine::Color3B& normal, const engine::Color3B& pressed);

    // Label.
    void setText(const std::string& text, float size);
    engine::Label* ensureLabel(const std::string& text, float size);
    void setFontSize(float size);
    void setFont(const std::string& font, float size);
    void setTextColor(const engine::Color4B& colour);
    void enableBold();
    void enableLight();
    void enableOutline(const engine::Color4B& colour, int width);
    void enableShadow(const engine::Color4B& colour, const engine::Size& offset);
    void enableUnderline();
    void drawUnderLine(const engine::Color4B& colour);

    // Layout.
    virtual engine::Size getInstinctSize();
    void forceLayout();
    void setContentSize(const engine::Size& size) override;
    /// Runs a pending layout first.
    [[nodiscard]] const engine::Size& getContentSize() const override;
    void draw(engine::Renderer* renderer, const engine::AffineTransform& nodeToWorld,
              uint8_t displayedOpacity) override;

    // States.
    /// Keeps the pressed look while set.
    virtual void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return selected; }
    /// True when nothing but a fade can show the press: no pressed background or icon, no colour layer or mask.
    virtual bool fadeOnClick();
    void enableBtnClickMask(const engine::Color4B& colour);

    // Clicks.
    /// The click sound, then `callback` (an empty one is skipped), then 0.5 s in which clicks are ignored.
    virtual void setCallBack(const std::function<void()>& callback);
    void muteExtraClicks();

    // Attention animations.
    void runBeatAnim(float pause, int times);
    void runFlashAnim(std::string image, float pause, int times);
    void enableAnimate();

    /// How many layout passes ran (for tests and benchmarks of the lazy layout).
    [[nodiscard]] uint64_t getLayoutPassCount() const { return m_layoutPasses; }

    [[nodiscard]] engine::Sprite* getIcon() const { return icon; }
    [[nodiscard]] engine::Label* getLabel() const { return label; }
    [[nodiscard]] engine::Scale9Sprite* getBackground() const { return bg; }
    [[nodiscard]] engine::Scale9Sprite* getClickBackground() const { return clickBg; }
    [[nodiscard]] engine::Scale9Sprite* getDisabledBackground() const { return disabledBg; }
    [[nodiscard]] engine::ColorLayer* getColorBackground() const { return colorBg; }
    [[nodiscard]] engine::ClippingNode* getClickMask() const { return clickMask; }
    [[nodiscard]] engine::DrawNode* getUnderline() const { return underline; }

    /// Tag of the beat animation (a new beat replaces the old one).
    static constexpr int kBeatTag = 20;

    /// Only while layout is dirty: places icon and label, sizes the backgrounds, rebuilds the mask stencil.
    virtual void doLayout();
    virtual void ensureClickMask();
    virtual void layoutVertically();
    virtual void layoutHorizontally();

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

    void markLayoutDirty() { layoutDirty = true; }
    void applyPressedLook();
    void applyNormalLook();

    std::string bgName;
    std::string clickBgName;
    std::string iconName;
    std::string clickIconName;
    std::string text;
    std::string clickText;
    engine::Vec2 clickInnerOffset;
    engine::Color4B iconColor{0, 0, 0, 0};
    engine::Color4B clickIconColor{0, 0, 0, 0};
    engine::Color4B textColor = engine::Color4B::white();
    engine::Color4B clickTextColor = engine::Color4B::white();
    engine::Color4B outlineColor{0, 0, 0, 0};
    engine::Color4B clickOutlineColor{0, 0, 0, 0};
    int32_t outlineWidth = -1;
    engine::Color4B bgColor{0, 0, 0, 0};
    engine::Color4B clickBgColor{0, 0, 0, 0};
    engine::Scale9Sprite* bg = nullptr;
    engine::Scale9Sprite* clickBg = nullptr;
    engine::Scale9Sprite* disabledBg = nullptr;
    engine::ColorLayer* colorBg = nullptr;
    engine::Sprite* icon = nullptr;
    engine::Label* label = nullptr;
    engine::DrawNode* underline = nullptr;
    engine::ClippingNode* clickMask = nullptr;
    bool selected = false;
    bool layoutDirty = false;
    float textMargin = 0;
    bool sizeFixed = false;
    bool clicksMuted = false;
    bool autoScale = false;
    bool iconTinted = false;
    float autoScaleWidth = 0;
    float iconScale = 1.0f;
    float underlineOffset = 0;
    engine::Vec2 iconPos;
    engine::Vec2 labelPos;
    engine::Vec2 iconOffset;
    engine::Vec2 labelOffset;
    Padding padding;
    kTextAlign textAlign = kTextAlignVertical;

private:
    void replaceLabel(engine::Label* replacement);
    void autoScaleLabel(float available);
    void setSizeFromLayout(const engine::Size& size);
    void recolourLabel(const engine::Color4B& colour, const engine::Color4B& outline, const std::string& shown,
                       const engine::Vec2& position);

    uint64_t m_layoutPasses = 0;
    bool m_inLayout = false;
};

/// Gives target the anchor point, content size and position of source.
void copyNodePos(engine::Node* target, engine::Node* source);

} // namespace tessera
