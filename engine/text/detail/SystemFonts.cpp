/*
 * Turns a family name into an ordered list of font files by asking fontconfig, and keeps the
 * answer in a static map for the rest of the run. A weight suffix is cut from the name first, then
 * the remaining family is matched and sorted, and unusable or repeated results are dropped. Font
 * files are not loaded here: the caller gets paths, face indices and a coverage test.
 */
#include "engine/text/detail/SystemFonts.h"

#include "engine/base/Log.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <set>

namespace engine::detail {
namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

} // namespace

const std::vector<FaceSource>& resolveSystemFamily(const std::string& name) {
    static std::map<std::string, std::vector<FaceSource>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) {
        return it->second;
    }
    // The entry is made before the lookup, so a failure is cached as an empty list and not tried
    // again. References into a std::map survive later insertions, so the returned one stays valid.
    std::vector<FaceSource>& faces = cache[name];
    if (FcInit() == FcFalse) {
        logAt(LogLevel::Error, "text: fontconfig did not initialise; system fonts are unavailable");
        return faces;
    }
    std::string family = name;
    int weight = FC_WEIGHT_REGULAR;
    // Only the first matching suffix is cut: "Body-bold" becomes family "Body" in the bold weight,
    // and a bare "-light" leaves an empty family, which becomes sans-serif below.
    for (const auto& [suffix, w] : {std::pair<std::string, int>{"-medium", FC_WEIGHT_BOLD}, {"-bold", FC_WEIGHT_BOLD},
                                    {"-light", FC_WEIGHT_LIGHT}}) {
        if (endsWith(family, suffix)) {
            family.resize(family.size() - suffix.size());
            weight = w;
            break;
        }
    }
    if (family.empty()) {
        family = "sans-serif";
    }
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The FcTrue asks for trimming: fonts that add no characters to those before them are left
    // out.
    FcFontSet* set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    std::set<std::pair<std::string, int>> seen;
    if (set != nullptr) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            int index = 0;
            FcBool scalable = FcFalse;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) {
                continue;
            }
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            if (FcPatternGetBool(set->fonts[i], FC_SCALABLE, 0, &scalable) == FcResultMatch && !scalable) {
                continue;
            }
            std::string path(reinterpret_cast<const char*>(file));
            // One file can hold several faces, so only the same path with the same index counts as
            // a repeat.
            if (seen.emplace(path, index).second) {
                FaceSource source{path, index, {}};
                FcCharSet* charset = nullptr;
                // The charset belongs to the set destroyed below, hence the copy. Without a
                // charset, covers stays empty, which means unknown.
                if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch) {
                    // Kept for the run, like the resolved list itself.
                    FcCharSet* copy = FcCharSetCopy(charset);
                    source.covers = [copy](char32_t c) { return FcCharSetHasChar(copy, c) == FcTrue; };
                }
                faces.push_back(std::move(source));
            }
        }
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
    if (faces.empty()) {
        logAt(LogLevel::Error, "text: no installed font for the system family \"%s\"", name.c_str());
    }
    return faces;
}

} // namespace engine::detail
