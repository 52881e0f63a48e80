/*
 * Drives EventAssetManager against a loopback server and a real writable folder, and judges it by
 * what it leaves behind: requests, list file, folder tree and analytics events. A test scripts the
 * activity reply, lets checkUpdate fetch it, and the packages it announces are then downloaded and
 * unpacked into event_cache/<id>. The list file event_cache/assets.json carries the asset states
 * between managers: 0 is announced, 1 downloading, 2 failed and 3 ready. Network and disk work
 * goes on after checkUpdate returns, so results are read only after a settle call. The server, the
 * analytics record and the process-wide settings outlive a single case, which is why counts are
 * taken as differences and settings are put back.
 */
#include "LiveEventsFixture.h"

#include "engine/net/Downloader.h"

#include <algorithm>
#include <functional>
#include <map>

namespace liveevents {
namespace {

using tessera::EventAsset;
using tessera::EventAssetManager;

/// The analytics events of the live-event packages among the Java side's calls since the last take.
json takePackageEvents() {
    // Taking the events uses them up, so those without the prefix are dropped here and a later
    // take does not see them.
    json out = json::array();
    for (const json& event : testing_jni::JavaSide::takeEvents()) {
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test.
        if (event[0].get<std::string>().rfind("EVT_", 0) == 0) {
            out.push_back(event);
        }
    }
    return out;
}

/// id -> state of the list file's assets.
std::map<int, int> statesIn(const json& list) {
    // A value that is not an object or has no "assets" gives an empty map, the same as an empty
    // list. Two entries with one id would collapse into the later one.
    std::map<int, int> out;
    if (list.is_object() && list.contains("assets")) {
        for (const json& a : list["assets"]) {
            out[a["id"].get<int>()] = a["st"].get<int>();
        }
    }
    return out;
}

// The archive has no entry for the img folder itself, so unpacking has to create it on the way to
// img/a.png.
const testsupport::ZipEntries kPackage = {{"config.json", R"({"start":"2024-05-01 00:00"})"}, {"img/a.png", "png"}};

TEST_F(LiveEventsTest, EventListRepliesDriveDownloadsStatesAndEvents) {
    const std::string good = servePackage("7.zip", kPackage);
    m_server->setReply("/pkg/gone.zip", LoopbackReply::make(404, ""));
    const json announce = {{"id", 7}, {"name", "xmas"}, {"resource", good}, {"enable", 1}};
    // The first element is a plain string, so nlohmann builds the array [name, parameters] and not
    // an object.
    const json start = {"EVT_download_start", {{"evt_id", 7}}};
    const json success = {"EVT_download_success", {{"evt_id", 7}, {"duration", 0}}};
    // json::array is needed: each event is a two-element array that starts with a string, and a
    // bare {start, success} would become an object with the event names as keys.
    const json downloaded = json::array({start, success});

    struct Case {
        const char* name;
        int listedState;       // -1: nothing listed before
        std::string listedUrl; // of the listed asset
        // Run just before the check, because the cases share one server and one set of globals,
        // and each overwrites what the previous one scripted.
        std::function<void()> reply;
        size_t downloads; // of the announced URL
        // An empty map also demands that the package's folder and zip are gone.
        std::map<int, int> states;
        json events;
        // False claims nothing about the folder, since a listed asset starts out with one.
        bool unpacked;
        bool fileUntouched;
    };
    // The list is captured by value, because the argument is gone by the time the case runs its
    // reply.
    const auto list = [&](json activities) { return [this, activities] { setActivities(activities); }; };
    // Id 8 has no other use here, so an accepted package would show up in the state map, which has
    // to stay empty.
    const json httpAnnounce = {{"id", 8}, {"resource", "http://example.com/8.zip"}, {"enable", 1}};
    // Where an asset is listed, its URL equals the announced one, so the listed state alone
    // decides about a download: 0 and 2 fetch again, 3 does not.
    const Case kCases[] = {
        {"a new id is downloaded and unpacked", -1, "", list({announce}), 1, {{7, 3}}, downloaded, true, false},
        {"the same id twice in one reply downloads once",
         -1,
         "",
         list({announce, announce}),
         1,
         {{7, 3}},
         downloaded,
         true,
         false},
        {"a ready asset is left alone", 3, good, list({announce}), 0, {{7, 3}}, json::array(), false, true},
        {"a failed asset is downloaded again", 2, good, list({announce}), 1, {{7, 3}}, downloaded, true, false},
        {"an announced asset is downloaded again", 0, good, list({announce}), 1, {{7, 3}}, downloaded, true, false},
        {"enable 0 removes a listed asset",
         3,
         good,
         list({{{"id", 7}, {"enable", 0}}}),
         0,
         {},
         json::array(),
         false,
         false},
        {"a missing enable removes it too", 2, good, list({{{"id", 7}}}), 0, {}, json::array(), false, false},
        {"an http URL is refused", -1, "", list({httpAnnounce}), 0, {}, json::array(), false, true},
        {"activity 500 changes nothing",
         2,
         good,
         [this] { m_server->setReply("/api/activity", LoopbackReply::make(500, "{}")); },
         0,
         {{7, 2}},
         json::array(),
         false,
         true},
        {"activity 403 changes nothing",
         2,
         good,
         [this] { m_server->setReply("/api/activity", LoopbackReply::make(403, "{}")); },
         0,
         {{7, 2}},
         json::array(),
         false,
         true},
        {"malformed JSON changes nothing",
         2,
         good,
         [this] { m_server->setReply("/api/activity", LoopbackReply::make(200, R"({"activities":[{"id":7,)")); },
         0,
         {{7, 2}},
         json::array(),
         false,
         true},
        {"a reply without a list changes nothing",
         2,
         good,
         [this] { m_server->setReply("/api/activity", LoopbackReply::make(200, R"({"activities":{}})")); },
         0,
         {{7, 2}},
         json::array(),
         false,
         true},
        {"a hanging reply times out and changes nothing",
         2,
         good,
         [this] {
             // Half a second instead of 15, so that the check ends by itself; the loop sets 15
             // again for the next case.
             tessera::kRequestTimeoutSeconds = 0.5;
             m_server->setReply("/api/activity", LoopbackReply::hanging());
         },
         0,
         {{7, 2}},
         json::array(),
         false,
         true},
        {"a refused connection changes nothing",
         2,
         good,
         [] { kBaseUrl = "http://127.0.0.1:9/api/"; },
         0,
         {{7, 2}},
         json::array(),
         false,
         true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Declared before the manager, so the folder is there when the manager starts and is
        // removed only after the manager is gone.
        engine::testing::TempDir dir;
        // Two cases change these globals, one the base URL and one the time-out, so both are set
        // afresh each time round.
        kBaseUrl = m_server->url("/api/");
        tessera::kRequestTimeoutSeconds = 15;
        // The server's record of requests grows over the whole test, so a case counts only what it
        // adds.
        const size_t seenBefore = requestsTo(*m_server, "/pkg/7.zip").size();
        if (c.listedState >= 0) {
            // The list has to be on disk before the manager is built, because the manager reads it
            // at construction.
            writeBytes(dir.file("event_cache/assets.json"),
                       msgpack({{"assets",
                                 {{{"id", 7}, {"name", "xmas"}, {"resource", c.listedUrl}, {"st", c.listedState}}}}}));
            // Neither leftover can pass for a result: "stale" is no archive, and the old folder
            // lacks img/a.png, which the unpacked tree must contain.
            writeBytes(dir.file("event_cache/7.zip"), "stale");
            writeBytes(dir.file("event_cache/7/config.json"), "{}");
        }
        // Read before the manager exists, so a change made while it loads the list would count
        // too.
        const json fileBefore = tessera::parseMsgPackFile(dir.file("event_cache/assets.json"));
        EventAssetManager manager;
        c.reply();
        checkUpdateAndSettle(manager);

        EXPECT_EQ(requestsTo(*m_server, "/pkg/7.zip").size() - seenBefore, c.downloads);
        const json fileAfter = tessera::parseMsgPackFile(dir.file("event_cache/assets.json"));
        if (c.fileUntouched) {
            EXPECT_EQ(fileAfter, fileBefore) << "nothing changed, so nothing was written";
        }
        EXPECT_EQ(statesIn(fileAfter), c.states);
        EXPECT_EQ(takePackageEvents(), c.events);
        const bool hasFolder = std::filesystem::exists(dir.file("event_cache/7/config.json"));
        if (c.unpacked) {
            EXPECT_TRUE(hasFolder);
            EXPECT_EQ(treeOf(dir.file("event_cache/7")),
                      (std::vector<std::string>{"config.json", "img/", "img/a.png"}));
        }
        if (c.states.empty()) {
            EXPECT_FALSE(hasFolder);
            EXPECT_FALSE(std::filesystem::exists(dir.file("event_cache/7.zip")));
        }
        if (c.downloads > 0) {
            EXPECT_FALSE(std::filesystem::exists(dir.file("event_cache/7.zip"))) << "the zip is deleted once unpacked";
        }
    }
    EXPECT_TRUE(m_log.contains("refusing package URL 'http://example.com/8.zip'"));

    // Requests are kept in arrival order, so the first one belongs to the first case. The
    // assertion guards the index below.
    const auto asked = requestsTo(*m_server, "/api/activity");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0].requestLine, "GET /api/activity HTTP/1.1");
    EXPECT_EQ(asked[0].header("X-MTB-SESSION-TOKEN"), kToken);
    EXPECT_EQ(requestsTo(*m_server, "/pkg/7.zip")[0].requestLine, "GET /pkg/7.zip HTTP/1.1");
}

TEST_F(LiveEventsTest, AChangedUrlOfAFailedAssetIsDownloadedAndUnpacked) {
    // The old URL answers 404, so the asset can become ready only through the new one.
    m_server->setReply("/pkg/old.zip", LoopbackReply::make(404, ""));
    const std::string fresh = servePackage("new.zip", kPackage);
    writeBytes(
        cache("assets.json"),
        msgpack({{"assets", {{{"id", 7}, {"name", "a"}, {"resource", m_server->url("/pkg/old.zip")}, {"st", 2}}}}}));
    EventAssetManager manager;
    setActivities({{{"id", 7}, {"name", "b"}, {"resource", fresh}, {"enable", 1}}});
    checkUpdateAndSettle(manager);

    EXPECT_EQ(requestsTo(*m_server, "/pkg/old.zip").size(), 0u);
    EXPECT_EQ(requestsTo(*m_server, "/pkg/new.zip").size(), 1u);
    // The whole file is compared: the entry with id 7 is updated in place, name "a" to "b" and
    // state 2 to 3, with no second entry beside it.
    const json expected = {{"assets", {{{"id", 7}, {"name", "b"}, {"resource", fresh}, {"st", 3}}}}};
    EXPECT_EQ(listFile(), expected);
    EXPECT_TRUE(std::filesystem::exists(cache("7/config.json")));

    checkUpdateAndSettle(manager);
    EXPECT_EQ(requestsTo(*m_server, "/pkg/new.zip").size(), 1u) << "ready now: not downloaded again";
}

TEST_F(LiveEventsTest, TheSuccessDurationComesFromTheWallClock) {
    servePackage("7.zip", kPackage);
    EventAssetManager manager;
    setActivities({{{"id", 7}, {"resource", m_server->url("/pkg/7.zip")}, {"enable", 1}}});
    manager.checkUpdate();
    // The loop stops as soon as the asset is listed. By then the download's start time is taken,
    // and its success is not yet reported, so the clock can be moved in between.
    ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return manager.findAssetById(7) != nullptr; }));
    // The clock counts in thousandths of the reported unit: a step of 42000 comes out as duration
    // 42.
    engine::wallclock::advanceForTesting(42000);
    settleDownloads(manager);
    const json events = takePackageEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], json({"EVT_download_success", {{"evt_id", 7}, {"duration", 42}}}));
}

