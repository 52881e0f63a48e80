/*
 * Times the SAX parser on a generated document. The text, the parser and the delegator are made
 * once, and each iteration parses the same buffer again, so building the document is not timed.
 */
#include "engine/io/SaxParser.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class Counter : public engine::SaxDelegator {
public:
    // Grows over all iterations and is never reported; it just gives the callbacks some work.
    size_t n = 0;
    // Attributes come as a null-terminated array, so a null first entry means there are none.
    void startElement(const char*, const char** atts) override { n += atts[0] != nullptr ? 1 : 0; }
    void endElement(const char*) override { ++n; }
    void textHandler(const char*, size_t length) override { n += length; }
};

// A layout-sized document: 300 elements with a few attributes each.
std::string makeDocument() {
    std::string xml = "<Layout id=\"root\" size=\"100%,100%\">\n";
    // 299 sprites and the root make the 300 elements that the item rate below counts.
    for (int i = 0; i < 299; ++i) {
        xml += "  <Sprite id=\"s" + std::to_string(i) +
               "\" src=\"bg_${theme}.png\" pos=\"50%,10\" anchor=\"0.5,0.5\" z=\"2\" color=\"#ffaabbcc\"/>\n";
    }
    return xml + "</Layout>\n";
}

void BM_Parse300Elements(benchmark::State& state) {
    std::string xml = makeDocument();
    Counter counter;
    engine::SaxParser parser;
    parser.setDelegator(&counter);
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.parse(xml.data(), xml.size()));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 300);
}
BENCHMARK(BM_Parse300Elements)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
