/*
 * Times Url on a few short links and on two generated texts of about 8000 bytes, one full of path
 * segments and one full of query pairs. The parse benchmarks share one loop that builds a Url and
 * reads its parts, while the last one parses explicitly and then asks for the string back.
 * Throughput counts URLs, not loop passes.
 */
#include "services/net/Url.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string>& deepLinks() {
    static const std::vector<std::string> links = {
        "stesseraplindor://b/abc123",
        "stesseraplindor://b/Zm9vYmFyLXJld2FyZC10b2tlbg",
        "https://play.example.com/store/apps/details?id=com.example.puzzle&hl=en",
        "app://notify/daily?task=3&reward=coins+50#open",
        "app://[2001:db8::1]:8080/p/./q/../r",
    };
    return links;
}

std::string longPath() {
    std::string text = "app://h";
    while (text.size() + 7 <= 8000) {
        text += "/seg%20";
    }
    text.resize(8000, 'a');
    return text;
}

// The 15 spare bytes cover the longest pair made here, 11 bytes as in "k100=v+%41&", plus the
// closing "end", so the text stays within 8000.
std::string longQuery() {
    std::string text = "app://h/?";
    for (int i = 0; text.size() + 15 <= 8000; ++i) {
        text += "k" + std::to_string(i) + "=v+%41&";
    }
    text += "end";
    return text;
}

// Construction plus the reads the intent handler makes: the first read parses.
void parseAndRead(benchmark::State& state, const std::vector<std::string>& texts) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            // A fresh Url per pass is needed, as a reused one would already be parsed.
            const Url url(text);
            benchmark::DoNotOptimize(url.scheme().size() + url.host().size() + url.path().size());
            bytes += text.size();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_ParseDeepLink(benchmark::State& state) {
    parseAndRead(state, deepLinks());
}
BENCHMARK(BM_ParseDeepLink);

void BM_ParseLongPath(benchmark::State& state) {
    parseAndRead(state, {longPath()});
}
BENCHMARK(BM_ParseLongPath);

void BM_ParseLongQuery(benchmark::State& state) {
    parseAndRead(state, {longQuery()});
}
BENCHMARK(BM_ParseLongQuery);

void BM_ParseAndRebuildDeepLink(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& text : deepLinks()) {
            Url url(text);
            url.parse_url();
            benchmark::DoNotOptimize(url.str().size());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(deepLinks().size()));
}
BENCHMARK(BM_ParseAndRebuildDeepLink);

} // namespace

BENCHMARK_MAIN();
