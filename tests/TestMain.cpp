#include "engine/base/MainThread.h"
#include "engine/io/TaskPool.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    engine::mainthread::markMainThread();
    ::testing::InitGoogleTest(&argc, argv);
    // No test writes into the user's own folder, whatever it forgets to set up.
    engine::testing::TempDir writable;
    const int result = RUN_ALL_TESTS();
    // The IO queue may still be writing into the folder (the event report): it goes only after them.
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    return result;
}
