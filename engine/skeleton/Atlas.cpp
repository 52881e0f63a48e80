/*
 * Turns the text of an atlas into pages and regions, and loads the page images. The parser makes
 * one pass over the lines, keeping track of whether a name opens a page or a region and whether
 * the following properties belong to the newest page or the newest region. Texture coordinates are
 * derived last, from pixel rectangles and the page size, so a page without a stated size gets them
 * only once its texture has been loaded and measured. Errors travel back as a null result plus a
 * message that each level prefixes with its own context.
 */
#include "engine/skeleton/Atlas.h"

#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace engine::skeletal {

namespace {

// Gives a view into the caller's text, not a copy. Stripping "\r" lets files with Windows line
// ends parse the same way. Text made only of blanks gives an empty view.
std::string_view trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) {
        return {};
    }
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// The result has at least one element, even for empty input, so callers may read values[0] without
// a check. Empty fields are kept: "1,,2" gives "1", "" and "2".
std::vector<std::string_view> splitValues(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t comma = s.find(',', start);
        out.push_back(trim(s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
        if (comma == std::string_view::npos) {
            return out;
        }
        start = comma + 1;
    }
}

std::optional<int> toInt(std::string_view s) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Requiring the number to end at the end of the text rejects "12px" and "1.5", which
    // from_chars alone would accept as 12 and 1. Empty text and values that overflow int fail
    // through `ec`.
    if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return value;
}

// Reads exactly `count` integers; false when the line has fewer or one does not parse.
bool readInts(const std::vector<std::string_view>& values, size_t count, int* out) {
    // Extra values are ignored. On a later failure `out` may already be partly written, so callers
    // must not use it after false.
    if (values.size() < count) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        std::optional<int> v = toInt(values[i]);
        if (!v) {
            return false;
        }
        out[i] = *v;
    }
    return true;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

