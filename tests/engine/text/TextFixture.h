#pragma once

#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::testing {

/// Puts the build's resource root (where the packaged fonts are copied) on the search paths.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = FileUtils::shared().getSearchPaths();
        FileUtils::shared().addSearchPath(TESSERA_BUILD_RESOURCE_DIR "/");
    }
    void TearDown() override { FileUtils::shared().setSearchPaths(m_saved); }

private:
    std::vector<std::string> m_saved;
};

} // namespace engine::testing
