// The form's e-mail check on 100-byte addresses crafted to make the pattern backtrack most: the length cap
// bounds what one tap on submit costs.
#include "services/feedback/detail/FeedbackReplies.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string repeat(const std::string& piece, size_t bytes) {
    std::string text;
    while (text.size() + piece.size() <= bytes) {
        text += piece;
    }
    return text;
}

/// Each 100 bytes long and refused at its very end.
std::string crafted(int kind) {
    switch (kind) {
    case 0: // one long domain label that never ends in a dot-separated one
        return "a@" + repeat("a", 97) + "!";
    case 1: // hyphens the inner repetition can split in many ways
        return "a@" + repeat("a-", 96) + "-!";
    case 2: // dotted labels, the last one broken
        return "a@" + repeat("a.", 96) + "-!";
    case 3: // a dotted local part without an at sign
        return repeat("a.", 98) + "a!";
    default: // a valid address, for comparison
        return repeat("a", 88) + "@example.com";
    }
}

void BM_FeedbackEmailCheck(benchmark::State& state) {
    const std::string email = crafted(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tessera::detail::isValidFeedbackEmail(email));
    }
    state.SetLabel(std::to_string(email.size()) + " bytes");
}
BENCHMARK(BM_FeedbackEmailCheck)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

/// One byte over the cap: refused before the pattern runs.
void BM_FeedbackEmailOverCap(benchmark::State& state) {
    const std::string email = "a@" + repeat("a-", 98) + "-!";
    for (auto _ : state) {
        benchmark::DoNotOptimize(tessera::detail::isValidFeedbackEmail(email));
    }
}
BENCHMARK(BM_FeedbackEmailOverCap);

} // namespace

BENCHMARK_MAIN();
