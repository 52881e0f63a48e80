/*
 * Builds text nodes in four ways (TrueType, system font, bitmap font and XML rich text) and later
 * changes the face or size of a label. The regular, bold and light makers go through
 * languageLabel, which picks TrueType or system font from the configured font name and
 * shouldUseTTF. The label makers end in attach, and the rich-text makers end in richText, so
 * parenting and null results are handled in one place for each. The setters look at the label's
 * actual type instead of asking about the language again, so a label keeps the kind it was created
 * with.
 */
#include "framework/anim/Labels.h"

#include "engine/text/Label.h"
#include "engine/text/RichText.h"

#include "framework/util/StringUtils.h"

#include "bridge/Maple.h"
#include "shell/Fonts.h"

namespace tessera {

namespace {

// The length test comes first because size() - 4 would wrap around on a shorter name. The
// comparison is case-sensitive, so "a.ttf" matches and "a.TTF" does not.
bool endsWithTTF(const std::string& name) {
    return name.size() >= 4 && name.compare(name.size() - 4, 4, ".ttf") == 0;
}

// Passes the label through even when nothing is attached, so a failed creation reaches the caller
// as null and a null parent leaves the label for the caller to place.
engine::Label* attach(engine::Node* parent, engine::Label* label) {
    if (parent != nullptr && label != nullptr) {
        parent->addChild(label);
    }
    return label;
}

engine::Label* systemLabel(engine::Node* parent, const std::string& text, const std::string& font, float size,
                           const engine::Color4B& color) {
    engine::Label* label = engine::Label::createWithSystemFont(text, font, size);
    if (label != nullptr) {
        label->setTextColor(color);
    }
    return attach(parent, label);
}

/// The language's font file when it has one, else a system-font label in `systemFont`.
engine::Label* languageLabel(engine::Node* parent, const std::string& text, const std::string& fontName,
                             const std::string& systemFont, float size, const engine::Color4B& color) {
    // Both conditions must hold. A configured name without ".ttf" goes to the system font here,
    // even though makeTTF itself would accept a bare name.
    if (endsWithTTF(fontName) && shouldUseTTF()) {
        return makeTTF(parent, text, fontName, size, color);
    }
    return systemLabel(parent, text, systemFont, size, color);
}

std::string sizeText(float size) {
    return to_string("%f", static_cast<double>(size));
}

/// Links open through the platform unless a rich text has its own handler.
void useLinkHandlerOnce() {
    // The initialiser of a function-local static runs once, on the first rich text. Later calls do
    // nothing, so a default handler that other code installs afterwards is not overwritten.
    static const bool installed = [] {
        engine::RichText::setDefaultOpenUrlHandler([](const std::string& url) { maple::openLink(url); });
        return true;
    }();
    (void)installed;
}

engine::RichText* richText(engine::Node* parent, const std::string& markup, const RichTextDefaults& defaults) {
    useLinkHandlerOnce();
    engine::RichText* rich = engine::RichText::createWithXML(markup, defaults);
    // Returns before the layout calls and before the parent is touched, so markup that yields no
    // node leaves the scene unchanged.
    if (rich == nullptr) {
        return nullptr;
    }
    rich->ignoreContentAdaptWithSize(false);
    rich->setWrapMode(engine::RichText::WrapMode::PerWord);
    rich->setHorizontalAlignment(engine::RichText::HorizontalAlignment::Center);
    if (parent != nullptr) {
        parent->addChild(rich);
    }
    return rich;
}

/// Swaps a label between the regular face and another one (bold or light) of the same kind.
void switchFace(engine::Label* label, bool other, const std::string& otherFile, const std::string& otherSystemFont) {
    if (label == nullptr) {
        return;
    }
    if (label->getLabelType() == engine::LabelType::TTF) {
        // The config is edited as a local copy and handed back whole, so the size and other
        // settings survive and only the font file differs.
        engine::TTFConfig config = label->getTTFConfig();
        config.fontFilePath = other ? otherFile : defaultFontName();
        (void)label->setTTFConfig(config);
    } else if (label->getLabelType() == engine::LabelType::SystemFont) {
        label->setSystemFontName(other ? otherSystemFont : defaultSystemFont());
    }
}

} // namespace

engine::Label* makeLabel(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color) {
    return languageLabel(parent, text, defaultFontName(), defaultSystemFont(), size, color);
}

engine::Label* makeBoldLabel(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color) {
    return languageLabel(parent, text, defaultBoldFontName(), defaultSystemBoldFont(), size, color);
}

engine::Label* makeLightLabel(engine::Node* parent, const std::string& text, float size, const engine::Color4B& color) {
    return languageLabel(parent, text, defaultLightFontName(), defaultSystemLightFont(), size, color);
}

engine::Label* makeTTF(engine::Node* parent, const std::string& text, const std::string& fontName, float size,
                       const engine::Color4B& color) {
    // "title" becomes "fonts/title.ttf", while "ui/title.ttf" is taken as a complete path and gets
    // no prefix.
    const std::string file = endsWithTTF(fontName) ? fontName : "fonts/" + fontName + ".ttf";
    engine::Label* label = engine::Label::createWithTTF(text, file, size);
    if (label != nullptr && color != engine::Color4B::white()) {
        label->setTextColor(color);
    }
    return attach(parent, label);
}

// Uses the platform font without consulting shouldUseTTF, unlike makeLabel.
engine::Label* makeSystemLabel(engine::Node* parent, const std::string& text, float size,
                               const engine::Color4B& color) {
    return systemLabel(parent, text, defaultSystemFont(), size, color);
}

engine::Label* makeBoldSystemLabel(engine::Node* parent, const std::string& text, float size,
                                   const engine::Color4B& color) {
    return systemLabel(parent, text, defaultSystemBoldFont(), size, color);
}

engine::Label* makeBMFontLabel(engine::Node* parent, const std::string& text, const std::string& fontFile) {
    return attach(
        parent, engine::Label::createWithBMFont(fontFile, text, engine::TextHAlignment::Left, 0, engine::Vec2::zero()));
}

engine::RichText* makeRichText(engine::Node* parent, const std::string& text, const std::string& face, float size,
                               const std::string& color) {
    // The text colour is not among the defaults because the font tag wrapped around the text
    // carries it. `text` is inserted as markup, so tags inside it still take effect.
    const RichTextDefaults defaults = {
        {engine::RichText::kKeyFontSize, sizeText(size)},
        {engine::RichText::kKeyFontFace, face},
        {engine::RichText::kKeyLinkColor, kRichTextLinkColor},
    };
    return richText(parent, "<font color='" + color + "'>" + text + "</font>", defaults);
}

engine::RichText* makeRichText(engine::Node* parent, const std::string& text, const RichTextStyle& style,
                               const RichTextStyleMap& styles) {
    RichTextDefaults defaults = {{engine::RichText::kKeyLinkColor, kRichTextLinkColor}};
    // Only attributes that are set enter the map. A missing key leaves that attribute to the rich
    // text's own default instead of forcing a zero size or an empty face.
    if (style.size > 0) {
        defaults[engine::RichText::kKeyFontSize] = sizeText(style.size);
    }
    if (!style.face.empty()) {
        defaults[engine::RichText::kKeyFontFace] = style.face;
    }
    if (!style.color.empty()) {
        defaults[engine::RichText::kKeyFontColor] = style.color;
    }
    return makeRichText(parent, text, defaults, styles);
}

// The defaults go through unchanged, so the link colour is set only if the caller's map contains
// it. The overload taking a RichTextStyle adds it before calling this one.
engine::RichText* makeRichText(engine::Node* parent, const std::string& text, const RichTextDefaults& defaults,
                               const RichTextStyleMap& styles) {
    return richText(parent, detail::applyRichTextStyles(text, styles), defaults);
}

void setBold(engine::Label* label, bool bold) {
    switchFace(label, bold, defaultBoldFontName(), defaultSystemBoldFont());
}

// Shares its "off" state with setBold: setLight(label, false) also takes a bold label back to
// regular, and switching light on replaces bold instead of combining with it.
void setLight(engine::Label* label, bool light) {
    switchFace(label, light, defaultLightFontName(), defaultSystemLightFont());
}

void setFontSize(engine::Label* label, float size) {
    if (label == nullptr) {
        return;
    }
    if (label->getLabelType() == engine::LabelType::TTF) {
        engine::TTFConfig config = label->getTTFConfig();
        config.fontSize = size;
        (void)label->setTTFConfig(config);
    } else if (label->getLabelType() == engine::LabelType::SystemFont) {
        label->setSystemFontSize(size);
    }
}

float getFontSize(const engine::Label* label) {
    if (label == nullptr) {
        return 0;
    }
    switch (label->getLabelType()) {
    case engine::LabelType::TTF:
        return label->getTTFConfig().fontSize;
    case engine::LabelType::SystemFont:
        return label->getSystemFontSize();
    default:
        return 0;
    }
}

namespace detail {

// Works on one growing copy, style by style in name order, so later styles also see the tags
// already inserted. With a style "hot" of colour "#ff0000", "<hot>Go</hot>" becomes "<font
// color='#ff0000'>Go</font>". The angle brackets are part of the search, so a style "b" does not
// match inside "<big>".
std::string applyRichTextStyles(const std::string& text, const RichTextStyleMap& styles) {
    std::string out = text;
    for (const auto& [name, style] : styles) {
        std::string open = "<font";
        if (!style.face.empty()) {
            open += " face='" + style.face + "'";
        }
        if (style.size > 0) {
            open += " size='" + sizeText(style.size) + "'";
        }
        if (!style.color.empty()) {
            open += " color='" + style.color + "'";
        }
        // A style with nothing set still yields a plain "<font>", which keeps the closing tag
        // below paired.
        open += ">";
        replaceAll(out, "<" + name + ">", open);
        replaceAll(out, "</" + name + ">", "</font>");
    }
    return out;
}

} // namespace detail

} // namespace tessera
