/*
 * Downloads files from a loopback HTTP server and checks both what the callbacks report and what
 * is left in a temporary folder. The fixture's two callbacks record the end of a task in shared
 * vectors, and a test pumps the main thread through waitFor before it reads them. The last test
 * uses a downloader of its own, because it has to destroy it in mid-transfer.
 */
#include "engine/net/Downloader.h"

#include "engine/io/FileUtils.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/MainThreadWait.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

namespace {

using engine::Downloader;
using engine::DownloadTask;
using engine::testing::LoopbackReply;
using engine::testing::LoopbackServer;

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        downloader.onFileTaskSuccess = [this](const DownloadTask& t) { succeeded.push_back(t.requestURL); };
        downloader.onTaskError = [this](const DownloadTask& t, int code, int internal, const std::string& text) {
            failed.push_back(t.requestURL);
            lastCode = code;
            lastInternal = internal;
            lastText = text;
        };
    }
    // n is the total of ended tasks since the test began, not of new ones, so a second download
    // waits for 2. Failures count too, so a true result does not mean success.
    bool waitFor(size_t n) {
        return engine::testing::runMainThreadUntil([&] { return succeeded.size() + failed.size() >= n; });
    }
    // Everything in the folder except "." and "..".
    size_t entries(const std::string& dirPath) { return engine::FileUtils::shared().listFiles(dirPath).size() - 2; }

    // Members are destroyed in reverse order, so the downloader goes before the server it talks to
    // and the folder it writes to.
    engine::testing::TempDir dir;
    LoopbackServer server;
    Downloader downloader;
    std::vector<std::string> succeeded;
    std::vector<std::string> failed;
    int lastCode = 0;
    int lastInternal = 0;
    std::string lastText;
};

TEST_F(DownloaderTest, FileAppearsOnlyWhenComplete) {
    // The pattern runs through all 256 byte values, zero included: index 37 gives 259, stored as
    // 3. Text handling that stops at a zero byte would show up.
    std::string payload(100000, '\0');
    for (size_t i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<char>(i * 7);
    }
    server.setReply("/pkg.zip", LoopbackReply::make(200, payload));
    std::string target = dir.file("events/cache/1.zip");
    auto task = downloader.createDownloadFileTask(server.url("/pkg.zip"), target, "id-1");
    EXPECT_EQ(task->identifier, "id-1");
    ASSERT_TRUE(waitFor(1));
    ASSERT_EQ(succeeded.size(), 1u);
    EXPECT_EQ(engine::FileUtils::shared().getDataFromFile(target).toString(), payload);
    EXPECT_EQ(entries(dir.file("events/cache")), 1u) << "no temporary left behind";
}

TEST_F(DownloaderTest, FailuresLeaveNothingUnderTheName) {
    server.setReply("/gone", LoopbackReply::make(404, "not here"));
    engine::testing::LogCapture quiet;
    std::string target = dir.file("d/out");
    // entries subtracts two from the listing's size, so it needs a real folder that lists "." and
    // "..".
    ASSERT_TRUE(engine::FileUtils::shared().createDirectory(dir.file("d")));
    downloader.createDownloadFileTask(server.url("/gone"), target);
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(lastCode, Downloader::kErrorHttp);
    EXPECT_EQ(lastInternal, 404);
    EXPECT_EQ(entries(dir.file("d")), 0u);

    downloader.createDownloadFileTask("http://127.0.0.1:1/x", target);
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(lastCode, Downloader::kErrorNetwork);
    EXPECT_FALSE(lastText.empty());
    EXPECT_EQ(entries(dir.file("d")), 0u);
}

TEST_F(DownloaderTest, FailedDownloadKeepsAnOlderFile) {
    std::string target = dir.file("img");
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile("old", target));
    server.setReply("/img", LoopbackReply::make(500, ""));
    engine::testing::LogCapture quiet;
    downloader.createDownloadFileTask(server.url("/img"), target);
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(engine::FileUtils::shared().getStringFromFile(target), "old");
}

TEST_F(DownloaderTest, DestroyedDownloaderNotifiesNobody) {
    server.setReply("/hang", LoopbackReply::hanging());
    bool called = false;
    {
        Downloader shortLived;
        shortLived.onTaskError = [&](const DownloadTask&, int, int, const std::string&) { called = true; };
        shortLived.onFileTaskSuccess = [&](const DownloadTask&) { called = true; };
        shortLived.createDownloadFileTask(server.url("/hang"), dir.file("never"));
        // Wait until the request has arrived, so that the downloader is destroyed during a
        // transfer and not before it starts.
        ASSERT_TRUE(server.waitForRequests(1));
    }
    server.releaseHangs();
    // The condition is never true, so this pumps for the full 0.05 and gives a stray callback time
    // to run.
    engine::testing::runMainThreadUntil([] { return false; }, 0.05);
    EXPECT_FALSE(called);
    EXPECT_EQ(entries(dir.path()), 0u);
}

} // namespace