TEST_F(LiveEventsTest, PackageFaultsFailTheAssetAndLeaveNothingBehind) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool releaseHang;
        const char* event;
    };
    const auto served = [](const testsupport::ZipEntries& entries) {
        return LoopbackReply::make(200, zipBytes(entries));
    };
    // The first four replies fail as downloads; the other four arrive whole and fail in unpacking.
    // The archives with an escaping entry also hold a harmless one, of which nothing may stay
    // either.
    const Case kCases[] = {
        {"404", LoopbackReply::make(404, "no"), false, "EVT_download_fail"},
        {"500", LoopbackReply::make(500, "no"), false, "EVT_download_fail"},
        {"a hanging reply cut off", LoopbackReply::hanging(), true, "EVT_download_fail"},
        {"a truncated body", LoopbackReply::truncated(200, zipBytes(kPackage), 20), false, "EVT_download_fail"},
        {"not a zip", LoopbackReply::make(200, "this is not an archive"), false, "EVT_decompress_fail"},
        {"a parent entry", served({{"config.json", "{}"}, {"../evil", "x"}}), false, "EVT_decompress_fail"},
        {"a deep parent entry", served({{"ok.txt", "fine"}, {"a/../../../guid", "x"}}), false, "EVT_decompress_fail"},
        {"an absolute entry", served({{"config.json", "{}"}, {"/abs", "x"}}), false, "EVT_decompress_fail"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::testing::TempDir dir;
        // Whatever the new folder already holds is noted, so that it is not taken for something a
        // package wrote.
        const std::vector<std::string> before = treeOf(dir.path());
        m_server->setReply("/pkg/7.zip", c.reply);
        EventAssetManager manager;
        setActivities({{{"id", 7}, {"resource", m_server->url("/pkg/7.zip")}, {"enable", 1}}});
        manager.checkUpdate();
        ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return manager.findAssetById(7) != nullptr; }));
        if (c.releaseHang) {
            ASSERT_TRUE(
                engine::testing::runMainThreadUntil([&] { return !requestsTo(*m_server, "/pkg/7.zip").empty(); }));
            m_server->releaseHangs();
        }
        settleDownloads(manager);

        const json events = takePackageEvents();
        // Exactly two events: an archive that arrives whole but cannot be unpacked gets no
        // EVT_download_success, so success stands for download and unpacking together.
        ASSERT_EQ(events.size(), 2u) << events.dump();
        EXPECT_EQ(events[0], json({"EVT_download_start", {{"evt_id", 7}}}));
        EXPECT_EQ(events[1][0], c.event);
        EXPECT_EQ(events[1][1]["evt_id"], 7);
        if (std::string(c.event) == "EVT_download_fail") {
            EXPECT_TRUE(events[1][1]["err"].is_string());
        }
        // The asset stays listed as failed, the state from which a later check downloads it again.
        EXPECT_EQ(statesIn(tessera::parseMsgPackFile(dir.file("event_cache/assets.json"))),
                  (std::map<int, int>{{7, 2}}));
        EXPECT_EQ(treeOf(dir.file("event_cache")), (std::vector<std::string>{"assets.json"}))
            << "no zip, no unpack folder, no temporary folder";
        // Resolved from event_cache/7, "../evil" would land in event_cache, where the tree check
        // above sees it. "a/../../../guid" climbs further: the first ".." cancels "a", the next
        // two leave 7 and event_cache, and guid would end up in the writable folder itself, which
        // this search covers.
        std::vector<std::string> outside;
        for (const std::string& path : treeOf(dir.path())) {
            if (path.rfind("event_cache", 0) != 0 && path.rfind("event_permanent", 0) != 0 &&
                std::find(before.begin(), before.end(), path) == before.end()) {
                outside.push_back(path);
            }
        }
        // The streamed text is evaluated only when the expectation fails, so front() is never
        // called on an empty vector.
        EXPECT_TRUE(outside.empty()) << outside.front();
    }
}

