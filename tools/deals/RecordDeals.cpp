// Records the seeded deals of the classic generator: one hexadecimal hash per block of sets, to
// tests/classic/fixtures/seeded_deals.txt. Run it (target record_deals) only when a change of the deals is
// intended; the test then compares every later build with this recording.
#include "tools/deals/SeededDeals.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/testing/TempDir.h"

#include "classic/ShapeConfig.h"

#include <cinttypes>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    engine::mainthread::markMainThread();
    engine::setLogLevel(engine::LogLevel::Error);
    engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/"});
    engine::testing::TempDir writable(true);
    ShapeConfig::shared();
    const std::vector<uint64_t> blocks = deals::dealBlockHashes();
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "# seed %u, %d sets, one hash per %d sets\n", deals::kSeed, deals::kSets, deals::kSetsPerBlock);
    for (uint64_t block : blocks) {
        std::fprintf(out, "%016" PRIx64 "\n", block);
    }
    std::fclose(out);
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    return 0;
}