// Names are copied out of `text`, so the atlas does not depend on it afterwards. A failure drops
// the half-built atlas and returns null.
std::shared_ptr<Atlas> Atlas::parse(const std::string& text, const std::string& directory, std::string* error) {
    auto atlas = std::make_shared<Atlas>();
    auto fail = [&](size_t lineNumber, const std::string& why) -> std::shared_ptr<Atlas> {
        if (error != nullptr) {
            *error = "line " + std::to_string(lineNumber) + ": " + why;
        }
        return nullptr;
    };

    // A name after a blank line (or at the start) opens a page; any other name opens a region.
    bool expectPage = true;
    bool inRegion = false;
    // Set by "size" or "bounds", the two keys that carry a packed size; "xy" alone does not set
    // it.
    bool regionHasBounds = false;
    std::string_view all(text);
    size_t lineNumber = 0;
    size_t pos = 0;
    // Closes the region being read, if there is one. It has to run before another name or blank
    // line changes the state, and once more after the last line. The line number in its error is
    // that of the line that ended the region, not of the region's name.
    auto finishRegion = [&]() -> bool {
        if (!inRegion) {
            return true;
        }
        AtlasRegion& r = atlas->m_regions.back();
        if (!regionHasBounds) {
            return false;
        }
        // Both zero means no untrimmed size was given, so the picture counts as untrimmed.
        if (r.originalWidth == 0 && r.originalHeight == 0) {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        return true;
    };

    // The `<=` lets the empty rest after a final newline count as a line; `pos` goes to size + 1
    // after the last line, which ends the loop. Empty text therefore gives one blank line and then
    // fails with "no page".
    while (pos <= all.size()) {
        size_t nl = all.find('\n', pos);
        std::string_view line = all.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? all.size() + 1 : nl + 1;
        ++lineNumber;
        std::string_view t = trim(line);
        if (t.empty()) {
            if (!finishRegion()) {
                return fail(lineNumber, "region \"" + atlas->m_regions.back().name + "\" has no position and size");
            }
            inRegion = false;
            expectPage = true;
            continue;
        }
        // A colon is what tells a property line from a name line.
        size_t colon = t.find(':');
        if (colon == std::string_view::npos) {
            if (!finishRegion()) {
                return fail(lineNumber, "region \"" + atlas->m_regions.back().name + "\" has no position and size");
            }
            if (expectPage) {
                AtlasPage page;
                page.name = std::string(t);
                page.imagePath = directory + page.name;
                atlas->m_pages.push_back(std::move(page));
                expectPage = false;
                inRegion = false;
            } else {
                AtlasRegion region;
                region.name = std::string(t);
                // There is a page by now, because `expectPage` starts true and so the first name
                // in the text opens one.
                region.page = atlas->m_pages.size() - 1;
                atlas->m_regions.push_back(std::move(region));
                inRegion = true;
                regionHasBounds = false;
            }
            continue;
        }
        if (atlas->m_pages.empty()) {
            return fail(lineNumber, "a property before the first page name");
        }
        // `key` and `values` are views into `text`; only what is stored in the page or region is
        // converted or copied.
        std::string_view key = trim(t.substr(0, colon));
        std::vector<std::string_view> values = splitValues(t.substr(colon + 1));
        int n[4] = {0, 0, 0, 0};
        auto bad = [&]() { return fail(lineNumber, "bad value for \"" + std::string(key) + "\""); };

        if (!inRegion) {
            AtlasPage& page = atlas->m_pages.back();
            if (key == "size") {
                if (!readInts(values, 2, n) || n[0] < 0 || n[1] < 0) {
                    return bad();
                }
                page.width = n[0];
                page.height = n[1];
            } else if (key == "format") {
                page.format = std::string(values[0]);
            } else if (key == "filter") {
                // Only the first of the listed filters counts: "Nearest,Linear" turns linear
                // filtering off, "Linear,Nearest" leaves it on.
                page.linearFilter = !equalsIgnoreCase(values[0], "Nearest");
            } else if (key == "pma") {
                page.premultipliedAlpha = values[0] == "true";
            }
            // "repeat" and unknown page keys do not change how a skeleton draws.
            continue;
        }

        // The reference holds for this line only, since adding another region may move the
        // vector's storage.
        AtlasRegion& r = atlas->m_regions.back();
        if (key == "xy") {
            if (!readInts(values, 2, n)) {
                return bad();
            }
            r.x = n[0];
            r.y = n[1];
        } else if (key == "size") {
            if (!readInts(values, 2, n) || n[0] < 0 || n[1] < 0) {
                return bad();
            }
            r.width = n[0];
            r.height = n[1];
            regionHasBounds = true;
        } else if (key == "bounds") {
            if (!readInts(values, 4, n) || n[2] < 0 || n[3] < 0) {
                return bad();
            }
            r.x = n[0];
            r.y = n[1];
            r.width = n[2];
            r.height = n[3];
            regionHasBounds = true;
        } else if (key == "orig") {
            if (!readInts(values, 2, n)) {
                return bad();
            }
            r.originalWidth = n[0];
            r.originalHeight = n[1];
        } else if (key == "offset") {
            if (!readInts(values, 2, n)) {
                return bad();
            }
            r.offsetX = n[0];
            r.offsetY = n[1];
        } else if (key == "offsets") {
            // Combines "offset" and "orig" in one line, in that order.
            if (!readInts(values, 4, n)) {
                return bad();
            }
            r.offsetX = n[0];
            r.offsetY = n[1];
            r.originalWidth = n[2];
            r.originalHeight = n[3];
        } else if (key == "rotate") {
            // A single flag stores the turn, so 180 or 270 degrees cannot be represented and the
            // whole atlas is refused rather than drawn wrongly.
            if (values[0] == "true" || values[0] == "90") {
                r.rotated = true;
            } else if (values[0] == "false" || values[0] == "0") {
                r.rotated = false;
            } else {
                return fail(lineNumber, "region \"" + r.name + "\": only 0 or 90 degree turns are supported");
            }
        } else if (key == "index") {
            if (!readInts(values, 1, n)) {
                return bad();
            }
            r.index = n[0];
        }
        // "split", "pad" and unknown region keys are for nine-slice pictures, which skeletons do not use.
    }
    // Text that does not end in a newline leaves its last region open here.
    if (!finishRegion()) {
        return fail(lineNumber, "region \"" + atlas->m_regions.back().name + "\" has no position and size");
    }
    if (atlas->m_pages.empty()) {
        return fail(lineNumber, "no page");
    }
    // Done after the loop, when every rectangle is complete. Pages without a size are passed over
    // and wait for setPageSize.
    for (size_t i = 0; i < atlas->m_pages.size(); ++i) {
        atlas->updateUVs(i);
    }
    return atlas;
}

// Parses first and loads images second, so malformed text costs no texture loading. One page that
// fails makes the whole atlas fail.
std::shared_ptr<Atlas> Atlas::createFromFile(const std::string& atlasFile, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Atlas> {
        if (error != nullptr) {
            *error = "atlas \"" + atlasFile + "\": " + why;
        }
        return nullptr;
    };
    FileUtils& files = FileUtils::shared();
    if (!files.isFileExist(atlasFile)) {
        return fail("not found");
    }
    size_t slash = atlasFile.find_last_of('/');
    // The slash is kept because parse simply joins directory and image name: "art/hero.atlas"
    // gives "art/", and a file name without a folder gives "".
    std::string directory = slash == std::string::npos ? "" : atlasFile.substr(0, slash + 1);
    std::string why;
    std::shared_ptr<Atlas> atlas = parse(files.getStringFromFile(atlasFile), directory, &why);
    if (!atlas) {
        return fail(why);
    }
    for (size_t i = 0; i < atlas->m_pages.size(); ++i) {
        AtlasPage& page = atlas->m_pages[i];
        if (!files.isFileExist(page.imagePath)) {
            return fail("page image \"" + page.imagePath + "\" not found");
        }
        page.texture = TextureCache::shared().addImage(page.imagePath);
        if (!page.texture) {
            return fail("page image \"" + page.imagePath + "\" does not load");
        }
        // The filter is set on the texture object itself, which comes from the shared cache, so
        // the setting is not private to this atlas.
        if (!page.linearFilter) {
            page.texture->setAliasTexParameters();
        }
        // Either side missing replaces both with the texture's size in pixels, the unit the region
        // rectangles use.
        if (page.width <= 0 || page.height <= 0) {
            atlas->setPageSize(i, page.texture->getPixelsWide(), page.texture->getPixelsHigh());
        }
    }
    return atlas;
}

// A linear search with an exact, case-sensitive match. The pointer refers into the atlas's own
// vector and is valid while the atlas lives.
const AtlasRegion* Atlas::findRegion(const std::string& name) const {
    for (const AtlasRegion& r : m_regions) {
        if (r.name == name) {
            return &r;
        }
    }
    return nullptr;
}

// Replaces any size the page already had; an unknown page index is ignored. UVs are computed
// afresh from the pixel rectangles, so repeated calls do not accumulate error. Attachments copy
// UVs when they are constructed, so set the size before building them.
void Atlas::setPageSize(size_t page, int width, int height) {
    if (page >= m_pages.size()) {
        return;
    }
    m_pages[page].width = width;
    m_pages[page].height = height;
    updateUVs(page);
}

// `page` must be a valid index. With a size of zero or less the regions keep the UVs they had,
// which also avoids dividing by zero.
void Atlas::updateUVs(size_t page) {
    const AtlasPage& p = m_pages[page];
    if (p.width <= 0 || p.height <= 0) {
        return;
    }
    auto pw = static_cast<float>(p.width);
    auto ph = static_cast<float>(p.height);
    for (AtlasRegion& r : m_regions) {
        if (r.page != page) {
            continue;
        }
        // A turned picture swaps its sides on the page. For example, a 30 x 50 region turned at
        // (10, 20) covers 50 x 30 pixels; on a 100 x 200 page that gives u 0.1, v 0.1, u2 0.6 and
        // v2 0.25.
        int coveredW = r.rotated ? r.height : r.width;
        int coveredH = r.rotated ? r.width : r.height;
        r.u = static_cast<float>(r.x) / pw;
        r.v = static_cast<float>(r.y) / ph;
        r.u2 = static_cast<float>(r.x + coveredW) / pw;
        r.v2 = static_cast<float>(r.y + coveredH) / ph;
    }
}

} // namespace engine::skeletal
