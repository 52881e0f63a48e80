/*
 * Drives UrlImageLoader and UrlSprite against a loopback server and a cache folder in a temporary
 * directory, and checks who is answered, in which order, and which files remain. Answers from
 * local files arrive inside loadUrl, while those of downloads arrive only when the test runs the
 * main-thread queue; the fixture's `heard` list collects both. Restart and time-out need a process
 * with a new loader, so two tests start this binary again on a UrlImageRelaunch test, which gets
 * its folder and URL from environment variables and skips itself without them.
 */
#include "services/net/UrlImageLoader.h"

#include "support/PngBytes.h"

#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/net/Downloader.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/MainThreadWait.h"
#include "engine/testing/TempDir.h"

#include "framework/util/Md5.h"
#include "services/net/FileCache.h"
#include "services/net/UrlSprite.h"
#include "tests/support/Relaunch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::testing::LoopbackReply;
using engine::testing::LoopbackServer;
using tessera::FileCache;
using tessera::UrlImageLoader;
using tessera::UrlSprite;

// One answer as a waiter heard it. `who` is the number the test gave that waiter, so the position
// in `heard` shows the order of the answers.
struct Heard {
    int who = 0;
    bool ok = false;
    std::string path;
};

class UrlImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/"});
        // The loader is one instance for the whole process, so the prefix, folder and mapping of
        // an earlier test would still apply. A mapping may also hold references to locals of the
        // test that set it.
        loader = UrlImageLoader::getInstance();
        loader->setBuiltinCache("", "");
        loader->setBuiltinCacheCallback(nullptr);
    }

    // The cache name is the MD5 of the URL exactly as it was passed in, with no extension. The
    // tests work it out themselves instead of asking the loader.
    static std::string cacheFile(const std::string& url) {
        return FileCache::getImages()->getFullName(tessera::computeMD5Hex(url));
    }
    /// Everything in the image cache folder but "." and "..": downloads in progress show as temporaries.
    static std::set<std::string> cacheEntries() {
        const std::string folder = FileCache::getImages()->getFolder();
        std::set<std::string> names;
        for (const std::string& path : engine::FileUtils::shared().listFiles(folder)) {
            // The folder string ends with its slash, so cutting off its length leaves the bare
            // name. The folder's own entries are listed with a slash at the end.
            const std::string name = path.substr(folder.size());
            if (name != "./" && name != "../") {
                names.insert(name);
            }
        }
        return names;
    }
    // Captures the fixture, so every answer has to arrive before the test ends.
    std::function<void(bool, const std::string&)> recorder(int who) {
        return [this, who](bool ok, const std::string& path) { heard.push_back({who, ok, path}); };
    }
    // Counts the answers since `heard` was last cleared and returns as soon as there are enough; a
    // surplus shows only if the size is checked afterwards.
    bool waitForAnswers(size_t count) {
        return engine::testing::runMainThreadUntil([&] { return heard.size() >= count; });
    }

    engine::testing::TempDir dir;
    LoopbackServer server;
    UrlImageLoader* loader = nullptr;
    std::vector<Heard> heard;
    const std::string png = testsupport::flatPngBytes(8, 8);
};

