#include "support/SharedStoreEnvironment.h"

#include "engine/io/FileUtils.h"

namespace {

// The dialogs' labels need the TrueType fonts, which the build puts beside the packaged resources.
class TetrisEnvironment : public testsupport::SharedStoreEnvironment {
public:
    void SetUp() override {
        testsupport::SharedStoreEnvironment::SetUp();
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/", TESSERA_BUILD_RESOURCE_DIR "/"});
    }
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TetrisEnvironment());
} // namespace
