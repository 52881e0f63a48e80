/*
 * Makes the layout elements with many attributes of their own: text labels, bitmap font labels and
 * Spine animations. createLabel picks a face through makeLabelFace, then applies fitting, colours,
 * shadow, alignment and outline to the label it got. createSpine derives its file names and treats
 * its child elements as settings for the animation, not as nodes. Many attributes count by
 * presence alone, so one that is present but unreadable takes the reader's 0 or white, not the
 * default used when it is absent.
 */
#include "framework/layout/ElementMakers.h"

#include "engine/text/Label.h"
#include "engine/text/TextLayout.h"

#include "framework/anim/Labels.h"
#include "framework/anim/SpineAnimation.h"
#include "framework/i18n/Localization.h"
#include "framework/i18n/detail/RightToLeft.h"
#include "framework/layout/LayoutValues.h"
#include "framework/scene/NodeTemplates.h"

#include "shell/Fonts.h"

#include <vector>

namespace tessera {

namespace {

bool has(const nlohmann::json& element, const char* key) {
    return element.is_object() && element.contains(key);
}

bool endsWith(const std::string& text, const std::string& tail) {
    // The length test must come first: the subtraction is unsigned, so for "a" and ".json" it
    // would wrap and compare would throw.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// An absent, empty or zero shadow offset means the usual drop of two points.
engine::Size shadowOffset(const nlohmann::json& element) {
    const engine::Size offset = getSize(element, "shadowOffset");
    return offset.width == 0 && offset.height == 0 ? engine::Size(0, -2) : offset;
}

// The first match wins: "font", then "system", then "bold", then "light". With "font" the other
// three are not read, and with "system" the "light" flag is not.
engine::Label* makeLabelFace(const nlohmann::json& element, const std::string& text, float size) {
    const engine::Color4B white = engine::Color4B::white();
    if (has(element, "font")) {
        return makeTTF(nullptr, text, getString(element, "font"), size, white);
    }
    const bool bold = getBool(element, "bold", false);
    if (getBool(element, "system", false)) {
        return bold ? makeBoldSystemLabel(nullptr, text, size, white) : makeSystemLabel(nullptr, text, size, white);
    }
    if (bold) {
        return makeBoldLabel(nullptr, text, size, white);
    }
    if (getBool(element, "light", false)) {
        return makeLightLabel(nullptr, text, size, white);
    }
    return makeLabel(nullptr, text, size, white);
}

} // namespace

engine::Label* createLabel(const nlohmann::json& element) {
    const std::string text = L_STR(getString(element, "text"));
    // 24 stands in for a missing "textSize" only; an unreadable one gives 0.
    const float size = has(element, "textSize") ? getFloat(element, "textSize", 0) : 24.0f;
    engine::Label* label = makeLabelFace(element, text, size);
    if (label == nullptr) {
        return nullptr;
    }
    if (has(element, "width") || has(element, "height")) {
        const float w = getFloat(element, "width", 0);
        const float h = getFloat(element, "height", 0);
        // "autoScale" counts by presence, whatever its value, and needs a non-zero "width";
        // "height" then plays no part. Otherwise both sides go to setDimensions, a missing one as
        // 0.
        if (w != 0 && has(element, "autoScale")) {
            // Only ever shrunk to fit.
            const float width = label->getContentSize().width;
            // With "width" 240, a text 300 wide is scaled to 0.8, and one 200 wide stays at 1. The
            // width test avoids a division by zero for an empty text.
            label->setScale(width > 0 && w / width < 1 ? w / width : 1.0f);
        } else {
            label->setDimensions(w, h);
        }
    }
    if (has(element, "textColor")) {
        label->setTextColor(getColor(element, "textColor"));
    }
    if (has(element, "shadowColor")) {
        label->enableShadow(getColor(element, "shadowColor"), shadowOffset(element), 0);
    }
    if (has(element, "textAlign")) {
        // Swaps left and right only when the language runs right to left and the element asks for
        // it. Centre is unaffected, and an unknown word leaves the alignment as it was.
        const bool mirrored = detail::isRightToLeftLang() && getBool(element, "enableRTL", false);
        const std::string align = getString(element, "textAlign");
        if (align == "center") {
            label->setHorizontalAlignment(engine::TextHAlignment::Center);
        } else if (align == "left") {
            label->setHorizontalAlignment(mirrored ? engine::TextHAlignment::Right : engine::TextHAlignment::Left);
        } else if (align == "right") {
            label->setHorizontalAlignment(mirrored ? engine::TextHAlignment::Left : engine::TextHAlignment::Right);
        }
    }
    if (has(element, "outlineColor")) {
        // A missing "outlineSize" means 1, an unreadable one 0.
        const int outline = has(element, "outlineSize") ? getInt(element, "outlineSize", 0) : 1;
        label->enableOutline(getColor(element, "outlineColor"), outline);
    }
    return label;
}

engine::Label* createBMFontLabel(const nlohmann::json& element) {
    return engine::Label::createWithBMFont(getString(element, "font"), L_STR(getString(element, "text")),
                                           engine::TextHAlignment::Left, 0, engine::Vec2(0, 0));
}

// An empty "font" counts as missing here, unlike in makeLabelFace, where presence alone selects
// the named font.
std::string getFontName(const nlohmann::json& element) {
    std::string font = getString(element, "font");
    if (!font.empty()) {
        return font;
    }
    return getBool(element, "bold", false) ? defaultBoldFontName() : defaultFontName();
}

SpineAnimation* createSpine(const nlohmann::json& element) {
    const std::string src = getString(element, "src");
    // "hero" gives "hero.json" and "hero.atlas". "hero.skel" stays as it is, and its default atlas
    // is "hero.skel.atlas".
    const std::string skeleton = endsWith(src, ".json") || endsWith(src, ".skel") ? src : src + ".json";
    const std::string atlas = has(element, "atlas") ? getString(element, "atlas") : src + ".atlas";
    auto* spine = create<SpineAnimation>(skeleton, atlas);
    if (spine == nullptr) {
        return nullptr;
    }
    if (has(element, "children") && element["children"].is_array()) {
        for (const nlohmann::json& child : element["children"]) {
            if (!child.is_object()) {
                continue;
            }
            const auto found = child.find("type");
            // A type that is not a string becomes empty text and matches neither branch, so the
            // child is skipped.
            const std::string type = found != child.end() && found->is_string() ? found->get<std::string>() : "";
            if (type == "Animation") {
                spine->setAnimation(getInt(child, "index", 0), getString(child, "name"),
                                    getBool(child, "repeat", true));
            } else if (type == "Random") {
                std::vector<std::string> names;
                if (child.contains("children") && child["children"].is_array()) {
                    for (const nlohmann::json& item : child["children"]) {
                        // An item without a "name" still adds an entry, an empty one.
                        names.push_back(getString(item, "name"));
                    }
                }
                spine->randomAnimation(getInt(child, "index", 0), names, getInt(child, "minInterval", 0),
                                       getInt(child, "maxInterval", 0));
            }
        }
    }
    if (has(element, "skin") && element["skin"].is_string()) {
        spine->setSkin(element["skin"].get<std::string>());
    }
    return spine;
}

} // namespace tessera
