#include "engine/base/MainThread.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    engine::mainthread::markMainThread();
    ::testing::InitGoogleTest(&argc, argv);
    // No test writes into the user's own folder, whatever it forgets to set up.
    engine::testing::TempDir writable;
    return RUN_ALL_TESTS();
}