TEST_F(UrlImageLoaderTest, RequestsOfOneUrlShareOneDownload) {
    server.setReply("/a.png", LoopbackReply::make(200, png));
    const std::string url = server.url("/a.png");
    loader->loadUrl(url, recorder(1));
    loader->loadUrl(url, recorder(2));
    EXPECT_TRUE(heard.empty()) << "a download answers later";
    ASSERT_TRUE(waitForAnswers(2));

    // The second call joined the download that was already running, so the server saw one request
    // for two answers.
    EXPECT_EQ(server.requests().size(), 1u);
    ASSERT_EQ(heard.size(), 2u);
    for (size_t i = 0; i < heard.size(); ++i) {
        EXPECT_EQ(heard[i].who, static_cast<int>(i) + 1) << "in call order";
        EXPECT_TRUE(heard[i].ok);
        EXPECT_EQ(heard[i].path, cacheFile(url));
    }
    EXPECT_EQ(engine::FileUtils::shared().getDataFromFile(cacheFile(url)).toString(), png);
    // The entry under the final name is the only one, so no temporary stays behind after a
    // success.
    EXPECT_EQ(cacheEntries(), (std::set<std::string>{tessera::computeMD5Hex(url)}));

    loader->loadUrl(url, recorder(3));
    // The queue is not run between the call and this check, so the third answer can only have come
    // from inside loadUrl.
    ASSERT_EQ(heard.size(), 3u) << "now cached: answered before loadUrl returns";
    EXPECT_EQ(heard[2].path, cacheFile(url));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(UrlImageLoaderTest, LocalFilesAnswerBeforeLoadUrlReturns) {
    const std::string prefix = server.url("/common/");
    loader->setBuiltinCache(prefix, "res/avatar/");
    const std::string cached = server.url("/cached.png");
    // The picture is placed by hand under the name the loader will look for, and the folder must
    // exist before the write.
    ASSERT_TRUE(engine::FileUtils::shared().createDirectory(FileCache::getImages()->getFolder()));
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile(png, cacheFile(cached)));
    loader->setBuiltinCacheCallback([&](const std::string& url) {
        // An empty result means no mapping, and the lookup goes on: the packaged case below gets
        // through this callback and is then found by the prefix.
        return url == prefix + "mapped.png" ? std::string("res/avatar/img_portrait_5.png") : std::string();
    });

    struct Case {
        const char* name;
        std::string url;
        std::string path;
    };
    const Case kCases[] = {
        {"a cached file", cached, cacheFile(cached)},
        {"a packaged substitute", prefix + "img_portrait_3.png", "res/avatar/img_portrait_3.png"},
        {"the game's own mapping, asked first", prefix + "mapped.png", "res/avatar/img_portrait_5.png"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        loader->loadUrl(c.url, recorder(1));
        // Exactly one answer, with no run of the queue, shows that it was given during the call.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_TRUE(heard[0].ok);
        EXPECT_EQ(heard[0].path, c.path);
    }
    heard.clear();
    // An empty URL fails at once with an empty path and starts no download.
    loader->loadUrl("", recorder(1));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].ok);
    EXPECT_EQ(heard[0].path, "");
    EXPECT_TRUE(server.requests().empty());
}

// Under the prefix but not served from the folder: a packaged file that is missing, and a rest that climbs out
// of the folder to a file that exists (the account record). Both are downloaded like any URL.
TEST_F(UrlImageLoaderTest, UrlsThatNameNoPackagedFileAreDownloaded) {
    // With no search paths, relative names are looked up in the temporary directory, where this
    // test puts its own files.
    engine::FileUtils::shared().setSearchPaths({});
    // The folder has to exist, because the climbing path below passes through it before it goes up
    // again.
    ASSERT_TRUE(engine::FileUtils::shared().createDirectory(dir.file("res/avatar")));
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile("{}", dir.file("guid")));
    // Proves that the climb really reaches the file: from res/avatar two steps up is the temporary
    // directory, which holds guid. Without this, an empty result from getBuiltinFile could simply
    // mean that the file is missing.
    ASSERT_TRUE(engine::FileUtils::shared().isFileExist("res/avatar/../../guid"));
    const std::string prefix = server.url("/common/");
    loader->setBuiltinCache(prefix, "res/avatar/");
    server.setReply("/common/img_portrait_99.png", LoopbackReply::make(200, png));
    server.setReply("/guid", LoopbackReply::make(200, png)); // where the client's dot segments lead

    const std::string kRests[] = {"img_portrait_99.png", "../../guid"};
    for (const std::string& rest : kRests) {
        SCOPED_TRACE(rest);
        heard.clear();
        const std::string url = prefix + rest;
        EXPECT_EQ(loader->getBuiltinFile(url), "");
        loader->loadUrl(url, recorder(1));
        EXPECT_TRUE(heard.empty());
        ASSERT_TRUE(waitForAnswers(1));
        EXPECT_TRUE(heard[0].ok);
        // The cache name comes from the URL as written, dot segments included, although the
        // request itself goes to /guid.
        EXPECT_EQ(heard[0].path, cacheFile(url));
        EXPECT_EQ(engine::FileUtils::shared().getDataFromFile(cacheFile(url)).toString(), png);
    }
    EXPECT_EQ(server.requests().size(), 2u);
}

