/*
 * Starts the desktop runner as a child process and judges it from outside, by its exit status and
 * by the files it leaves behind. A helper turns a list of arguments into a spawned process and
 * waits for its end, so each command line gets a fresh process. One test walks a table of command
 * lines and statuses; the other lets the game run for five seconds, then reads the screenshot back
 * and samples its pixels.
 */
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

/// Runs the desktop runner with `args`; its exit status, -1 when it did not start or end normally.
int runRunner(std::vector<std::string> args) {
    // The argument array takes mutable pointers into `exe` and the by-value `args`, so neither may
    // be changed or resized once the pointers are collected.
    std::string exe = TESSERA_DESKTOP_RUNNER;
    std::vector<char*> argv = {exe.data()};
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Reports failure through its return value, not errno. The path is used as given, without a
    // search through PATH.
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit code is meaningful only after a normal end. A child killed by a signal gives -1,
    // which matches no status in the table below.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DesktopRunnerTest, ExitStatusPerCommandLine) {
    engine::testing::TempDir folder(false);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int status;
    };
    // The runs that succeed each get a data folder of their own, so none starts from another's
    // stores. "--frame" checks that a shortened "--frames" is refused.
    const Case kCases[] = {
        {"the game without a JVM", {"--headless", "--no-jvm", "--frames", "90", "--data-dir", folder.file("a")}, 0},
        {"the scenes tour",
         {"--headless", "--demo", "scenes-tour", "--frames", "120", "--data-dir", folder.file("c")},
         0},
        {"the classic demo", {"--headless", "--demo", "classic", "--frames", "30", "--data-dir", folder.file("b")}, 0},
        {"a data folder that cannot be made", {"--headless", "--data-dir", "/proc/no/such/folder"}, 1},
        {"an unknown option", {"--headless", "--frame", "3"}, 2},
        {"an unknown demo", {"--demo", "nope"}, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runRunner(c.args), c.status);
    }
}

TEST(DesktopRunnerTest, FiveSecondsHeadlessShowTheClassicGame) {
    engine::testing::TempDir folder(false);
    const std::string shot = folder.file("shot.png");
    const std::string data = folder.file("data");
    ASSERT_EQ(
        runRunner({"--headless", "--seconds", "5", "--size", "375x667", "--screenshot", shot, "--data-dir", data}), 0);
    // The stores were written into the chosen folder.
    EXPECT_TRUE(std::filesystem::exists(data + "/keyvalue.bin"));

    engine::RefPtr<engine::Image> image(new engine::Image());
    // The RefPtr holds its own reference; this gives up the one that came with `new`.
    image->release();
    ASSERT_TRUE(image->initWithImageFile(shot));
    ASSERT_EQ(image->getWidth(), 375);
    std::set<uint32_t> colours;
    // Every third pixel both ways is enough to tell a picture from a flat frame: at 375 x 667 that
    // is 125 x 223 samples.
    for (int y = 0; y < image->getHeight(); y += 3) {
        for (int x = 0; x < image->getWidth(); x += 3) {
            const engine::Image::Rgba p = image->getPixel(x, y);
            // Packs the colour into one number and leaves alpha out: (1, 2, 3) becomes 0x010203.
            colours.insert(static_cast<uint32_t>(p.r) << 16 | static_cast<uint32_t>(p.g) << 8 | p.b);
        }
    }
    EXPECT_GT(colours.size(), 100u) << "a flat frame";
    // The classic background is a warm brown at the screen's left edge; the splash there is navy.
    const engine::Image::Rgba edge = image->getPixel(3, image->getHeight() / 2);
    // The margin demands clearly more red than blue: (120, 80, 60) passes as 120 > 80, (20, 30,
    // 80) fails as 20 is below 100.
    EXPECT_GT(static_cast<int>(edge.r), static_cast<int>(edge.b) + 20)
        << "rgb " << int(edge.r) << "," << int(edge.g) << "," << int(edge.b);
}

} // namespace
