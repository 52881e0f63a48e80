#include "engine/base/Log.h"

#include "engine/testing/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// A capture ending on the main thread while a worker logs (an HTTP line, a save) must not be written to
// after it has gone: its lines live in the capture.
TEST(LogTest, ACaptureThatEndsIsNeverWrittenToByAnotherThread) {
    engine::testing::LogCapture outer; // what the inner captures hand back to
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread worker([&] {
        while (!stop.load()) {
            engine::logAt(engine::LogLevel::Debug, "worker line %d", written.fetch_add(1));
        }
    });
    while (written.load() == 0) {
        std::this_thread::yield();
    }
    for (int i = 0; i < 2000; ++i) {
        engine::testing::LogCapture capture;
        (void)capture.count("worker");
    }
    engine::testing::LogCapture last;
    const int before = written.load();
    while (written.load() < before + 10) {
        std::this_thread::yield();
    }
    stop = true;
    worker.join();
    EXPECT_TRUE(last.contains("worker line"));
}

TEST(LogTest, ASinkMayLogItself) {
    engine::testing::LogCapture capture;
    std::vector<std::string> seen;
    const engine::LogSink previous = engine::setLogSink([&seen](engine::LogLevel, const std::string& line) {
        seen.push_back(line);
        if (line == "outer") {
            engine::log("inner");
        }
    });
    engine::log("outer");
    engine::setLogSink(previous);
    EXPECT_EQ(seen, (std::vector<std::string>{"outer", "inner"}));
}

} // namespace
