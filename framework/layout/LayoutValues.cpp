/*
 * Turns layout attributes, held as JSON strings, into numbers, flags, sizes, rectangles and
 * colours. The getters fetch the text through member and getString and pass it to parsers that
 * also work on text from elsewhere. Percentages are resolved against the director's visible size
 * at the moment of the call, so a result does not follow a later change of that size.
 */
#include "framework/layout/LayoutValues.h"

#include "engine/scene/Director.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <vector>

namespace tessera {

namespace {

// NaN fails both comparisons and passes through the cast as NaN.
float narrow(double value) {
    // Beyond the float range the conversion would be undefined; infinity is what the hardware gives.
    if (value > static_cast<double>(FLT_MAX)) {
        return std::numeric_limits<float>::infinity();
    }
    if (value < -static_cast<double>(FLT_MAX)) {
        return -std::numeric_limits<float>::infinity();
    }
    return static_cast<float>(value);
}

} // namespace

namespace detail {

// "12px" gives 12 and "px" gives 0. Where long is no wider than int, the two tests never hold and
// strtol's own clamping gives the limits.
int parseIntPrefix(const std::string& text) {
    // strtol rather than atoi: same reading, but an out-of-range number clamps instead of being undefined.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

float parseFloatPrefix(const std::string& text) {
    return narrow(std::strtod(text.c_str(), nullptr));
}

} // namespace detail

namespace {

// Lets callers tell a missing member from an unreadable one. The pointer refers into element and
// holds only while element is unchanged.
const nlohmann::json* member(const nlohmann::json& element, const std::string& key) {
    if (!element.is_object()) {
        return nullptr;
    }
    const auto it = element.find(key);
    return it == element.end() ? nullptr : &*it;
}

// The member pointers let one body fill both width/height and x/y.
template <typename Point>
void parsePair(const std::string& text, Point& out, float Point::*first, float Point::*second) {
    std::vector<std::string> parts;
    split(text, ',', std::back_inserter(parts));
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    for (size_t i = 0; i < parts.size() && i < 2; ++i) {
        const std::string& part = parts[i];
        const size_t percent = part.find('%');
        float value = 0;
        if (percent != std::string::npos) {
            // Only the text before the '%' is read. On a visible size of 1000 by 2000, "50%,20"
            // gives 500 and 20.
            const float fraction = narrow(std::strtod(part.substr(0, percent).c_str(), nullptr) / 100.0);
            value = fraction * (i == 0 ? visible.width : visible.height);
        } else {
            value = detail::parseFloatPrefix(part);
        }
        // Only parts that exist are written, but an empty one counts as 0: ",5" sets the first
        // coordinate to 0 and the second to 5.
        out.*(i == 0 ? first : second) = value;
    }
}

int hexDigit(char c) {
    // Going through unsigned char keeps bytes above 127 positive. 'a' is 97 - 87 = 10, 'A' is 65 -
    // 55 = 10 and '7' is 55 - 48 = 7.
    const int code = static_cast<unsigned char>(c);
    if (code > 96) {
        return code - 87;
    }
    if (code > 64) {
        return code - 55;
    }
    return code - 48;
}

// Garbage in place of digits is not rejected; it wraps into the channel's 8 bits.
uint8_t channel(char high, char low) {
    return static_cast<uint8_t>((hexDigit(high) * 16 + hexDigit(low)) & 0xFF);
}
uint8_t shortChannel(char digit) {
    // Times 17 repeats the digit: 'A' gives 10 * 17 = 170, the same as "AA".
    return static_cast<uint8_t>((hexDigit(digit) * 17) & 0xFF);
}

} // namespace

std::string getString(const nlohmann::json& element, const std::string& key) {
    const nlohmann::json* value = member(element, key);
    if (value == nullptr || !value->is_string()) {
        return {};
    }
    const auto& stored = value->get_ref<const std::string&>();
    std::string text;
    text.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        // The pair becomes a newline even after another backslash, so it cannot be escaped. A
        // backslash at the very end is copied as it is.
        if (stored[i] == '\\' && i + 1 < stored.size() && stored[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += stored[i];
        }
    }
    return text;
}

int getInt(const nlohmann::json& element, const std::string& key, int fallback) {
    // A member that is present but not a string, such as the JSON number 5, reads as empty text
    // and gives 0, not the fallback.
    return member(element, key) == nullptr ? fallback : detail::parseIntPrefix(getString(element, key));
}

float getFloat(const nlohmann::json& element, const std::string& key, float fallback) {
    return member(element, key) == nullptr ? fallback : detail::parseFloatPrefix(getString(element, key));
}

bool getBool(const nlohmann::json& element, const std::string& key, bool fallback) {
    const std::string text = getString(element, key);
    if (text == "true" || text == "True") {
        return true;
    }
    if (text == "false" || text == "False") {
        return false;
    }
    return fallback;
}

engine::Size getSize(const nlohmann::json& element, const std::string& key) {
    engine::Size size;
    parseSize(getString(element, key), &size);
    return size;
}

engine::Vec2 getVec2(const nlohmann::json& element, const std::string& key) {
    engine::Vec2 point;
    parseVec2(getString(element, key), &point);
    return point;
}

engine::Rect getRect(const nlohmann::json& element, const std::string& key) {
    std::vector<float> values;
    parseFloats(getString(element, key), std::back_inserter(values));
    // A comma at the end adds no value, so "1,2,3,4," still counts as four.
    if (values.size() != 4) {
        return engine::Rect::zero();
    }
    return {values[0], values[1], values[2], values[3]};
}

engine::Color4B getColor(const nlohmann::json& element, const std::string& key) {
    return toColor4B(getString(element, key));
}

void parseSize(const std::string& text, engine::Size* out) {
    if (out != nullptr) {
        parsePair(text, *out, &engine::Size::width, &engine::Size::height);
    }
}

void parseVec2(const std::string& text, engine::Vec2* out) {
    if (out != nullptr) {
        parsePair(text, *out, &engine::Vec2::x, &engine::Vec2::y);
    }
}

engine::Color4B toColor4B(const std::string& text) {
    // The length test comes first, so the empty text never reaches text[0].
    if (text.size() < 4 || text[0] != '#') {
        return engine::Color4B::white();
    }
    switch (text.size()) {
    case 9:
        // Alpha is written first but passed last: "#80FF0000" gives red 255, green 0, blue 0,
        // alpha 128.
        return {channel(text[3], text[4]), channel(text[5], text[6]), channel(text[7], text[8]),
                channel(text[1], text[2])};
    case 7:
        return {channel(text[1], text[2]), channel(text[3], text[4]), channel(text[5], text[6]), 255};
    case 4:
        return {shortChannel(text[1]), shortChannel(text[2]), shortChannel(text[3]), 255};
    default:
        return engine::Color4B::white();
    }
}

} // namespace tessera
