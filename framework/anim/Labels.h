#pragma once

#include "engine/base/Color.h"

#include <map>
#include <string>

namespace engine {
class Label;
class Node;
class RichText;
} // namespace engine

// Labels in the player's language: the makers pick the app's TrueType fonts where they cover the language
// and the platform's fonts otherwise, so screens never name a font. Every maker adds the new node to parent
// (default z) when parent is not null and returns it either way; null when the font cannot be loaded
// (logged). Sizes are points. Main thread only.

namespace tessera {

/// A named look for a span of rich text; an empty face or colour, or a size of 0 or less, is not set.
struct RichTextStyle {
    std::string face;
    float size = 0;
    std::string color; // "#437aee"
};
/// Style name to style, in name order.
using RichTextStyleMap = std::map<std::string, RichTextStyle>;
/// Default attributes of rich text, keyed by engine::RichText's kKey names.
using RichTextDefaults = std::map<std::string, std::string>;

/// The colour of links in every rich text made here.
inline constexpr const char* kRichTextLinkColor = "#437aee";

engine::Label* makeLabel(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color);
engine::Label* makeBoldLabel(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color);
engine::Label* makeLightLabel(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color);
/// `fontName` without ".ttf" is the base name of a file under "fonts/". Opaque white keeps the label's own
/// text colour.
engine::Label* makeTTF(engine::Node* parent, const std::string& text, const std::string& fontName, float size,
                       const engine::Color4B& color);
engine::Label* makeSystemLabel(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color);
engine::Label* makeBoldSystemLabel(engine::Node* parent, const std::string& text, float size,
                                   const engine::Color4B& color);
/// A bitmap-font label from an AngelCode ".fnt" file.
engine::Label* makeBMFontLabel(engine::Node* parent, const std::string& text, const std::string& fontFile);

/// Rich text in one colour: the markup is wrapped in a font tag of `color`.
engine::RichText* makeRichText(engine::Node* parent, const std::string& text, const std::string& face, float size,
                               const std::string& color);
/// Rich text whose defaults come from `style`; "<name>" and "</name>" of each style of `styles` become font
/// tags of that style (plain text replacement: a style tag with attributes is not recognised).
engine::RichText* makeRichText(engine::Node* parent, const std::string& text, const RichTextStyle& style,
                               const RichTextStyleMap& styles);
/// As above, with explicit defaults.
engine::RichText* makeRichText(engine::Node* parent, const std::string& text, const RichTextDefaults& defaults,
                               const RichTextStyleMap& styles);

/// Regular and bold (or light) faces of the language's font; bitmap-font and character-map labels are
/// left alone.
void setBold(engine::Label* label, bool bold);
void setLight(engine::Label* label, bool light);
/// TrueType and system-font labels only; others are left alone.
void setFontSize(engine::Label* label, float size);
/// The font size; 0 for bitmap-font and character-map labels and for null.
[[nodiscard]] float getFontSize(const engine::Label* label);

namespace detail {
/// The markup with each style's tags replaced by font tags.
[[nodiscard]] std::string applyRichTextStyles(const std::string& text, const RichTextStyleMap& styles);
} // namespace detail

} // namespace tessera