TEST_F(LiveEventsTest, UnpackingKeepsFolderEntriesAndReplacesAnOlderPackage) {
    const std::string zip = file("p.zip");
    const std::string dest = cache("7");
    ASSERT_TRUE(testsupport::writeZip(zip, {{"a/", ""}, {"a/b.png", "b"}, {"old.txt", "1"}}));
    ASSERT_TRUE(EventAssetManager::unpackPackage(zip, dest));
    EXPECT_EQ(treeOf(dest), (std::vector<std::string>{"a/", "a/b.png", "old.txt"}));

    // The second package lacks old.txt and a/b.png, so the tree below tells a replacement from a
    // merge.
    ASSERT_TRUE(testsupport::writeZip(zip, {{"config.json", "{}"}, {"a/c.png", "c"}}));
    ASSERT_TRUE(EventAssetManager::unpackPackage(zip, dest));
    EXPECT_EQ(treeOf(dest), (std::vector<std::string>{"a/", "a/c.png", "config.json"}));

    // x.txt could be unpacked, yet it must not appear in the destination: the old folder is
    // replaced only once the whole archive has been accepted.
    ASSERT_TRUE(testsupport::writeZip(zip, {{"x.txt", "x"}, {"../evil", "e"}}));
    EXPECT_FALSE(EventAssetManager::unpackPackage(zip, dest));
    EXPECT_EQ(treeOf(dest), (std::vector<std::string>{"a/", "a/c.png", "config.json"}))
        << "a failure keeps the last good one";
    // Lists the whole cache, so a leftover temporary folder or an escaped "evil" beside 7 would
    // show.
    EXPECT_EQ(treeOf(cache("")), (std::vector<std::string>{"7/", "7/a/", "7/a/c.png", "7/config.json"}));
}

