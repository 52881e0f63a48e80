/*
 * Reads text-format bitmap font descriptions into configurations and keeps the parsed results by
 * full path. load resolves the name, looks in its cache and on a miss hands the file's text to
 * parse, which goes line by line, picks a branch by the first word and reads the rest through
 * fields, number and whole. Metrics that are missing or unreadable become 0, while ids and page
 * numbers are range-checked before they serve as keys or indexes.
 */
#include "engine/text/BMFontConfiguration.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string_view>

namespace engine {
namespace {

// The key=value pairs of one line; values may be quoted.
std::map<std::string_view, std::string_view> fields(std::string_view line) {
    // Keys and values are views into the line, so the map must not outlive the parsed text. A
    // repeated key keeps its last value.
    std::map<std::string_view, std::string_view> out;
    // Starting at the first blank skips the tag: "char id=65 x=10" yields id and x.
    size_t i = line.find_first_of(" \t");
    while (i != std::string_view::npos && i < line.size()) {
        i = line.find_first_not_of(" \t\r", i);
        if (i == std::string_view::npos) {
            break;
        }
        size_t eq = line.find('=', i);
        if (eq == std::string_view::npos) {
            break;
        }
        std::string_view key = line.substr(i, eq - i);
        size_t start = eq + 1;
        size_t stop = 0;
        if (start < line.size() && line[start] == '"') {
            ++start;
            stop = line.find('"', start);
            if (stop == std::string_view::npos) {
                stop = line.size();
            }
            out[key] = line.substr(start, stop - start);
            // Steps over the closing quote; after an unclosed one this lies past the end and the
            // loop condition stops.
            i = stop + 1;
        } else {
            stop = line.find_first_of(" \t\r", start);
            if (stop == std::string_view::npos) {
                stop = line.size();
            }
            out[key] = line.substr(start, stop - start);
            i = stop;
        }
    }
    return out;
}

float number(const std::map<std::string_view, std::string_view>& f, std::string_view key) {
    auto it = f.find(key);
    if (it == f.end()) {
        return 0;
    }
    float value = 0;
    // from_chars leaves value untouched when nothing parses, so unreadable text gives 0 just like
    // a missing key. It ignores the locale and stops at the first character that doesn't fit: 12px
    // gives 12.
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), value);
    return value;
}

/// The field as a whole number within [low, high]; nullopt when it is out of range or not finite, so that
/// a damaged file cannot make the conversion undefined.
std::optional<int64_t> whole(const std::map<std::string_view, std::string_view>& f, std::string_view key, double low,
                             double high) {
    // A float is exact for whole numbers up to 16777216, well above the last code point. A missing
    // field reads as 0, so a char line without page goes to page 0.
    const double value = number(f, key);
    // from_chars accepts inf and nan, and a NaN would pass both range comparisons, hence the
    // separate test.
    if (!std::isfinite(value) || value < low || value > high) {
        return std::nullopt;
    }
    return static_cast<int64_t>(value);
}

constexpr double kLastCodePoint = 0x10FFFF;

} // namespace

