#include "engine/base/MainThread.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    engine::mainthread::markMainThread();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