// A waiter that asks for the same URL again from its callback is not appended to the list being walked: it
// starts a download of its own and hears that one's answer.
TEST_F(UrlImageLoaderTest, ACallbackThatRetriesGetsItsOwnAnswer) {
    engine::testing::LogCapture quiet;
    server.setReply("/flaky.png", LoopbackReply::make(500, "busy"));
    const std::string url = server.url("/flaky.png");
    // The reply is changed before the retry, so the second download succeeds. Waiter 2 is added
    // below before the queue runs, so it belongs to the first download and hears its failure.
    loader->loadUrl(url, [&](bool ok, const std::string& path) {
        heard.push_back({1, ok, path});
        server.setReply("/flaky.png", LoopbackReply::make(200, png));
        loader->loadUrl(url, recorder(3));
    });
    loader->loadUrl(url, recorder(2));
    ASSERT_TRUE(waitForAnswers(3));

    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].who, 1);
    EXPECT_FALSE(heard[0].ok);
    EXPECT_EQ(heard[1].who, 2);
    EXPECT_FALSE(heard[1].ok);
    EXPECT_EQ(heard[2].who, 3);
    EXPECT_TRUE(heard[2].ok);
    EXPECT_EQ(heard[2].path, cacheFile(url));
    // One request for the download that failed and one for the retry.
    EXPECT_EQ(server.requests().size(), 2u);
}

