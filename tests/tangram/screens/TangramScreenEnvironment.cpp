#include "tests/support/SharedStoreEnvironment.h"

#include "engine/io/FileUtils.h"

#include <cstdlib>

namespace {

/// The second process of a relaunch works in the folder of the first (TESSERA_TANGRAM_RELAUNCH_DIR).
class TangramScreenEnvironment : public testsupport::SharedStoreEnvironment {
public:
    void SetUp() override {
        if (const char* dir = std::getenv("TESSERA_TANGRAM_RELAUNCH_DIR")) {
            engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/"});
            engine::FileUtils::shared().setWritablePath(dir);
            return;
        }
        testsupport::SharedStoreEnvironment::SetUp();
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TangramScreenEnvironment());
} // namespace
