#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Label;
class TouchListener;

/// Text in several faces, sizes and colours, with pictures and links, made from markup:
///   <font face='fonts/Roboto-Bold.ttf' size='30' color='#ff0000'>..</font>, <b>, <i>, <u>, <del>,
///   <small>, <big>, <img src='a.png' width='20' height='20'/>, <a href='..'>..</a>, <br/>,
///   <outline color='#000000' size='2'>, <shadow color='#000000' offsetWidth='2' offsetHeight='-2'>,
///   <glow color='#ffff00'>; tags nest. A tag that cannot be read is shown as text.
/// Lines wrap within the width the caller sets (per word, or per character), and are centred unless
/// set otherwise; the height follows the content unless the caller sets one. Layout runs lazily at the
/// next size query or draw, or at once with formatText(true). Main thread.
class RichText : public Node {
public:
    /// Keys of the defaults table. Colours are "#rrggbb" or "#rrggbbaa", sizes points, flags "true".
    static constexpr const char* kKeyFontSize = "fontSize";
    static constexpr const char* kKeyFontFace = "fontFace";
    static constexpr const char* kKeyFontColor = "fontColor";
    static constexpr const char* kKeyLinkColor = "linkColor";
    static constexpr const char* kKeyLinkUnderline = "linkUnderline";
    static constexpr const char* kKeyLinkUnderlineColor = "linkUnderlineColor";
    using Defaults = std::map<std::string, std::string>;
    /// Receives the address of a tapped link. Links never do anything but call it.
    using OpenUrlHandler = std::function<void(const std::string& url)>;

    enum class WrapMode { PerWord, PerCharacter };
    enum class HorizontalAlignment { Left, Center, Right };

    /// Null only when init fails; malformed markup still makes a rich text.
    static RichText* createWithXML(const std::string& xml, const Defaults& defaults = {},
                                   const OpenUrlHandler& handler = nullptr);
    /// Where links go when a rich text has no handler of its own; the platform layer sets it to its
    /// open-link call. Until then, and with an empty handler, links are logged.
    static void setDefaultOpenUrlHandler(OpenUrlHandler handler);

    void setOpenUrlHandler(OpenUrlHandler handler) { m_handler = std::move(handler); }
    /// What a tap on a link does: the own handler, else the default one, else a log line.
    void openUrl(const std::string& url);

    void setWrapMode(WrapMode mode);
    [[nodiscard]] WrapMode getWrapMode() const { return m_wrapMode; }
    void setHorizontalAlignment(HorizontalAlignment alignment);
    [[nodiscard]] HorizontalAlignment getHorizontalAlignment() const { return m_alignment; }
    /// True: no wrapping, the size follows the content. False (the default): the caller's width holds.
    void ignoreContentAdaptWithSize(bool ignore);

    /// Lays the content out now when something changed, or always with `force`.
    void formatText(bool force = false);

    void setContentSize(const Size& size) override;
    [[nodiscard]] const Size& getContentSize() const override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;

    /// A run of the parsed markup with its resolved style.
    struct Element {
        enum class Kind { Text, Image, NewLine };
        Kind kind = Kind::Text;
        std::string text; // Text: UTF-8; Image: the picture's file
        std::string face;
        float size = 0;
        Color4B color;
        bool bold = false, italic = false, underline = false, strike = false;
        int outline = 0;
        Color4B outlineColor;
        bool shadow = false;
        Color4B shadowColor;
        Size shadowOffset;
        bool glow = false;
        Color4B glowColor;
        std::string link;
        Size imageSize; // Image: 0 keeps the picture's own size
    };
    [[nodiscard]] const std::vector<Element>& getElements() const { return m_elements; }
    /// The link under a point of this node's space; empty when none.
    [[nodiscard]] std::string linkAt(const Vec2& point);

    /// Parses markup into elements; exposed for the framework's checks and the tests.
    static std::vector<Element> parse(const std::string& xml, const Defaults& defaults);

protected:
    RichText() = default;
    bool initWithXML(const std::string& xml, const Defaults& defaults, const OpenUrlHandler& handler);

private:
    struct Piece {
        Node* node;
        std::string link;
    };
    Node* makeText(const Element& element, const std::string& text);
    Node* makeImage(const Element& element);
    void layout();
    void listenForLinks();

    std::vector<Element> m_elements;
    OpenUrlHandler m_handler;
    WrapMode m_wrapMode = WrapMode::PerWord;
    HorizontalAlignment m_alignment = HorizontalAlignment::Center;
    bool m_adaptToContent = false;
    Size m_customSize;
    bool m_dirty = true;
    std::vector<Piece> m_links;
    std::string m_pressedLink;
};

} // namespace engine