// Every fault of the network reaches each waiter once, leaves nothing in the cache, and the next request
// starts a new download. Two plain waiters and a sprite wait on each URL. A hang is held while the waiters are
// checked, then cut off; the time-out has a test of its own (AHangingDownloadEndsByItsTimeOut).
TEST_F(UrlImageLoaderTest, FaultsOfTheNetworkReachEveryWaiterAndLeaveNoFile) {
    engine::testing::Harness harness;
    engine::testing::LogCapture quiet;
    // Started only to get a port that was free a moment ago; its URL is kept and the server is
    // closed.
    auto closed = std::make_unique<LoopbackServer>();
    const std::string refused = closed->url("/x.png");
    closed.reset(); // nothing listens on its port any more

    struct Case {
        const char* name;
        LoopbackReply reply;
        bool delivered; // the loader hands the file over; the sprite finds it is no image
        bool refused;
    };
    // The loader does not look into the file, so a 200 with HTML is a success for the plain
    // waiters while the sprite fails on it. The cache must be empty afterwards in this case too.
    const Case kCases[] = {
        {"404", LoopbackReply::make(404, "no such picture"), false, false},
        {"500", LoopbackReply::make(500, "server error"), false, false},
        {"200 that is no image", LoopbackReply::make(200, "<html>not a picture</html>"), true, false},
        {"truncated body", LoopbackReply::truncated(200, png, 20), false, false},
        {"dropped connection", LoopbackReply::dropped(), false, false},
        {"hang cut off", LoopbackReply::hanging(), false, false},
        {"connection refused", {}, false, true},
    };
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        // A path for each case gives it a reply and a cache name of its own, so no case can be
        // answered from the file of another.
        const std::string path = "/fault" + std::to_string(n++) + ".png";
        const std::string url = c.refused ? refused : server.url(path);
        server.setReply(path, c.reply);
        // All cases share one server and its list keeps growing, so requests are compared with
        // this count and not with a fixed number.
        const size_t requestsBefore = server.requests().size();

        engine::RefPtr<UrlSprite> sprite(UrlSprite::create({50, 50}, ""));
        loader->loadUrl(url, recorder(1));
        // The sprite joins between the two plain waiters, so one of them is answered before it and
        // one after it.
        sprite->setUrl(url);
        loader->loadUrl(url, recorder(2));
        if (c.reply.hang) {
            ASSERT_TRUE(server.waitForRequests(requestsBefore + 1));
            harness.runMainThreadQueue();
            EXPECT_TRUE(heard.empty()) << "every waiter waits while the reply hangs";
            EXPECT_EQ(sprite->getState(), UrlSprite::Loading);
            EXPECT_EQ(cacheEntries().count(tessera::computeMD5Hex(url)), 0u) << "nothing under the cache name yet";
            server.releaseHangs();
        }
        ASSERT_TRUE(waitForAnswers(2));
        // waitForAnswers counts only the plain waiters. This run lets the rest of the queue
        // finish, so a repeated answer would show in the size check.
        harness.runMainThreadQueue();

        ASSERT_EQ(heard.size(), 2u) << "each waiter once";
        for (const Heard& h : heard) {
            EXPECT_EQ(h.ok, c.delivered);
            EXPECT_EQ(h.path, c.delivered ? cacheFile(url) : "");
        }
        EXPECT_EQ(sprite->getState(), UrlSprite::Failed);
        EXPECT_EQ(sprite->getUrl(), "");
        EXPECT_TRUE(cacheEntries().empty()) << "no file under the cache name, no temporary";
        // The client may retry a dropped connection itself: one attempt or more, but one running task.
        const size_t requestsAfterFault = server.requests().size();
        // A refused connection goes to the closed port and never reaches this server, so its count
        // need not rise.
        EXPECT_TRUE(c.refused || requestsAfterFault > requestsBefore);

        // That port stays closed, so there is no recovery to test. A fresh answer to a new call is
        // enough to show that the failed download does not block the URL.
        if (c.refused) {
            heard.clear();
            loader->loadUrl(url, recorder(3));
            ASSERT_TRUE(waitForAnswers(1)) << "a new attempt, failing again";
            EXPECT_FALSE(heard[0].ok);
            continue;
        }
        server.setReply(path, LoopbackReply::make(200, png));
        // The same sprite is given the same URL again; its URL was emptied by the failure, so this
        // counts as a new load.
        sprite->setUrl(url);
        ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return sprite->getState() != UrlSprite::Loading; }));
        EXPECT_EQ(sprite->getState(), UrlSprite::Loaded);
        EXPECT_EQ(sprite->getLoadedImage(), cacheFile(url));
        EXPECT_EQ(server.requests().size(), requestsAfterFault + 1) << "the next load downloads again";
        EXPECT_EQ(cacheEntries(), (std::set<std::string>{tessera::computeMD5Hex(url)}));
        // The next case expects an empty cache folder after its fault, so the picture of this one
        // has to go.
        engine::FileUtils::shared().removeFile(cacheFile(url));
    }
    server.releaseHangs();
}

// Nothing is lost across a restart: a second process on the same folder shows the picture with no request.
const char* relaunchDir() {
    return std::getenv("TESSERA_IMAGE_RELAUNCH_DIR");
}

// Runs a single UrlImageRelaunch test in a new process, where 0 means that it passed. A skipped
// test ends with 0 as well, so the variable names must match those the children read.
int runChild(const std::string& test, const std::string& folder, const std::string& url) {
    return testsupport::runThisBinary("UrlImageRelaunch." + test,
                                      {{"TESSERA_IMAGE_RELAUNCH_DIR", folder}, {"TESSERA_IMAGE_RELAUNCH_URL", url}});
}

TEST_F(UrlImageLoaderTest, ARestartShowsTheCachedPictureWithNoRequest) {
    engine::testing::TempDir shared(false);
    // Wider than high on purpose of the scale check in SecondRun, which depends on this 20 by 10
    // size.
    server.setReply("/kept.png", LoopbackReply::make(200, testsupport::flatPngBytes(20, 10)));
    ASSERT_EQ(runChild("FirstRun", shared.path(), server.url("/kept.png")), 0);
    EXPECT_EQ(server.requests().size(), 1u);
    ASSERT_EQ(runChild("SecondRun", shared.path(), server.url("/kept.png")), 0);
    EXPECT_EQ(server.requests().size(), 1u);
}

