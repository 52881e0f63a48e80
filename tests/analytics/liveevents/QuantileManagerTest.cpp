/*
 * Tests how the quantile manager gets its buckets, keeps them and ranks a score against them. Data
 * can come from the server, from the quantileData file read when a manager is built, or from a
 * default config, and the time stored with it decides whether loadQuantile asks the server again.
 * The tests swap the server's reply and move the pinned clock between loads, then compare the
 * answer, the request count, the buckets in memory and the file. Uploads of scores use the same
 * address and are covered last.
 */
#include "analytics/QuantileManager.h"

#include "LiveEventsFixture.h"

namespace liveevents {
namespace {

// The two lists have no mean in common, so a comparison shows at once which one a manager holds.
const json kFirst = json::array({{{"mean", 100}, {"n", 50}}, {{"mean", 200}, {"n", 30}}, {{"mean", 400}, {"n", 20}}});
const json kSecond = json::array({{{"mean", 1000}, {"n", 1}}, {{"mean", 2000}, {"n", 1}}});

json bucketsOf(const QuantileManager& manager) {
    return manager.getBuckets();
}

class QuantileManagerTest : public LiveEventsTest {
protected:
    void serve(const json& buckets) {
        m_server->setReply("/api/user/quantile",
                           LoopbackReply::make(200, json{{"result", {{"buckets", buckets}}}}.dump()));
    }
    /// loadQuantile, waiting for its answer; returns it.
    bool load(QuantileManager& manager) {
        int calls = 0;
        bool result = false;
        manager.loadQuantile([&](bool fresh) {
            ++calls;
            result = fresh;
        });
        EXPECT_TRUE(engine::testing::runMainThreadUntil([&] { return calls > 0; }));
        // The callback must come exactly once, also when the request fails.
        EXPECT_EQ(calls, 1);
        // Lets the save finish, so callers can read the file right after load.
        settleIo();
        return result;
    }
    // The server's log grows over a whole test, so tests with several cases compare the count
    // before and after.
    size_t fetches() const { return requestsTo(*m_server, "/api/user/quantile").size(); }
    json storedFile() const { return tessera::parseMsgPackFile(file("quantileData")); }
};

TEST_F(QuantileManagerTest, WithoutDataThereIsNoRank) {
    QuantileManager manager;
    EXPECT_FLOAT_EQ(manager.getMyRank(1000), -1.0f);
}

TEST_F(QuantileManagerTest, FetchesOncePerLocalDayAndKeepsTheFile) {
    serve(kFirst);
    QuantileManager manager;
    EXPECT_TRUE(load(manager));
    EXPECT_EQ(bucketsOf(manager), kFirst);
    EXPECT_NEAR(manager.getMyRank(150), 0.65f, 1e-6);
    const auto sent = requestsTo(*m_server, "/api/user/quantile");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].requestLine, "GET /api/user/quantile?type=total HTTP/1.1");
    EXPECT_EQ(sent[0].header("X-MTB-SESSION-TOKEN"), kToken);
    EXPECT_EQ(storedFile(), json({{"buckets", kFirst}, {"time", kNowMs / 1000}}));

    // From 10:40 to 13:40 on the same day.
    engine::wallclock::advanceForTesting(3 * 3600 * 1000);
    EXPECT_FALSE(load(manager));
    EXPECT_EQ(fetches(), 1u) << "fresh today: no request";

    // A new manager on the same folder acts as a relaunch. It has the buckets and their time
    // before any load.
    QuantileManager relaunched;
    EXPECT_EQ(bucketsOf(relaunched), kFirst);
    EXPECT_EQ(relaunched.getDataTime(), kNowMs / 1000);
    EXPECT_FALSE(load(relaunched));
    EXPECT_EQ(fetches(), 1u);
}

