#pragma once

#include "engine/base/Color.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {
class ClippingNode;
class ColorLayer;
class DrawNode;
class Label;
/// Defined by the text module (Left 0, Center 1, Right 2).
enum class TextHAlignment;
} // namespace engine

namespace engine::ui {

/// A one-box text entry. A tap opens the keyboard (the shared `TextInput`) and starts editing; typed
/// text goes through `TextInput`, return ends editing (in ANY mode it types a new line), and a touch
/// outside the box ends it too. Shows the text (dots for passwords) or, while empty, the placeholder,
/// with a caret while editing. Fonts: a name ending in ".ttf" or ".otf" is a font file, any other a
/// platform family ("" the default); sizes of 0 or less use 20 points.
class EditBox : public Widget, public TextInputClient {
public:
    enum class InputMode { ANY = 0, EMAIL_ADDRESS = 1, NUMERIC = 2, PHONE_NUMBER = 3, URL = 4, DECIMAL = 5, SINGLE_LINE = 6 };
    enum class InputFlag { PASSWORD = 0, SENSITIVE = 1 };

    /// `normalBackground` is stretched to the box (an empty scale-9 is allowed); the pressed and
    /// disabled ones are optional. Null when the background is null.
    static EditBox* create(const Size& size, Node* normalBackground, Node* pressedBackground = nullptr,
                           Node* disabledBackground = nullptr);
    using Widget::init;
    bool init(const Size& size, Node* normalBackground, Node* pressedBackground, Node* disabledBackground);
    ~EditBox() override;

    /// Cut to the maximum length. Reports nothing to the delegate.
    void setText(const std::string& text);
    [[nodiscard]] const std::string& getText() const { return m_text; }
    void setPlaceHolder(const std::string& text) {
        m_placeHolder = text;
        m_displayDirty = true;
    }
    [[nodiscard]] const std::string& getPlaceHolder() const { return m_placeHolder; }

    void setFont(const std::string& name, int size);
    void setFontName(const std::string& name) {
        m_fontName = name;
        m_displayDirty = true;
    }
    void setFontSize(int size) {
        m_fontSize = size;
        m_displayDirty = true;
    }
    void setFontColor(const Color3B& color) { setFontColor(Color4B(color, 255)); }
    void setFontColor(const Color4B& color) {
        m_fontColor = color;
        m_displayDirty = true;
    }
    void setPlaceholderFont(const std::string& name, int size);
    void setPlaceholderFontName(const std::string& name) {
        m_placeholderFontName = name;
        m_displayDirty = true;
    }
    void setPlaceholderFontSize(int size) {
        m_placeholderFontSize = size;
        m_displayDirty = true;
    }
    void setPlaceholderFontColor(const Color3B& color) { setPlaceholderFontColor(Color4B(color, 255)); }
    void setPlaceholderFontColor(const Color4B& color) {
        m_placeholderColor = color;
        m_displayDirty = true;
    }
    [[nodiscard]] const std::string& getFontName() const { return m_fontName; }
    [[nodiscard]] int getFontSize() const { return m_fontSize; }
    [[nodiscard]] const Color4B& getFontColor() const { return m_fontColor; }
    [[nodiscard]] const std::string& getPlaceholderFontName() const { return m_placeholderFontName; }
    [[nodiscard]] int getPlaceholderFontSize() const { return m_placeholderFontSize; }
    [[nodiscard]] const Color4B& getPlaceholderFontColor() const { return m_placeholderColor; }

    void setInputMode(InputMode mode) { m_inputMode = mode; }
    [[nodiscard]] InputMode getInputMode() const { return m_inputMode; }
    void setInputFlag(InputFlag flag);
    [[nodiscard]] InputFlag getInputFlag() const { return m_inputFlag; }
    /// In characters (UTF-8 code points); 0 or less: no limit.
    void setMaxLength(int length);
    [[nodiscard]] int getMaxLength() const { return m_maxLength; }
    void setTextHorizontalAlignment(TextHAlignment alignment) {
        m_alignment = alignment;
        m_displayDirty = true;
    }
    [[nodiscard]] TextHAlignment getTextHorizontalAlignment() const { return m_alignment; }

    /// Not owned; the delegate must outlive the box or be cleared.
    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] EditBoxDelegate* getDelegate() const { return m_delegate; }

    /// Starts editing (what a tap does).
    void openKeyboard();
    /// Ends editing without an action.
    void closeKeyboard();
    [[nodiscard]] bool isEditing() const { return m_editing; }

    /// What the box shows: the text (masked for passwords) or, when empty and not editing, the
    /// placeholder; while editing the caret follows the text.
    [[nodiscard]] std::string getDisplayText() const;
    [[nodiscard]] bool isShowingPlaceholder() const { return m_text.empty() && !m_editing; }
    /// Blinks while editing (half a second on, half off).
    [[nodiscard]] bool isCaretVisible() const { return m_editing && m_caretOn; }

    /// The label that shows the text, or the placeholder's label while that shows; brought up to date
    /// first (a visit does the same). Null when the font cannot be loaded (logged once per font).
    [[nodiscard]] Label* getDisplayLabel();
    /// The caret's rectangle in the box's space (shown while `isCaretVisible`), after getDisplayLabel.
    [[nodiscard]] Rect getCaretRect() const;

    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

    void setContentSize(const Size& size) override;
    void onExit() override;

    // From the keyboard.
    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    void insertReturn() override;
    void didDetachWithTextInput() override;

    EditBox();

protected:
    void releaseUpEvent() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;

private:
    void endEditing(EditBoxDelegate::EditBoxEndAction action, bool detach);
    [[nodiscard]] bool accepts(char32_t c) const;
    void showBackground(Node* background);
    void listenForOutsideTouches(bool on);
    /// Rebuilds labels whose font changed, then places the shown one and the caret.
    void refreshDisplay();
    void placeCaret();
    void updateClipArea();

    std::string m_text;
    std::string m_placeHolder;
    std::string m_fontName;
    int m_fontSize = 20;
    Color4B m_fontColor = Color4B::white();
    std::string m_placeholderFontName;
    int m_placeholderFontSize = 20;
    Color4B m_placeholderColor{127, 127, 127, 255};
    InputMode m_inputMode = InputMode::ANY;
    InputFlag m_inputFlag = InputFlag::SENSITIVE;
    int m_maxLength = 0;
    TextHAlignment m_alignment{};
    EditBoxDelegate* m_delegate = nullptr;
    bool m_editing = false;
    bool m_caretOn = true;

    Node* m_normalBackground = nullptr;
    Node* m_pressedBackground = nullptr;
    Node* m_disabledBackground = nullptr;
    TouchListener* m_outsideListener = nullptr;

    // Display: both labels sit in a clip of the box's inner area, so long text does not spill out.
    ClippingNode* m_clip = nullptr;
    DrawNode* m_clipStencil = nullptr;
    Label* m_textLabel = nullptr;
    Label* m_placeholderLabel = nullptr;
    std::string m_textLabelFont;
    std::string m_placeholderLabelFont;
    ColorLayer* m_caret = nullptr;
    bool m_displayDirty = true;
};

} // namespace engine::ui
