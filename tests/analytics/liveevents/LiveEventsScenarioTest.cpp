// A game-like driver of the live-event services on a fresh folder, then a relaunch in a new process on the
// same folder: the package, the event's values, its achievement and the quantiles must all be there.
#include "LiveEventsFixture.h"

#include "analytics/QuantileManager.h"
#include "tests/support/Relaunch.h"

#include <unistd.h>

namespace liveevents {
namespace {

using tessera::BaseEventAchv;
using tessera::BaseEventStore;
using tessera::BaseGameEvent;
using tessera::EventAsset;

// Null in an ordinary run. The two child tests use that to skip themselves unless runChild started
// them.
const char* relaunchDir() {
    return std::getenv("TESSERA_LIVEEVENTS_RELAUNCH_DIR");
}

class GameEvent final : public BaseGameEvent {
public:
    GameEvent(EventAsset* package, BaseEventStore* store) : BaseGameEvent(package), m_store(store) {}
    BaseEventStore* getStore() override { return m_store; }

private:
    BaseEventStore* m_store;
};

// The game's store runs on the process-wide asset manager, as a game's would.
class GameEventStore final : public BaseEventStore {
public:
    BaseGameEvent* createEvent(EventAsset* asset) override { return new GameEvent(asset, this); }
    BaseEventAchv* makeAchv(const json& record) override { return new BaseEventAchv(record); }
};

// The counts add up to 100, so they read as shares of 0.5, 0.3 and 0.2.
const json kBuckets = json::array({{{"mean", 100}, {"n", 50}}, {{"mean", 200}, {"n", 30}}, {{"mean", 400}, {"n", 20}}});

// Returns the child's exit code, 0 when its checks passed. The filter names a test below as plain
// text, so renaming the test means changing the string as well.
int runChild(const std::string& filter, const std::string& dir, const std::string& baseUrl) {
    return testsupport::runThisBinary(
        filter, {{"TESSERA_LIVEEVENTS_RELAUNCH_DIR", dir}, {"TESSERA_LIVEEVENTS_RELAUNCH_URL", baseUrl}});
}

// Ends the child without the exit-time work, so only what reached the disk counts.
void endChild() {
    // _exit does not flush stdio, so without these two calls the child's failure messages could be
    // lost.
    std::fflush(stdout);
    std::fflush(stderr);
    // The exit code is the one result the parent gets, so failed checks are turned into 1 here.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
}

// Has to run before the process-wide managers are first used, because they read their files from
// the writable folder.
void enterChild() {
    engine::FileUtils::shared().setWritablePath(relaunchDir());
    // runChild sets both variables together, so the URL is there whenever the folder is.
    kBaseUrl = std::getenv("TESSERA_LIVEEVENTS_RELAUNCH_URL");
    tessera::kAllowLoopbackEventPackages = true;
    engine::wallclock::setForTesting(kNowMs);
    // The pinned moment is 12:40 here, on the same date as in UTC.
    engine::timezone::set("Europe/Berlin");
    testing_jni::JavaSide::setConfig(json::object());
}

TEST_F(LiveEventsTest, ARelaunchFindsThePackageTheEventStateAndTheQuantiles) {
    // The children's writable folder. The parent keeps its own and just hosts the server, which
    // lives through both runs.
    engine::testing::TempDir shared(false);
    const std::string config =
        json{{"start", "2024-04-30 09:00"}, {"end", "2024-05-10 21:00"}, {"title", "Spring"}}.dump();
    setActivities({{{"id", 21},
                    {"name", "spring"},
                    {"resource", servePackage("21.zip", {{"config.json", config}, {"bg.png", "png"}})},
                    {"enable", 1}}});
    m_server->setReply("/api/user/quantile",
                       LoopbackReply::make(200, json{{"result", {{"buckets", kBuckets}}}}.dump()));
    ASSERT_EQ(runChild("LiveEventsRelaunch.FirstRun", shared.path(), kBaseUrl), 0);
    EXPECT_EQ(requestsTo(*m_server, "/pkg/21.zip").size(), 1u);
    EXPECT_EQ(requestsTo(*m_server, "/api/user/quantile").size(), 1u);

    // Both API replies now fail while the package is still served. An unchanged package count
    // therefore shows that the second run did not ask for it, not that it asked in vain.
    m_server->setReply("/api/activity", LoopbackReply::make(500, ""));
    m_server->setReply("/api/user/quantile", LoopbackReply::make(500, ""));
    ASSERT_EQ(runChild("LiveEventsRelaunch.SecondRun", shared.path(), kBaseUrl), 0);
    EXPECT_EQ(requestsTo(*m_server, "/pkg/21.zip").size(), 1u) << "the ready package is not fetched again";
    EXPECT_EQ(requestsTo(*m_server, "/api/user/quantile").size(), 1u) << "used offline the same day";
}

TEST(LiveEventsRelaunch, FirstRun) {
    if (relaunchDir() == nullptr) {
        GTEST_SKIP() << "runs as the first process of ARelaunchFindsThePackageTheEventStateAndTheQuantiles";
    }
    enterChild();
    tessera::EventAssetManager* assets = tessera::EventAssetManager::shared();
    assets->checkUpdate();
    ASSERT_TRUE(engine::testing::runMainThreadUntil([&] {
        // Unpacking and its hand-back need both queues, so they are run on each check until the
        // asset is ready.
        settleIo();
        EventAsset* asset = assets->findAssetById(21);
        return asset != nullptr && asset->state == 3;
    }));
    GameEventStore store;
    BaseGameEvent* event = store.getActiveEvent();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->getId(), 21);
    EXPECT_EQ(event->getString("title"), "Spring");
    // The end, 21:00 in Berlin on 10 May, is 19:00 UTC, which leaves 9 days, 8 hours and 20
    // minutes, or 807600 seconds.
    EXPECT_GT(event->getTimeLeft(), 0.0f);
    event->setFinishCount(2);
    event->setState(1);
    engine::RefPtr<BaseEventAchv> achv(new BaseEventAchv({{BaseEventAchv::EVENT_ID, 21},
                                                          {BaseEventAchv::EVENT_NAME, "spring"},
                                                          {BaseEventAchv::ACHV_TIME, kNowMs / 1000}}));
    achv->release();
    store.saveAchv(achv);

