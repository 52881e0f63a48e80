#include "engine/io/FileUtils.h"
#include "engine/testing/TempDir.h"

#include "framework/util/Md5.h"
#include "services/net/FileCache.h"
#include "services/net/UrlImageLoader.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

// The pass that runs on the main thread after every download, over a folder within its quota (the usual case:
// it lists and examines every entry, then stops).
void checkQuota(benchmark::State& state) {
    engine::testing::TempDir dir;
    tessera::FileCache cache("imgCache", 20L * 1024 * 1024);
    const std::string body(2048, 'x');
    for (int64_t i = 0; i < state.range(0); ++i) {
        std::ofstream(cache.getFullName(tessera::computeMD5Hex(std::to_string(i))), std::ios::binary) << body;
    }
    for (auto _ : state) {
        cache.checkQuota();
    }
    state.counters["files"] = static_cast<double>(state.range(0));
}
BENCHMARK(checkQuota)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A picture that is already cached: the MD5 of a typical URL and one existence check, answered at once.
void loadUrlCacheHit(benchmark::State& state) {
    engine::testing::TempDir dir;
    const std::string url = "https://avatars.tessera-game.example/u/8f14e45fceea167a5a36dedd4bea2543/photo_256.png";
    tessera::FileCache* cache = tessera::FileCache::getImages();
    engine::FileUtils::shared().createDirectory(cache->getFolder());
    std::ofstream(cache->getFullName(tessera::computeMD5Hex(url)), std::ios::binary) << "cached";
    tessera::UrlImageLoader* loader = tessera::UrlImageLoader::getInstance();
    int answered = 0;
    for (auto _ : state) {
        loader->loadUrl(url, [&](bool ok, const std::string&) { answered += ok ? 1 : 0; });
    }
    benchmark::DoNotOptimize(answered);
    if (answered != static_cast<int>(state.iterations())) {
        state.SkipWithError("the cached file was not found");
    }
}
BENCHMARK(loadUrlCacheHit)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