TEST_F(QuantileManagerTest, ANewLocalDayFetchesAgain) {
    constexpr int64_t kHour = 3600 * 1000;
    // Freshness is judged by the local date, not by age. Tokyo is 9 hours ahead, so kNowMs plus 4
    // hours is 23:40 there and one hour later is the next day. From plus 5 to plus 15 hours runs
    // from 00:40 to 10:40 of one Tokyo day, although UTC passes midnight. A clock set back a day
    // also gives a different date, so it fetches.
    struct Case {
        const char* name;
        const char* zone;
        int64_t firstMs;
        int64_t laterMs;
        bool fetches;
    };
    // kNowMs is 10:40 UTC.
    const Case kCases[] = {
        {"the next day", "UTC", kNowMs, kNowMs + 24 * kHour, true},
        {"later the same day", "UTC", kNowMs, kNowMs + 13 * kHour, false},
        {"past local midnight ahead of UTC", "Asia/Tokyo", kNowMs + 4 * kHour, kNowMs + 5 * kHour, true},
        {"past UTC midnight, same local day", "Asia/Tokyo", kNowMs + 5 * kHour, kNowMs + 15 * kHour, false},
        {"the clock set back a day", "Europe/Berlin", kNowMs, kNowMs - 24 * kHour, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A folder per case, or the manager would start with the file of the case before. It is
        // read through dir, since storedFile looks in the fixture's folder.
        engine::testing::TempDir dir;
        engine::timezone::set(c.zone);
        engine::wallclock::setForTesting(c.firstMs);
        serve(kFirst);
        QuantileManager manager;
        ASSERT_TRUE(load(manager));
        const size_t before = fetches();
        // The server now offers other buckets, so the data itself shows whether a second fetch
        // took place.
        serve(kSecond);
        engine::wallclock::setForTesting(c.laterMs);
        EXPECT_EQ(load(manager), c.fetches);
        EXPECT_EQ(fetches() - before, c.fetches ? 1u : 0u);
        EXPECT_EQ(bucketsOf(manager), c.fetches ? kSecond : kFirst);
        const json stored = tessera::parseMsgPackFile(dir.file("quantileData"));
        EXPECT_EQ(stored["buckets"], c.fetches ? kSecond : kFirst);
        EXPECT_EQ(stored["time"], (c.fetches ? c.laterMs : c.firstMs) / 1000);
    }
}

TEST_F(QuantileManagerTest, AFailedOrUnusableFetchKeepsTheDataAndAsksAgain) {
    struct Case {
        const char* name;
        std::function<void()> fault;
    };
    // Builds a fault to run later. The reply is captured by value because the argument is gone by
    // then.
    const auto reply = [this](LoopbackReply r) { return [this, r] { m_server->setReply("/api/user/quantile", r); }; };
    const Case kCases[] = {
        {"500", reply(LoopbackReply::make(500, "{}"))},
        {"403", reply(LoopbackReply::make(403, "{}"))},
        {"malformed JSON", reply(LoopbackReply::make(200, R"({"result":{"buckets":[)"))},
        {"no result", reply(LoopbackReply::make(200, "{}"))},
        {"a result without buckets", reply(LoopbackReply::make(200, R"({"result":{}})"))},
        {"equal means",
         reply(LoopbackReply::make(200, R"({"result":{"buckets":[{"mean":5,"n":1},{"mean":5,"n":2}]}})"))},
        {"an empty list", reply(LoopbackReply::make(200, R"({"result":{"buckets":[]}})"))},
        {"a truncated body", reply(LoopbackReply::truncated(200, json{{"result", {{"buckets", kSecond}}}}.dump(), 10))},
        {"a dropped connection", reply(LoopbackReply::dropped())},
        {"a hanging reply past the time-out",
         [this] {
             // Shortened so the hanging case ends quickly. The loop sets the time-out and the base
             // URL back before each case.
             tessera::kRequestTimeoutSeconds = 0.5;
             m_server->setReply("/api/user/quantile", LoopbackReply::hanging());
         }},
        {"a refused connection", [] { kBaseUrl = "http://127.0.0.1:9/api/"; }},
    };
    // A day old, so the stored data is stale and each load has to ask the server.
    constexpr int64_t kYesterday = kNowMs / 1000 - 24 * 3600;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::testing::TempDir dir;
        kBaseUrl = m_server->url("/api/");
        tessera::kRequestTimeoutSeconds = 15;
        const std::string stored = msgpack({{"buckets", kFirst}, {"time", kYesterday}});
        writeBytes(dir.file("quantileData"), stored);
        QuantileManager manager;
        c.fault();
        const size_t before = fetches();
        EXPECT_FALSE(load(manager));
        // A failure must not count as today's fetch, so the second load sends a request too.
        EXPECT_FALSE(load(manager)) << "asked again";
        // A refused connection does not reach the test server, so its log has nothing to count.
        if (std::string(c.name) != "a refused connection") {
            EXPECT_EQ(fetches() - before, 2u);
        }
        EXPECT_EQ(bucketsOf(manager), kFirst);
        EXPECT_EQ(manager.getDataTime(), kYesterday);
        // Byte equality shows that the failed fetches left the file as it was.
        EXPECT_EQ(readBytes(dir.file("quantileData")), stored);
    }
}

