#pragma once

#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace testsupport {

/// Keeps a rendered frame as <name>.png in the folder TESSERA_RENDER_DIR names, for a developer to look at;
/// nothing when it is unset. A frame that cannot be written fails the test.
inline void keepFrame(const engine::Image* frame, const std::string& name) {
    const char* dir = std::getenv("TESSERA_RENDER_DIR");
    if (dir == nullptr || frame == nullptr) {
        return;
    }
    EXPECT_TRUE(frame->saveToFile(std::string(dir) + "/" + name + ".png")) << name;
}

} // namespace testsupport
