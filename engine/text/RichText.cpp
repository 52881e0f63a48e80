/*
 * Parses a small HTML-like markup into a flat list of styled elements and lays them out as child
 * nodes, one label or picture holder per piece. parse keeps a stack of styles, so every element
 * carries its full style and layout needs to know nothing of nesting. Setters that affect the
 * arrangement set m_dirty; formatText then runs layout at the next size query, visit or link
 * lookup, replacing the children and the m_links list together. Touches are matched against those
 * link pieces, and a press and release on the same link ends in openUrl.
 */
#include "engine/text/RichText.h"

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Sprite.h"
#include "engine/text/FontAtlas.h"
#include "engine/text/FontAtlasCache.h"
#include "engine/text/Label.h"
#include "engine/text/TTFConfig.h"
#include "engine/text/detail/Font.h"
#include "engine/text/detail/Utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>

namespace engine {
namespace {

RichText::OpenUrlHandler& defaultHandler() {
    static RichText::OpenUrlHandler handler;
    return handler;
}

// Takes "#RRGGBB" or "#RRGGBBAA" with hex digits of either case. "#FF800040" gives 255, 128, 0 and
// alpha 64; with six digits alpha is 255.
std::optional<Color4B> parseColor(const std::string& text) {
    if (text.size() != 7 && text.size() != 9) {
        return std::nullopt;
    }
    if (text[0] != '#') {
        return std::nullopt;
    }
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    if (text.size() == 7) {
        return Color4B(static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                       static_cast<uint8_t>(value), 255);
    }
    return Color4B(static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                   static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value));
}

// The whole text must be a number: "12px", a leading space and an empty string give nullopt, and
// callers then use a default or the inherited value.
std::optional<float> parseNumber(const std::string& text) {
    float value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool endsWith(const std::string& s, const char* suffix) {
    const std::string tail(suffix);
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// "&lt;" and friends; false when the text at i is not an entity (the '&' is then literal).
bool decodeEntity(const std::string& xml, size_t& i, std::string& out) {
    static const std::pair<const char*, const char*> kNamed[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&nbsp;", "\xC2\xA0"}};
    for (const auto& [name, value] : kNamed) {
        if (xml.compare(i, std::char_traits<char>::length(name), name) == 0) {
            // i moves only on success, and the decoded text is not scanned again: "&amp;lt;" is
            // shown as "&lt;".
            out += value;
            i += std::char_traits<char>::length(name);
            return true;
        }
    }
    if (xml.compare(i, 2, "&#") == 0) {
        size_t semi = xml.find(';', i);
        // Accepts only a nearby semicolon, so a distant one does not turn a stray "&#" into an
        // entity. The highest code point, "&#x10FFFF;", has its semicolon at offset 9.
        if (semi != std::string::npos && semi - i <= 10) {
            const bool hex = i + 2 < xml.size() && (xml[i + 2] == 'x' || xml[i + 2] == 'X');
            const size_t start = i + (hex ? 3 : 2);
            uint32_t code = 0;
            auto [end, error] = std::from_chars(xml.data() + start, xml.data() + semi, code, hex ? 16 : 10);
            if (error == std::errc() && end == xml.data() + semi && code > 0 && code <= 0x10FFFF) {
                out += detail::utf32ToUtf8(std::u32string(1, static_cast<char32_t>(code)));
                i = semi + 1;
                return true;
            }
        }
    }
    return false;
}

struct Tag {
    std::string name;
    bool closing = false;
    bool selfClosing = false;
    std::map<std::string, std::string> attributes;
    size_t end = 0; // one past '>'
};

// Reads the tag whose '<' is at i and returns nullopt on malformed input, which makes parse show
// the '<' as text. In "a < b" the space after '<' leaves the name empty. Tag names are lowered;
// attribute names keep their case and must match exactly.
std::optional<Tag> readTag(const std::string& xml, size_t i) {
    Tag tag;
    size_t j = i + 1;
    auto skipSpace = [&] {
        while (j < xml.size() && std::isspace(static_cast<unsigned char>(xml[j])) != 0) {
            ++j;
        }
    };
    if (j < xml.size() && xml[j] == '/') {
        tag.closing = true;
        ++j;
    }
    while (j < xml.size() && std::isalpha(static_cast<unsigned char>(xml[j])) != 0) {
        tag.name += static_cast<char>(std::tolower(static_cast<unsigned char>(xml[j++])));
    }
    if (tag.name.empty()) {
        return std::nullopt;
    }
    for (;;) {
        skipSpace();
        if (j >= xml.size()) {
            return std::nullopt;
        }
        if (xml[j] == '>') {
            tag.end = j + 1;
            return tag;
        }
        if (xml[j] == '/' && !tag.closing && j + 1 < xml.size() && xml[j + 1] == '>') {
            tag.selfClosing = true;
            tag.end = j + 2;
            return tag;
        }
        if (tag.closing) {
            return std::nullopt;
        }
        std::string name;
        while (j < xml.size() && (std::isalnum(static_cast<unsigned char>(xml[j])) != 0 || xml[j] == '_' ||
                                  xml[j] == '-')) {
            name += xml[j++];
        }
        skipSpace();
        if (name.empty() || j >= xml.size() || xml[j] != '=') {
            return std::nullopt;
        }
        ++j;
        skipSpace();
        if (j >= xml.size()) {
            return std::nullopt;
        }
        std::string value;
        if (xml[j] == '\'' || xml[j] == '"') {
            const char quote = xml[j++];
            while (j < xml.size() && xml[j] != quote) {
                if (xml[j] == '&' && decodeEntity(xml, j, value)) {
                    continue;
                }
                value += xml[j++];
            }
            if (j >= xml.size()) {
                return std::nullopt;
            }
            ++j;
        } else {
            // An unquoted value ends at '/' as well, so that "/>" is still seen. A value with
            // slashes, such as a link's address, therefore needs quotes; without them the tag is
            // refused and shown as text.
            while (j < xml.size() && std::isspace(static_cast<unsigned char>(xml[j])) == 0 && xml[j] != '>' &&
                   xml[j] != '/') {
                value += xml[j++];
            }
        }
        tag.attributes[name] = value;
    }
}

// parse shows tags outside this list as text, so a new tag needs an entry here, in lower case, as
// well as its branch in parse.
bool isKnownTag(const std::string& name) {
    static const char* const kTags[] = {"font", "b",  "i", "u",       "del",    "small", "big",
                                        "img",  "a", "br", "outline", "shadow", "glow"};
    return std::any_of(std::begin(kTags), std::end(kTags), [&](const char* t) { return name == t; });
}

// A missing attribute and an empty one look alike here. parse looks up face directly instead,
// because an empty face is a valid choice: the default family.
std::string attribute(const Tag& tag, const char* name) {
    auto it = tag.attributes.find(name);
    return it == tag.attributes.end() ? std::string() : it->second;
}

} // namespace

std::vector<RichText::Element> RichText::parse(const std::string& xml, const Defaults& defaults) {
    auto lookup = [&](const char* key) {
        auto it = defaults.find(key);
        return it == defaults.end() ? std::string() : it->second;
    };
    Element base;
    base.size = parseNumber(lookup(kKeyFontSize)).value_or(16.0f);
    if (base.size <= 0) {
        base.size = 16;
    }
    base.face = lookup(kKeyFontFace);
    base.color = parseColor(lookup(kKeyFontColor)).value_or(Color4B::white());
    const Color4B linkColor = parseColor(lookup(kKeyLinkColor)).value_or(Color4B(0x43, 0x7a, 0xee, 255));
    const bool linkUnderline = lookup(kKeyLinkUnderline) == "true";

    struct Frame {
        std::string tag;
        Element style;
    };
    // The bottom frame holds the defaults under an empty tag name and is not popped, so back() is
    // valid throughout.
    std::vector<Frame> stack{{"", base}};
    std::vector<Element> out;
    std::string text;
    // Emits the text gathered so far in the style now on top, so it must run before the stack
    // changes.
    auto flush = [&] {
        if (!text.empty()) {
            Element e = stack.back().style;
            e.kind = Element::Kind::Text;
            e.text = std::move(text);
            out.push_back(std::move(e));
            text.clear();
        }
    };

    for (size_t i = 0; i < xml.size();) {
        const char c = xml[i];
        if (c == '&' && decodeEntity(xml, i, text)) {
            continue;
        }
        if (c != '<') {
            text += c;
            ++i;
            continue;
        }
        std::optional<Tag> tag = readTag(xml, i);
        if (!tag || !isKnownTag(tag->name)) {
            text += c; // not markup we know: shown as it is
            ++i;
            continue;
        }
        if (tag->closing) {
            auto open = std::find_if(stack.rbegin(), stack.rend() - 1, [&](const Frame& f) { return f.tag == tag->name; });
            if (open == stack.rend() - 1) {
                text.append(xml, i, tag->end - i); // a closing tag without its opening one
            } else {
                flush();
                // Drops the matching frame and all above it: in "<b><i>x</b>y" the closing b ends
                // i as well, and y is plain. base() lies one past the frame found, hence prev.
                stack.erase(std::prev(open.base()), stack.end());
            }
            i = tag->end;
            continue;
        }
        flush();
        i = tag->end;
        Element style = stack.back().style;
        const std::string& name = tag->name;
        // br and img push no frame, so a closing tag for either finds no match and is shown as
        // text.
        if (name == "br") {
            Element e = style;
            e.kind = Element::Kind::NewLine;
            out.push_back(e);
            continue;
        }
        if (name == "img") {
            Element e = style;
            e.kind = Element::Kind::Image;
            e.text = attribute(*tag, "src");
            // 0 stands for the picture's own size on that axis.
            e.imageSize = {parseNumber(attribute(*tag, "width")).value_or(0.0f),
                           parseNumber(attribute(*tag, "height")).value_or(0.0f)};
            out.push_back(e);
            continue;
        }
        if (name == "font") {
            if (auto it = tag->attributes.find("face"); it != tag->attributes.end()) {
                style.face = it->second;
            }
            if (auto size = parseNumber(attribute(*tag, "size")); size && *size > 0) {
                style.size = *size;
            }
            if (auto color = parseColor(attribute(*tag, "color"))) {
                style.color = *color;
            }
        } else if (name == "b") {
            style.bold = true;
        } else if (name == "i") {
            style.italic = true;
        } else if (name == "u") {
            style.underline = true;
        } else if (name == "del") {
            style.strike = true;
        } else if (name == "small") {
            // Factors multiply when nested, and small and big undo each other: 20 becomes 16 and
            // then 20 again.
            style.size *= 0.8f;
        } else if (name == "big") {
            style.size *= 1.25f;
        } else if (name == "a") {
            // Without href the link is empty and layout does not register the piece. The link
            // colour replaces the current one, but a font tag inside the link can set another.
            style.link = attribute(*tag, "href");
            style.color = linkColor;
            style.underline = style.underline || linkUnderline;
        } else if (name == "outline") {
            // The size is cut to a whole number and raised to at least 1: 2.7 gives 2 and 0.5
            // gives 1.
            style.outline = std::max(1, static_cast<int>(parseNumber(attribute(*tag, "size")).value_or(1.0f)));
            style.outlineColor = parseColor(attribute(*tag, "color")).value_or(Color4B::black());
        } else if (name == "shadow") {
            style.shadow = true;
            style.shadowColor = parseColor(attribute(*tag, "color")).value_or(Color4B(0, 0, 0, 128));
            style.shadowOffset = {parseNumber(attribute(*tag, "offsetWidth")).value_or(2.0f),
                                  parseNumber(attribute(*tag, "offsetHeight")).value_or(-2.0f)};
        } else if (name == "glow") {
            style.glow = true;
            style.glowColor = parseColor(attribute(*tag, "color")).value_or(Color4B::white());
        }
        // A self-closing style tag covers no text, so its style is dropped. Tags left open run to
        // the end of the string.
        if (!tag->selfClosing) {
            stack.push_back({name, style});
        }
    }
    flush();
    return out;
}

RichText* RichText::createWithXML(const std::string& xml, const Defaults& defaults, const OpenUrlHandler& handler) {
    auto* text = new RichText();
    if (!text->init() || !text->initWithXML(xml, defaults, handler)) {
        delete text;
        return nullptr;
    }
    text->autorelease();
    return text;
}

void RichText::setDefaultOpenUrlHandler(OpenUrlHandler handler) { defaultHandler() = std::move(handler); }

bool RichText::initWithXML(const std::string& xml, const Defaults& defaults, const OpenUrlHandler& handler) {
    m_elements = parse(xml, defaults);
    m_handler = handler;
    setAnchorPoint(Vec2::anchorMiddle());
    listenForLinks();
    return true;
}

void RichText::openUrl(const std::string& url) {
    if (m_handler) {
        m_handler(url);
    } else if (defaultHandler()) {
        defaultHandler()(url);
    } else {
        logAt(LogLevel::Info, "RichText: link tapped: %s", url.c_str());
    }
}

void RichText::setWrapMode(WrapMode mode) {
    m_dirty = m_dirty || mode != m_wrapMode;
    m_wrapMode = mode;
}

void RichText::setHorizontalAlignment(HorizontalAlignment alignment) {
    m_dirty = m_dirty || alignment != m_alignment;
    m_alignment = alignment;
}

// When true, layout neither wraps nor uses the set height, and the node takes the size of its
// content.
void RichText::ignoreContentAdaptWithSize(bool ignore) {
    m_dirty = m_dirty || ignore != m_adaptToContent;
    m_adaptToContent = ignore;
}

void RichText::setContentSize(const Size& size) {
    // Compared with m_customSize and not with the node's size, because layout overwrites the
    // latter with its result.
    m_dirty = m_dirty || !(size == m_customSize);
    m_customSize = size;
    Node::setContentSize(size);
}

const Size& RichText::getContentSize() const {
    const_cast<RichText*>(this)->formatText(false);
    return Node::getContentSize();
}

void RichText::formatText(bool force) {
    if (m_dirty || force) {
        m_dirty = false;
        layout();
    }
}

void RichText::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    // Layout replaces the children, so it has to be done before Node::visit walks them.
    formatText(false);
    Node::visit(renderer, parentToWorld);
}

Node* RichText::makeText(const Element& e, const std::string& text) {
    Label* label = nullptr;
    if (endsWith(e.face, ".ttf")) {
        TTFConfig config(e.face, e.size, e.outline);
        config.bold = e.bold;
        config.italic = e.italic;
        label = Label::createWithTTF(config, text);
    }
    if (label == nullptr) {
        // A system family, or a font file that failed to load (logged).
        std::string family = endsWith(e.face, ".ttf") ? std::string() : e.face;
        // A bold system font is reached through the family name: "sans-serif" becomes
        // "sans-serif-bold".
        label = Label::createWithSystemFont(text, e.bold ? family + "-bold" : family, e.size);
    }
    if (label == nullptr) {
        return nullptr;
    }
    label->setTextColor(e.color);
    // Needed for a TrueType label too, as its config carries the outline's size but not its
    // colour.
    if (e.outline > 0) {
        label->enableOutline(e.outlineColor, e.outline);
    }
    if (e.shadow) {
        label->enableShadow(e.shadowColor, e.shadowOffset);
    }
    if (e.glow) {
        label->enableGlow(e.glowColor);
    }
    if (e.underline) {
        label->enableUnderline();
    }
    if (e.strike) {
        label->enableStrikethrough();
    }
    return label;
}

// Returns a node on both paths, since layout reads its size without a null check.
Node* RichText::makeImage(const Element& e) {
    Sprite* sprite = Sprite::createWithFrameOrFile(e.text);
    if (sprite == nullptr) {
        // A missing picture keeps its place, so the text around it does not move.
        logAt(LogLevel::Warning, "RichText: picture %s not found", e.text.c_str());
        Node* node = Node::create();
        node->setContentSize(e.imageSize);
        return node;
    }
    const Size own = sprite->getContentSize();
    // The axes scale apart: a 64 by 64 picture with width 32 and no height becomes 32 by 64. An
    // empty picture is left unscaled, which avoids dividing by zero.
    if (own.width > 0 && own.height > 0) {
        sprite->setScale(e.imageSize.width > 0 ? e.imageSize.width / own.width : 1.0f,
                         e.imageSize.height > 0 ? e.imageSize.height / own.height : 1.0f);
    }
    // Layout works in the parent's space: wrap the sprite so that the piece's size is the scaled one.
    Node* holder = Node::create();
    holder->setContentSize({own.width * sprite->getScaleX(), own.height * sprite->getScaleY()});
    sprite->setAnchorPoint(Vec2::zero());
    holder->addChild(sprite);
    return holder;
}

void RichText::layout() {
    // m_links refers to child nodes, so it is cleared together with them.
    removeAllChildrenWithCleanup(true);
    m_links.clear();
    const bool wrap = !m_adaptToContent && m_customSize.width > 0;
    const float maxWidth = wrap ? m_customSize.width : std::numeric_limits<float>::max();

    std::vector<std::vector<Piece>> lines(1);
    // Width of the pieces already placed on the current line; text still being gathered is counted
    // apart, in pendingWidth.
    float x = 0;
    float emptyLineHeight = 0;
    auto place = [&](Node* node, const std::string& link) {
        if (node != nullptr) {
            lines.back().push_back({node, link});
            x += node->getContentSize().width;
        }
    };
    auto newLine = [&] {
        lines.emplace_back();
        x = 0;
    };

    for (const Element& e : m_elements) {
        if (e.kind == Element::Kind::NewLine) {
            // One height serves every empty line: the largest seen in the whole text, since
            // heights are taken after this loop. A break at size 20 contributes 23.4.
            emptyLineHeight = std::max(emptyLineHeight, e.size * 1.17f);
            newLine();
            continue;
        }
        if (e.kind == Element::Kind::Image) {
            Node* image = makeImage(e);
            // The x > 0 test keeps a picture wider than the line from leaving an empty line before
            // it.
            if (x > 0 && x + image->getContentSize().width > maxWidth) {
                newLine();
            }
            place(image, e.link);
            continue;
        }
        FontAtlas* atlas = endsWith(e.face, ".ttf") ? FontAtlasCache::shared().getFontAtlasTTF(
                                                          [&] {
                                                              TTFConfig c(e.face, e.size);
                                                              c.bold = e.bold;
                                                              c.italic = e.italic;
                                                              return c;
                                                          }())
                                                    : nullptr;
        if (atlas == nullptr) {
            atlas = FontAtlasCache::shared().getFontAtlasSystem(e.bold ? e.face + "-bold" : e.face, e.size);
        }
        if (atlas == nullptr) {
            continue;
        }
        emptyLineHeight = std::max(emptyLineHeight, atlas->getFont().getLineHeight());
        // A Label's size grows by the outline on both sides, so the measured width does too.
        const float extra = static_cast<float>(2 * e.outline);
        auto measure = [&](const std::u32string& s) {
            return s.empty() ? 0.0f : TextLayout::make(atlas->getFont(), s, {}).size.width + extra;
        };
        const std::u32string chars = detail::utf8ToUtf32(e.text);
        std::u32string pending;
        float pendingWidth = 0;
        // Turns the gathered text into one label. Spaces are trimmed where a line ends, so they do
        // not shift centred or right-aligned lines; at the end of an element they stay, as the
        // next element may go on in the same line.
        auto flush = [&](bool trimEnd) {
            while (trimEnd && !pending.empty() && pending.back() == U' ') {
                pending.pop_back();
            }
            if (!pending.empty()) {
                place(makeText(e, detail::utf32ToUtf8(pending)), e.link);
            }
            pending.clear();
            pendingWidth = 0;
        };
        // Tokens end after each break opportunity (or after every character in per-character mode).
        size_t start = 0;
        for (size_t i = 0; i < chars.size(); ++i) {
            if (chars[i] == U'\n') {
                flush(true);
                newLine();
                start = i + 1;
                continue;
            }
            // The end of the element or a coming newline closes the token even without a break
            // opportunity, so no text is left behind.
            const bool last = i + 1 == chars.size() || chars[i + 1] == U'\n';
            if (!last && m_wrapMode == WrapMode::PerWord && !isLineBreakAfter(chars, i)) {
                continue;
            }
            std::u32string token = chars.substr(start, i + 1 - start);
            start = i + 1;
            // Trailing spaces may hang over the edge. With a limit of 100, 60 used, a word of 40
            // and a space of 5, the word stays (60 + 40 = 100); the line then counts 105 and the
            // next word wraps.
            std::u32string fitting = token;
            while (!fitting.empty() && fitting.back() == U' ') {
                fitting.pop_back();
            }
            const float tokenWidth = measure(token);
            const float fitWidth = measure(fitting);
            // Breaks only when the line has something on it; otherwise a word that is too long
            // would leave an empty line before it.
            if (x + pendingWidth + fitWidth > maxWidth && (x > 0 || !pending.empty())) {
                flush(true);
                newLine();
            }
            if (fitWidth > maxWidth) {
                // A word longer than a line breaks between characters.
                for (char32_t c : token) {
                    const float w = measure(std::u32string(1, c));
                    // A space is let over the edge instead of opening the next line.
                    if (x + pendingWidth + w > maxWidth && (x > 0 || !pending.empty()) && c != U' ') {
                        flush(true);
                        newLine();
                    }
                    pending.push_back(c);
                    pendingWidth += w;
                }
                continue;
            }
            pending += token;
            pendingWidth += tokenWidth;
        }
        flush(false);
    }

    // Stack the lines from the top; pieces of a line share its bottom.
    std::vector<float> heights;
    float total = 0, widest = 0;
    for (const auto& line : lines) {
        float height = 0, width = 0;
        for (const Piece& p : line) {
            height = std::max(height, p.node->getContentSize().height);
            width += p.node->getContentSize().width;
        }
        heights.push_back(line.empty() ? emptyLineHeight : height);
        total += heights.back();
        widest = std::max(widest, width);
    }
    const float width = wrap ? m_customSize.width : widest;
    // A set height fixes the node's height, but the text still starts at the top and runs below 0
    // when it is taller.
    const float height = !m_adaptToContent && m_customSize.height > 0 ? m_customSize.height : total;
    float top = height;
    for (size_t k = 0; k < lines.size(); ++k) {
        float lineWidth = 0;
        for (const Piece& p : lines[k]) {
            lineWidth += p.node->getContentSize().width;
        }
        float px = m_alignment == HorizontalAlignment::Left     ? 0.0f
                   : m_alignment == HorizontalAlignment::Center ? (width - lineWidth) / 2
                                                                : width - lineWidth;
        // Heights 20 and 30 in a node 60 high give bottoms at 40 and 10.
        const float bottom = top - heights[k];
        for (const Piece& p : lines[k]) {
            // Labels start with a middle anchor, while the positions computed here are lower left
            // corners.
            p.node->setAnchorPoint(Vec2::zero());
            p.node->setPosition(px, bottom);
            px += p.node->getContentSize().width;
            addChild(p.node);
            if (!p.link.empty()) {
                // A link that wraps or holds several elements gets one entry per piece, all with
                // the same address.
                m_links.push_back(p);
            }
        }
        top = bottom;
    }
    // Calls the base version, because RichText::setContentSize would store the result as the
    // custom size and could mark the node dirty again.
    Node::setContentSize({width, height});
}

// Takes a point in this node's space, where the children's bounding boxes lie. Layout is refreshed
// first, as the boxes and links may be out of date; an empty string means no link.
std::string RichText::linkAt(const Vec2& point) {
    formatText(false);
    for (const Piece& p : m_links) {
        if (p.node->getBoundingBox().containsPoint(point)) {
            return p.link;
        }
    }
    return {};
}

void RichText::listenForLinks() {
    auto* listener = TouchListener::create();
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        m_pressedLink = linkAt(convertToNodeSpace(touch->getLocation()));
        // True only when the touch starts on a link, so other touches are not taken.
        return !m_pressedLink.empty();
    };
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        const std::string link = linkAt(convertToNodeSpace(touch->getLocation()));
        // Links are compared by address, so releasing on another piece of the same wrapped link
        // still opens it.
        if (!link.empty() && link == m_pressedLink) {
            openUrl(link);
        }
        m_pressedLink.clear();
    };
    listener->onTouchCancelled = [this](Touch*, Event*) { m_pressedLink.clear(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

} // namespace engine
