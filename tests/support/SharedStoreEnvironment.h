#pragma once

#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// The game's stores are process-wide and open their files once ("game.db" stays open), so a binary that uses
// them shares one fresh writable folder; fixtures empty it between tests. Resources come from the source tree.
class SharedStoreEnvironment : public ::testing::Environment {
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

} // namespace testsupport