TEST_F(QuantileManagerTest, DefaultConfigSeedsOnlyAnEmptyManager) {
    {
        QuantileManager manager;
        manager.setDefaultConfig({{"buckets", kFirst}});
        settleIo();
        EXPECT_EQ(bucketsOf(manager), kFirst);
        // Seeded data gets time 0, a date long past, so the next load still fetches.
        EXPECT_EQ(storedFile(), json({{"buckets", kFirst}, {"time", 0}}));
        // Below the first mean the rank rises from 0: 50 is half of 100, and half of the first
        // share of 0.5 is 0.25.
        EXPECT_NEAR(manager.getMyRank(50), 0.25f, 1e-6);
    }
    {
        QuantileManager manager;
        EXPECT_EQ(bucketsOf(manager), kFirst) << "read back";
        serve(kSecond);
        EXPECT_TRUE(load(manager)) << "seeded data is not fetched data";
        // The manager already holds fetched buckets, so this seed must change neither them nor the
        // file.
        manager.setDefaultConfig({{"buckets", kFirst}});
        settleIo();
        EXPECT_EQ(bucketsOf(manager), kSecond);
        EXPECT_EQ(storedFile()["buckets"], kSecond);
    }
    // Without this the next manager would read the fetched buckets and not start empty.
    std::filesystem::remove(file("quantileData"));
    QuantileManager unusable;
    // A bucket with mean 0 cannot be used for ranking, so the manager stays without data.
    unusable.setDefaultConfig({{"buckets", json::array({{{"mean", 0}, {"n", 1}}})}});
    settleIo();
    EXPECT_TRUE(unusable.getBuckets().empty());
    EXPECT_FLOAT_EQ(unusable.getMyRank(10), -1.0f);
    EXPECT_EQ(storedFile(), json({{"buckets", json::array()}, {"time", 0}})) << "saved also when nothing was read";
}

TEST_F(QuantileManagerTest, AFileThatDoesNotDecodeOrCannotRankIsIgnored) {
    struct Case {
        const char* name;
        std::string bytes;
        // True where the bytes do not decode. Buckets that decode but cannot rank are dropped
        // without this message.
        bool logged;
    };
    const Case kCases[] = {
        {"garbage", "\xc1\xc1", true},
        {"empty", "", true},
        {"a torn map", msgpack({{"buckets", kFirst}, {"time", 5}}).substr(0, 12), true},
        {"unusable buckets",
         msgpack(
             {{"buckets", json::array({{{"mean", 9}, {"n", 1}}, {{"mean", 9}, {"n", 1}}})}, {"time", kNowMs / 1000}}),
         false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Keeps a message from an earlier case from satisfying the check.
        m_log.clear();
        writeBytes(file("quantileData"), c.bytes);
        QuantileManager manager;
        EXPECT_EQ(m_log.contains("Invalid quantile file"), c.logged);
        EXPECT_FLOAT_EQ(manager.getMyRank(10), -1.0f);
        // The unusable case carries today's time. Had it been kept, loadQuantile would take the
        // data for fresh and skip the fetch.
        EXPECT_EQ(manager.getDataTime(), 0) << "so today's fetch still happens";
    }
}

TEST_F(QuantileManagerTest, OneUploadAtATime) {
    m_server->setReply("/api/user/quantile", LoopbackReply::hanging());
    QuantileManager manager;
    manager.uploadScore(1234);
    ASSERT_TRUE(m_server->waitForRequests(1));
    // Called while the first upload hangs. This score is dropped, not queued: the second request
    // below carries 77, not 99.
    manager.uploadScore(99);
    // The condition cannot become true. This just runs the main thread for a moment, so a wrongly
    // sent second request has time to arrive.
    engine::testing::runMainThreadUntil([] { return false; }, 0.1);
    EXPECT_EQ(m_server->requests().size(), 1u);
    m_server->releaseHangs();
    ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return !manager.isUploading(); }));

    m_server->setReply("/api/user/quantile", LoopbackReply::make(200, "{}"));
    manager.uploadScore(77);
    // Counts from the start of the test, so 2 means the first upload and this one.
    ASSERT_TRUE(m_server->waitForRequests(2));
    const auto sent = m_server->requests();
    EXPECT_EQ(sent[0].requestLine, "POST /api/user/quantile HTTP/1.1");
    EXPECT_EQ(json::parse(sent[0].body), json({{"score", 1234}, {"type", "total"}}));
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    EXPECT_EQ(sent[0].header("X-MTB-SESSION-TOKEN"), kToken);
    EXPECT_EQ(json::parse(sent[1].body), json({{"score", 77}, {"type", "total"}}));
    // The manager is a local, so its upload is given time to end before it is destroyed.
    ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return !manager.isUploading(); }));
}

} // namespace
} // namespace liveevents
