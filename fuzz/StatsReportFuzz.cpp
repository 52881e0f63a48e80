// Random bytes as the reporter's two cache files ("statsRep.dat", "stats.dat") through its load path, and as
// the Java side's parameter text of an event.
#include "engine/base/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"

#include "analytics/MTStats.h"
#include "analytics/MTStatsImpl.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Every input rewrites three files: TMPDIR=/dev/shm keeps the disk's syncs out of the run.
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp != nullptr ? tmp : "/tmp") + "/stats-fuzz-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        std::abort();
    }
    engine::FileUtils::shared().setWritablePath(folder + "/");
    engine::setLogLevel(engine::LogLevel::Error);
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)tessera::MTStatsImpl::decodeBatch(data, size);
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)tessera::MTStatsImpl::parseParams(text);

    const std::string folder = engine::FileUtils::shared().getWritablePath();
    (void)engine::writeFileAtomically(folder + "statsRep.dat", data, size);
    (void)engine::writeFileAtomically(folder + "stats.dat", data, size);
    tessera::MTStatsImpl* impl = tessera::MTStatsImpl::shared();
    impl->performInOffThread([impl] { impl->loadCached(); });
    // Appended to whatever the files held; without a session token nothing is sent.
    tessera::MTStats::onEvent("Game_fuzz", text);
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    return 0;
}