TEST_F(LiveEventsTest, ARestartDuringADownloadReadsBackAsFailedAndDownloadsAgain) {
    const std::string url = servePackage("7.zip", kPackage);
    writeBytes(cache("assets.json"), msgpack({{"assets",
                                               {{{"id", 3}, {"resource", url}, {"st", 3}},
                                                {{"id", 7}, {"resource", url}, {"st", 1}},
                                                {{"id", 9}, {"resource", url}, {"st", 3}}}}}));
    EventAssetManager manager;
    ASSERT_NE(manager.findAssetById(7), nullptr);
    // State 1 was stored, but a download does not outlive its process. Read back as 2, the asset
    // is fetched again at the next announcement instead of waiting for a report that cannot come.
    EXPECT_EQ(manager.findAssetById(7)->state, 2);
    EXPECT_EQ(manager.getFirstAsset()->id, 3);
    std::vector<int> ready;
    // getAssets returns the ready assets only, so 7 is missing although findAssetById finds it.
    for (EventAsset* a : manager.getAssets()) {
        ready.push_back(a->id);
    }
    EXPECT_EQ(ready, (std::vector<int>{3, 9}));

    manager.removeAsset(manager.findAssetById(3));
    EXPECT_EQ(manager.getFirstAsset()->id, 9) << "the failed asset is skipped";

    // Asset 9 is not in this reply and still stays listed below: being left out changes nothing,
    // while an entry without enable 1 removes its asset.
    setActivities({{{"id", 7}, {"resource", url}, {"enable", 1}}});
    checkUpdateAndSettle(manager);
    EXPECT_EQ(requestsTo(*m_server, "/pkg/7.zip").size(), 1u);
    EXPECT_EQ(statesIn(listFile()), (std::map<int, int>{{7, 3}, {9, 3}}));
}

