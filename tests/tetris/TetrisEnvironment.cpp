#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The stores of this binary are process-wide and open their files once ("game.db" stays open), so the whole
// binary shares one fresh writable folder; fixtures empty it between tests. Resources come from the source tree.
class TetrisEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/"});
        m_dir = std::make_unique<engine::testing::TempDir>();
    }
    void TearDown() override {
        // Saves still queued would land in a folder that is gone.
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
        m_dir.reset();
    }

private:
    std::unique_ptr<engine::testing::TempDir> m_dir;
};

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TetrisEnvironment());

} // namespace
