/*
 * Times the conversion of a generated XML layout to JSON, with and without placeholders in its
 * attributes, and then the placeholder substitution on its own with two interchangeable finders.
 * The conversion and the substitution draw on the same attribute values and the same parameter
 * set, so the substitution figures can be read as a share of the conversion with placeholders.
 * Inputs are built before the timed loops.
 */
#include "framework/layout/XmlToJson.h"
#include "framework/layout/detail/ParamReplace.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;

// A skin-like parameter set: the strings a screen's layout refers to.
json makeParams() {
    json params = json::object();
    // No generated attribute refers to these 24 entries; they only give the parameter set a
    // realistic size.
    for (int i = 0; i < 24; ++i) {
        params["attr" + std::to_string(i)] = "value_" + std::to_string(i);
    }
    params["theme"] = "dark";
    params["textColor"] = "#ff202020";
    // The value holds a placeholder itself, so "${btn}.png" needs a second substitution: first
    // "common/btn_${theme}.png", then "common/btn_dark.png".
    params["btn"] = "common/btn_${theme}";
    params["count"] = 3;
    return params;
}

// 300 elements with 6 attributes each; with placeholders, three of the six carry one (one of them nested)
// and one is a whole-value reference.
std::vector<std::string> attributeValues(int i, bool placeholders) {
    const std::string n = std::to_string(i);
    if (!placeholders) {
        return {"e" + n, "common/btn_dark.png", "50%,10", "0.5,0.5", "#ff202020", "2"};
    }
    return {"e" + n, "${btn}.png", "50%,10", "$count", "${textColor}", "bg_${theme}_" + n};
}

std::string makeLayout(bool placeholders) {
    // Paired by index with the strings from attributeValues, so both lists must keep the same
    // length and order.
    static const char* kNames[] = {"id", "src", "pos", "anchor", "color", "z"};
    // With close false the tag stays open and the caller has to append the matching end tag.
    // Values go in unescaped, so they must not contain quotes or markup characters.
    auto element = [&](const char* type, int i, bool close) {
        std::string xml = std::string("<") + type;
        const std::vector<std::string> values = attributeValues(i, placeholders);
        for (size_t a = 0; a < values.size(); ++a) {
            xml += std::string(" ") + kNames[a] + "=\"" + values[a] + "\"";
        }
        return xml + (close ? "/>\n" : ">\n");
    };
    // A root, 29 rows and 270 leaves: 300 elements.
    std::string xml = element("Layout", 0, false);
    int i = 1;
    for (int row = 0; row < 29; ++row) {
        xml += element("Row", i++, false);
        // Rows 0 to 8 get 10 leaves and rows 9 to 28 get 9: 90 + 180 = 270. The item count in
        // BM_ConvertLayout relies on the total of 300.
        for (int leaf = 0; leaf < (row < 9 ? 10 : 9); ++leaf) {
            xml += element("Sprite", i++, true);
        }
        xml += "</Row>\n";
    }
    return xml + "</Layout>\n";
}

void BM_ConvertLayout(benchmark::State& state) {
    const bool placeholders = state.range(0) != 0;
    const std::string xml = makeLayout(placeholders);
    const json params = makeParams();
    for (auto _ : state) {
        json tree = tessera::xmlDataToJson(xml, params);
        benchmark::DoNotOptimize(tree);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 300);
    state.SetLabel(placeholders ? "with placeholders" : "no placeholders");
}
BENCHMARK(BM_ConvertLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The substitution work of one conversion with placeholders (1800 attribute values), by each finder.
void substituteAll(benchmark::State& state, tessera::detail::PlaceholderFinder find) {
    std::vector<std::string> values;
    for (int i = 0; i < 300; ++i) {
        for (std::string& v : attributeValues(i, true)) {
            values.push_back(std::move(v));
        }
    }
    const json params = makeParams();
    for (const std::string& v : values) {
        // Checked before timing starts, with the regex finder as the reference, so a fast finder
        // that gives different text is reported as an error and not as a speed.
        if (tessera::detail::expandPlaceholders(v, params, find) !=
            tessera::detail::expandPlaceholders(v, params, &tessera::detail::findPlaceholderRegex)) {
            state.SkipWithError("the finders disagree");
            return;
        }
    }
    for (auto _ : state) {
        for (const std::string& v : values) {
            std::string out = tessera::detail::expandPlaceholders(v, params, find);
            benchmark::DoNotOptimize(out);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
void BM_SubstituteScan(benchmark::State& state) {
    substituteAll(state, &tessera::detail::findPlaceholder);
}
void BM_SubstituteRegex(benchmark::State& state) {
    substituteAll(state, &tessera::detail::findPlaceholderRegex);
}
BENCHMARK(BM_SubstituteScan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubstituteRegex)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