TEST_F(LiveEventsTest, AReportForAnAssetRemovedMeanwhileLeavesNoFile) {
    // The delay of 0.3 keeps the download running while the asset is removed.
    m_server->setReply("/pkg/7.zip", LoopbackReply::make(200, zipBytes(kPackage), {}, 0.3));
    EventAssetManager manager;
    setActivities({{{"id", 7}, {"resource", m_server->url("/pkg/7.zip")}, {"enable", 1}}});
    manager.checkUpdate();
    ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return manager.findAssetById(7) != nullptr; }));
    manager.removeAsset(manager.findAssetById(7));
    // The asset can no longer be looked up, so the log line is the sign that the late report has
    // arrived. The zip is deleted on the IO side, hence the settle that follows.
    ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return m_log.contains("package of a removed event"); }));
    settleIo();
    EXPECT_EQ(treeOf(cache("")), (std::vector<std::string>{"assets.json"}));
    EXPECT_EQ(listFile(), json({{"assets", json::array()}}));
}

TEST_F(LiveEventsTest, AnAssetRemovedWhileUnpackingLosesItsFolder) {
    EventAssetManager manager;
    const std::string url = m_server->url("/pkg/7.zip");
    // Listed as if its download were running; the report arrives as if it ended.
    writeBytes(cache("assets.json"), msgpack({{"assets", json::array({{{"id", 7}, {"resource", url}, {"st", 1}}})}}));
    // The manager was built before the file was written, so the list has to be loaded explicitly.
    manager.loadLocalAssets();
    ASSERT_TRUE(testsupport::writeZip(cache("7.zip"), kPackage));
    engine::DownloadTask task{"", url, cache("7.zip")};
    manager.onFileTaskSuccess(task);
    // The main thread has not run its loop since the report, so the outcome of the unpacking
    // cannot have been handled yet when the asset goes.
    manager.removeAsset(manager.findAssetById(7));
    settleIo();
    EXPECT_EQ(treeOf(cache("")), (std::vector<std::string>{"assets.json"}));
    EXPECT_EQ(takePackageEvents(), json::array()) << "nothing is reported for a removed asset";
}