    bool fetched = false;
    bool answered = false;
    QuantileManager::shared()->loadQuantile([&](bool fresh) {
        fetched = fresh;
        answered = true;
    });
    ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return answered; }));
    EXPECT_TRUE(fetched);
    // The last chance for queued writes: endChild leaves without running them, and the second run
    // would then find values missing.
    settleIo();
    endChild();
}

TEST(LiveEventsRelaunch, SecondRun) {
    if (relaunchDir() == nullptr) {
        GTEST_SKIP() << "runs as the second process of ARelaunchFindsThePackageTheEventStateAndTheQuantiles";
    }
    enterChild();
    // Two hours later is 14:40 in Berlin, still the same local day, so the saved quantiles count
    // as fresh.
    engine::wallclock::advanceForTesting(2 * 3600 * 1000);
    tessera::EventAssetManager* assets = tessera::EventAssetManager::shared();
    // No update has been asked for yet, so this asset can only come from the list saved by the
    // first run.
    ASSERT_NE(assets->getFirstAsset(), nullptr);
    EXPECT_EQ(assets->getFirstAsset()->id, 21);

    GameEventStore store;
    BaseGameEvent* event = store.getActiveEvent();
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->getFinishCount(), 2);
    EXPECT_EQ(event->getState(), 1);
    EXPECT_EQ(event->getString("title"), "Spring");

    std::vector<json> achievements;
    bool loaded = false;
    store.loadAchvs([&](const engine::RefVector<BaseEventAchv>& list) {
        for (BaseEventAchv* a : list) {
            achievements.push_back(a->toJson());
        }
        loaded = true;
    });
    ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return loaded; }));
    ASSERT_EQ(achievements.size(), 1u);
    EXPECT_EQ(achievements[0][BaseEventAchv::EVENT_NAME], "spring");

    // A failing server changes nothing: the list stays, the quantiles are fresh for today.
    assets->checkUpdate();
    bool answered = false;
    // Starts as true, so the check below shows that the callback really passed false.
    bool fetched = true;
    QuantileManager::shared()->loadQuantile([&](bool fresh) {
        fetched = fresh;
        answered = true;
    });
    // The main thread is not pumped after loadQuantile, so the callback must have run inside the
    // call.
    EXPECT_TRUE(answered) << "fresh data answers at once";
    EXPECT_FALSE(fetched);
    // 150 lies halfway between the means 100 and 200, where the running shares are 0.5 and 0.8,
    // giving 0.65.
    EXPECT_NEAR(QuantileManager::shared()->getMyRank(150), 0.65f, 1e-6);
    endChild();
}

} // namespace
} // namespace liveevents