std::unique_ptr<BMFontConfiguration> BMFontConfiguration::parse(const std::string& text, const std::string& fullPath) {
    auto config = std::make_unique<BMFontConfiguration>();
    // "fonts/a.fnt" gives "fonts/"; with no slash, npos + 1 wraps to 0 and the folder is empty.
    const std::string folder = fullPath.substr(0, fullPath.find_last_of('/') + 1);
    bool common = false;
    std::string_view all(text);
    for (size_t pos = 0; pos < all.size();) {
        size_t end = all.find('\n', pos);
        if (end == std::string_view::npos) {
            end = all.size();
        }
        std::string_view line = all.substr(pos, end - pos);
        pos = end + 1;
        // The whole first word is compared, so a "chars" or "kernings" count line matches no
        // branch and is ignored.
        std::string_view tag = line.substr(0, line.find_first_of(" \t\r"));
        if (tag == "info") {
            config->fontSize = std::abs(number(fields(line), "size"));
        } else if (tag == "common") {
            auto f = fields(line);
            config->lineHeight = number(f, "lineHeight");
            config->base = number(f, "base");
            common = true;
        } else if (tag == "page") {
            auto f = fields(line);
            // The limit of 255 bounds the resize below. A bad page id rejects the whole font,
            // whereas a bad char or kerning line is only skipped.
            const std::optional<int64_t> id = whole(f, "id", 0, 255);
            if (!id) {
                logAt(LogLevel::Error, "BMFont %s: page id %g is out of range", fullPath.c_str(),
                      static_cast<double>(number(f, "id")));
                return nullptr;
            }
            // Pages may come in any order: id 2 first makes three entries, with 0 and 1 empty
            // until their own lines are read.
            if (config->pages.size() <= static_cast<size_t>(*id)) {
                config->pages.resize(static_cast<size_t>(*id) + 1);
            }
            config->pages[static_cast<size_t>(*id)] = folder + std::string(f["file"]);
        } else if (tag == "char") {
            auto f = fields(line);
            Char c;
            c.rect = {number(f, "x"), number(f, "y"), number(f, "width"), number(f, "height")};
            c.xOffset = number(f, "xoffset");
            c.yOffset = number(f, "yoffset");
            c.xAdvance = number(f, "xadvance");
            const std::optional<int64_t> id = whole(f, "id", 0, kLastCodePoint);
            const std::optional<int64_t> page = whole(f, "page", 0, std::numeric_limits<int>::max());
            if (!id || !page) {
                logAt(LogLevel::Warning, "BMFont %s: skipping a char with an id or page out of range",
                      fullPath.c_str());
                continue;
            }
            c.page = static_cast<int>(*page);
            config->chars[static_cast<char32_t>(*id)] = c;
        } else if (tag == "kerning") {
            auto f = fields(line);
            const std::optional<int64_t> first = whole(f, "first", 0, kLastCodePoint);
            const std::optional<int64_t> second = whole(f, "second", 0, kLastCodePoint);
            if (first && second) {
                // The first character takes the upper 32 bits, so A then V (65, 86) is stored
                // under 65 * 2^32 + 86, apart from V then A. getKerning must build its key the
                // same way.
                config->kerning[static_cast<uint64_t>(*first) << 32 | static_cast<uint64_t>(*second)] =
                    number(f, "amount");
            }
        }
    }
    if (!common || config->chars.empty()) {
        logAt(LogLevel::Error, "BMFont %s: no %s line; not a bitmap font in the text format", fullPath.c_str(),
              common ? "char" : "common");
        return nullptr;
    }
    return config;
}

const BMFontConfiguration* BMFontConfiguration::load(const std::string& fntFile) {
    // Entries are never removed, so returned pointers stay valid for the run. A failed parse is
    // not stored and is tried again on the next call. The map has no lock, so calls must not
    // overlap.
    static std::map<std::string, std::unique_ptr<BMFontConfiguration>> cache;
    const std::string fullPath = FileUtils::shared().fullPathForFilename(fntFile);
    if (fullPath.empty()) {
        logAt(LogLevel::Error, "BMFont %s: file not found", fntFile.c_str());
        return nullptr;
    }
    auto it = cache.find(fullPath);
    if (it != cache.end()) {
        return it->second.get();
    }
    auto config = parse(FileUtils::shared().getStringFromFile(fullPath), fullPath);
    if (!config) {
        return nullptr;
    }
    return cache.emplace(fullPath, std::move(config)).first->second.get();
}

float BMFontConfiguration::getKerning(char32_t first, char32_t second) const {
    auto it = kerning.find(static_cast<uint64_t>(first) << 32 | static_cast<uint64_t>(second));
    return it == kerning.end() ? 0.0f : it->second;
}

} // namespace engine