TEST_F(LiveEventsTest, PermanentFolderIsSearchedOnceAndReceivesMovedFiles) {
    // Counted before the manager is built, so the one added path covers both the construction and
    // the explicit call.
    const size_t before = engine::FileUtils::shared().getSearchPaths().size();
    EventAssetManager manager;
    manager.createPermanentDir();
    const auto paths = engine::FileUtils::shared().getSearchPaths();
    ASSERT_EQ(paths.size(), before + 1);
    EXPECT_EQ(paths.back(), file("event_permanent/"));

    auto* asset = new EventAsset();
    asset->id = 4;
    writeBytes(cache("4/img/a.png"), "png");
    // The relative path is kept: event_cache/4/img/a.png becomes event_permanent/img/a.png, and
    // the source is gone afterwards.
    EXPECT_TRUE(manager.moveToPermanentStorage(asset, "img/a.png"));
    EXPECT_EQ(readBytes(file("event_permanent/img/a.png")), "png");
    EXPECT_FALSE(std::filesystem::exists(cache("4/img/a.png")));
    EXPECT_EQ(engine::FileUtils::shared().fullPathForFilename("img/a.png"), file("event_permanent/img/a.png"));

    writeBytes(cache("4/x.txt"), "x");
    // Seen from event_permanent, "../x.txt" would be x.txt in the writable folder, which is
    // checked below.
    EXPECT_FALSE(manager.moveToPermanentStorage(asset, "../x.txt"));
    EXPECT_FALSE(manager.moveToPermanentStorage(asset, "missing.png"));
    EXPECT_FALSE(std::filesystem::exists(file("x.txt")));
    // Gives up the reference that came with new.
    asset->release();

    // The search paths belong to the whole process, so the added folder is taken out again for the
    // tests that follow.
    std::vector<std::string> restored;
    for (const std::string& p : engine::FileUtils::shared().getSearchPaths()) {
        if (p != file("event_permanent/")) {
            restored.push_back(p);
        }
    }
    engine::FileUtils::shared().setSearchPaths(restored);
}

TEST_F(LiveEventsTest, EventAssetPathsJoinTheUnpackFolder) {
    engine::RefPtr<EventAsset> asset(new EventAsset());
    // The RefPtr holds a reference of its own, so the one from new is dropped and the RefPtr alone
    // keeps the asset alive.
    asset->release();
    asset->id = 12;
    EventAssetManager manager;
    // An empty name gives the folder itself without a trailing slash.
    EXPECT_EQ(asset->getPath(""), cache("12"));
    EXPECT_EQ(asset->getPath("config.json"), cache("12/config.json"));
    EXPECT_EQ(manager.getUnzipStoragePath(asset), asset->getPath(""));
    EXPECT_EQ(manager.getZipStoragePath(asset), cache("12.zip"));
}

} // namespace
} // namespace liveevents