// The loader reads its time-out once, when it is made: a process of its own lowers it before that.
TEST_F(UrlImageLoaderTest, AHangingDownloadEndsByItsTimeOut) {
    engine::testing::TempDir folder(false);
    server.setReply("/hang.png", LoopbackReply::hanging());
    EXPECT_EQ(runChild("TimeOut", folder.path(), server.url("/hang.png")), 0);
    // Comes after the child has ended, so releasing the reply cannot be what ended its download.
    server.releaseHangs();
}

TEST(UrlImageRelaunch, TimeOut) {
    if (relaunchDir() == nullptr) {
        GTEST_SKIP() << "runs as the process of UrlImageLoaderTest.AHangingDownloadEndsByItsTimeOut";
    }
    // Has to be set before the first getInstance() of this process; afterwards the loader would
    // keep the time-out it was made with.
    tessera::kImageDownloadTimeoutSeconds = 0.5;
    engine::FileUtils::shared().setWritablePath(relaunchDir());
    engine::testing::LogCapture quiet;
    std::vector<bool> answers;
    UrlImageLoader::getInstance()->loadUrl(std::getenv("TESSERA_IMAGE_RELAUNCH_URL"),
                                           [&](bool ok, const std::string&) { answers.push_back(ok); });
    // Nothing cuts the hang off here: only the time-out can end it.
    ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return !answers.empty(); }, 60));
    // Exactly one answer, and a failure. The listing that follows checks that the aborted download
    // left no temporary file.
    EXPECT_EQ(answers, std::vector<bool>{false});
    const std::string folderOfImages = FileCache::getImages()->getFolder();
    for (const std::string& path : engine::FileUtils::shared().listFiles(folderOfImages)) {
        const std::string name = path.substr(folderOfImages.size());
        EXPECT_TRUE(name == "./" || name == "../") << "left in the cache: " << name;
    }
}

TEST(UrlImageRelaunch, FirstRun) {
    if (relaunchDir() == nullptr) {
        GTEST_SKIP() << "runs as the first process of UrlImageLoaderTest.ARestartShowsTheCachedPictureWithNoRequest";
    }
    engine::FileUtils::shared().setWritablePath(relaunchDir());
    bool done = false;
    // `done` takes the result and not just the fact of an answer, so a failed download leaves it
    // false, the wait runs out and the parent sees a non-zero result.
    UrlImageLoader::getInstance()->loadUrl(std::getenv("TESSERA_IMAGE_RELAUNCH_URL"),
                                           [&](bool ok, const std::string&) { done = ok; });
    EXPECT_TRUE(engine::testing::runMainThreadUntil([&] { return done; }));
}

TEST(UrlImageRelaunch, SecondRun) {
    if (relaunchDir() == nullptr) {
        GTEST_SKIP() << "runs as the second process of UrlImageLoaderTest.ARestartShowsTheCachedPictureWithNoRequest";
    }
    engine::FileUtils::shared().setWritablePath(relaunchDir());
    engine::testing::Harness harness;
    engine::RefPtr<UrlSprite> sprite(UrlSprite::create({100, 100}, std::getenv("TESSERA_IMAGE_RELAUNCH_URL")));
    ASSERT_NE(sprite, nullptr);
    // The queue has not run since create(), so the picture must have been found in the cache and
    // shown within that call.
    EXPECT_EQ(sprite->getState(), UrlSprite::Loaded) << "shown from the cache at once";
    // The 20 by 10 picture goes into a 100 by 100 box: 100/20 is 5 and 100/10 is 10, and the
    // smaller factor keeps all of it inside.
    EXPECT_FLOAT_EQ(sprite->getScale(), 5.0f);
}

} // namespace
