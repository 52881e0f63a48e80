/*
 * Drives the event store, its events and its achievement records against real files in a temporary
 * folder. Small subclasses supply the hooks a game would, and the fixture either builds one event
 * from an id and a config or fills the asset list that getActiveEvent picks from. Values set on an
 * event go through its store and reach the disk on the IO queue, so settleIo has to run before a
 * test reads a file or opens a second store on it. A second store plays the part of a relaunch.
 */
#include "LiveEventsFixture.h"

#include "analytics/BaseEventAchv.h"
#include "analytics/BaseGameEvent.h"

namespace liveevents {
namespace {

using tessera::BaseEventAchv;
using tessera::BaseEventStore;
using tessera::BaseGameEvent;
using tessera::EventAsset;
using tessera::EventAssetManager;

class TestEvent final : public BaseGameEvent {
public:
    TestEvent(EventAsset* package, BaseEventStore* store) : BaseGameEvent(package), m_store(store) {}
    BaseEventStore* getStore() override { return m_store; }

private:
    // Not owned. The store has to outlive the event, so tests declare the store first.
    BaseEventStore* m_store;
};

/// A game's store: events of its own kind, achievements as plain records.
class TestStore final : public BaseEventStore {
public:
    explicit TestStore(EventAssetManager* assets) : BaseEventStore(assets) {}
    BaseGameEvent* createEvent(EventAsset* asset) override {
        ++created;
        return new TestEvent(asset, this);
    }
    BaseEventAchv* makeAchv(const json& record) override { return new BaseEventAchv(record); }
    // Counts createEvent calls, which tells a reused active event from a rebuilt one.
    int created = 0;
};

/// A store that keeps the base's makeAchv.
class PlainStore final : public BaseEventStore {
public:
    explicit PlainStore(EventAssetManager* assets) : BaseEventStore(assets) {}
    BaseGameEvent* createEvent(EventAsset* asset) override { return new TestEvent(asset, this); }
};

std::string hex(const std::string& bytes) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    for (char ch : bytes) {
        // char may be signed: 0x82 would be -126, and shifting it right by 4 gives a negative
        // index into kDigits.
        const auto c = static_cast<unsigned char>(ch);
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

class EventStoreTest : public LiveEventsTest {
protected:
    /// An event of asset `id` whose package holds `config` (nothing written when it is null).
    engine::RefPtr<BaseGameEvent> eventWith(int id, const json& config, BaseEventStore& store) {
        if (!config.is_null()) {
            writeBytes(cache(std::to_string(id) + "/config.json"), config.dump());
        }
        engine::RefPtr<EventAsset> asset(new EventAsset());
        asset->release();
        // The id names the cache folder that config.json was written to, so it is set before the
        // event is built.
        asset->id = id;
        asset->state = 3;
        engine::RefPtr<BaseGameEvent> event(new TestEvent(asset, &store));
        event->release();
        return event;
    }

    /// Lists ready assets with these ids through the list file.
    void listReady(EventAssetManager& manager, const std::vector<int>& ids) {
        json assets = json::array();
        for (int id : ids) {
            assets.push_back(
                {{"id", id}, {"resource", "https://cdn.example/" + std::to_string(id) + ".zip"}, {"st", 3}});
            // The name repeats the id, so a test can tell which package an event's config came
            // from.
            writeBytes(cache(std::to_string(id) + "/config.json"), json{{"name", std::to_string(id)}}.dump());
        }
        writeBytes(cache("assets.json"), msgpack({{"assets", assets}}));
        manager.loadLocalAssets();
    }

    // Built after the base fixture's temporary folder but before SetUp runs, and destroyed before
    // that folder is.
    EventAssetManager m_assets;
};

TEST_F(EventStoreTest, TimeConfigReadsLocalMinutesInTheEnginesZone) {
    struct Case {
        const char* zone;
        json config;
        std::time_t start;
    };
    // Config times are local to the engine's zone. 18:00 in Berlin is 17:00 UTC in December (3600
    // seconds less than the UTC row) and 16:00 UTC in July (7200 less). A wrong format, a wrong
    // kind, a missing key or a missing file gives 0.
    const Case kCases[] = {
        {"UTC", {{"start", "2024-12-24 18:00"}}, 1735063200},
        {"UTC", {{"start", "2024-07-15 18:00"}}, 1721066400},
        {"Europe/Berlin", {{"start", "2024-12-24 18:00"}}, 1735059600},
        {"Europe/Berlin", {{"start", "2024-07-15 18:00"}}, 1721059200},
        {"Europe/Berlin", {{"start", "24.12.2024"}}, 0},
        {"UTC", {{"start", ""}}, 0},
        {"UTC", {{"start", 1735063200}}, 0},
        {"UTC", {{"end", "2024-12-24 18:00"}}, 0},
        {"UTC", "not an object", 0},
        {"UTC", nullptr, 0},
    };
    TestStore store(&m_assets);
    int id = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.config.dump() + " in " + c.zone);
        engine::timezone::set(c.zone);
        // A new id per case means a new folder, so the null case finds no config.json left by an
        // earlier one.
        auto event = eventWith(++id, c.config, store);
        EXPECT_EQ(event->getStartTime(), c.start);
        EXPECT_EQ(event->getTimeConfig("start"), c.start);
    }
    const auto unreadable = eventWith(++id, json(), store);
    // Cut-off JSON, written after the event exists, so loadConfigs has to be called to read it.
    // The config ends up null and its times read as 0.
    writeBytes(cache(std::to_string(id) + "/config.json"), "{\"start\":");
    unreadable->loadConfigs();
    EXPECT_TRUE(unreadable->getConfig().is_null());
    EXPECT_EQ(unreadable->getEndTime(), 0);
}

TEST_F(EventStoreTest, TimeLeftCountsFromTheWallClock) {
    TestStore store(&m_assets);
    const std::time_t now = kNowMs / 1000;
    EXPECT_FLOAT_EQ(eventWith(1, {{"end", "2024-05-01 11:40"}}, store)->getTimeLeft(), 3600.0f);
    EXPECT_FLOAT_EQ(eventWith(2, {{"end", "2024-05-01 10:00"}}, store)->getTimeLeft(), -2400.0f);
    // A missing end reads as 0, so the time left is 0 minus now. The cast matters because floats
    // of this size are 128 apart.
    EXPECT_FLOAT_EQ(eventWith(3, {{"name", "x"}}, store)->getTimeLeft(), -static_cast<float>(now));
    EXPECT_EQ(eventWith(4, {{"name", "x"}}, store)->getString("name"), "x");
    EXPECT_EQ(eventWith(5, {{"name", 5}}, store)->getString("name"), "");
}

TEST_F(EventStoreTest, ValuesAreSavedAsMessagePackAndReadBackByANewStore) {
    {
        TestStore store(&m_assets);
        auto event = eventWith(7, json::object(), store);
        EXPECT_EQ(event->getState(), 0);
        EXPECT_EQ(event->getFinishCount(), 0);
        EXPECT_EQ(store.getEventIntValue(event, "anything"), 0);
        event->setFinishCount(3);
        settleIo();
        // Literal bytes pin the format on disk, which a round trip through the same code would not
        // do.
        EXPECT_EQ(hex(readBytes(file("event_states"))), "81a13781a2666303"); // {"7": {"fc": 3}}
    }
    // Puts in values this test's stores never set. Saving fc for event 7 must keep both its x and
    // the whole entry of event 9.
    writeBytes(file("event_states"), msgpack({{"7", {{"x", 5}}}, {"9", {{"st", 1}}}}));
    TestStore store(&m_assets);
    auto event = eventWith(7, json::object(), store);
    event->setFinishCount(3);
    settleIo();
    // {"7": {"fc": 3, "x": 5}, "9": {"st": 1}}
    EXPECT_EQ(hex(readBytes(file("event_states"))), "82a13782a2666303a17805a13981a2737401");

    // Opened after settleIo, so the values it returns come from the saved file.
    TestStore reread(&m_assets);
    auto again = eventWith(7, json::object(), reread);
    EXPECT_EQ(again->getFinishCount(), 3);
    EXPECT_EQ(reread.getEventIntValue(again, "x"), 5);
    EXPECT_EQ(eventWith(9, json::object(), reread)->getState(), 1);
}

TEST_F(EventStoreTest, AStatesFileThatDoesNotDecodeIsKeptAside) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The torn map keeps 4 of its 8 bytes: the inner map announces one entry and the data stops
    // there. The last case is valid MessagePack, but an array where an object is needed.
    const Case kCases[] = {
        {"not MessagePack", std::string("\xc1\x01\x02", 3)},
        {"a torn map", msgpack({{"7", {{"fc", 3}}}}).substr(0, 4)},
        {"not an object", msgpack(json::array({1, 2}))},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        writeBytes(file("event_states"), c.bytes);
        // Clears the copy from the previous case, so the check below sees the one made now.
        std::filesystem::remove(file("event_states.corrupt"));
        TestStore store(&m_assets);
        auto event = eventWith(7, json::object(), store);
        EXPECT_EQ(event->getFinishCount(), 0);
        event->setState(4);
        settleIo();
        EXPECT_EQ(readBytes(file("event_states.corrupt")), c.bytes);
        // The new file holds just the value set after the bad one was put aside.
        EXPECT_EQ(tessera::parseMsgPackFile(file("event_states")), json({{"7", {{"st", 4}}}}));
    }
    EXPECT_TRUE(m_log.contains("event_states does not decode"));
}

TEST_F(EventStoreTest, RemovingTheActiveEventMovesToTheNextReadyPackage) {
    listReady(m_assets, {3, 5});
    TestStore store(&m_assets);
    BaseGameEvent* first = store.getActiveEvent();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getId(), 3);
    EXPECT_EQ(first->getString("name"), "3") << "made from the package's config.json";
    // A second call returns the same object without another createEvent.
    EXPECT_EQ(store.getActiveEvent(), first);
    EXPECT_EQ(store.created, 1);

    store.removeEvent(first);
    EXPECT_EQ(m_assets.findAssetById(3), nullptr);
    EXPECT_FALSE(std::filesystem::exists(cache("3")));
    BaseGameEvent* second = store.getActiveEvent();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getId(), 5);

    store.removeEvent(second);
    EXPECT_EQ(store.getActiveEvent(), nullptr);
    settleIo();
    // The states outlive the packages: both events are recorded with st 2 although their folders
    // and list entries are gone.
    EXPECT_EQ(tessera::parseMsgPackFile(file("event_states")), json({{"3", {{"st", 2}}}, {"5", {{"st", 2}}}}));
    EXPECT_EQ(listFile(), json({{"assets", json::array()}}));
}

TEST_F(EventStoreTest, AnActiveEventWhosePackageWasRemovedIsReplaced) {
    listReady(m_assets, {3, 5});
    TestStore store(&m_assets);
    ASSERT_EQ(store.getActiveEvent()->getId(), 3);
    // Removes the package behind the store's back. The store has to notice on the next
    // getActiveEvent instead of returning the event it holds.
    m_assets.removeAsset(m_assets.findAssetById(3));
    ASSERT_NE(store.getActiveEvent(), nullptr);
    EXPECT_EQ(store.getActiveEvent()->getId(), 5);
}

TEST_F(EventStoreTest, AchievementsAreAppendedAndReadBackInFileOrder) {
    TestStore store(&m_assets);
    // Waits for the callback before returning, because the callback writes to these locals by
    // reference. It also records the thread the callback ran on.
    const auto load = [](BaseEventStore& from) {
        std::vector<json> got;
        bool called = false;
        bool onMain = false;
        from.loadAchvs([&](const engine::RefVector<BaseEventAchv>& list) {
            called = true;
            onMain = engine::mainthread::isMainThread();
            for (BaseEventAchv* a : list) {
                got.push_back(a->toJson());
            }
        });
        EXPECT_TRUE(engine::testing::runMainThreadUntil([&] { return called; }));
        EXPECT_TRUE(onMain);
        return got;
    };
    EXPECT_TRUE(load(store).empty()) << "no file yet";

    const auto record = [](int id, const char* name, int64_t time) {
        return json{{BaseEventAchv::EVENT_ID, id}, {BaseEventAchv::EVENT_NAME, name}, {BaseEventAchv::ACHV_TIME, time}};
    };
    const auto save = [&](const json& r) {
        engine::RefPtr<BaseEventAchv> achv(new BaseEventAchv(r));
        achv->release();
        store.saveAchv(achv);
    };
    // The line break in the name must be escaped on disk, or this record would spread over two
    // lines of the file.
    save(record(1, "a\nb", 100));
    // This time does not fit in 32 bits, so it shows that the value stays 64-bit on the way to
    // disk and back.
    save(record(2, "b", 5000000000));
    settleIo();
    // A kill in the middle of an append leaves a torn last line.
    std::ofstream(file("event_achv"), std::ios::app) << R"({"evt_id":9,"evt_na)";
    // This append has to start on a line of its own. Joined to the torn text, record 3 would be
    // unreadable too, and two records would come back instead of three.
    save(record(3, "c", 300));
    settleIo();

    const std::vector<json> got = load(store);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], record(1, "a\nb", 100));
    EXPECT_EQ(got[1], record(2, "b", 5000000000));
    EXPECT_EQ(got[2], record(3, "c", 300));

    engine::RefPtr<BaseEventAchv> achv(new BaseEventAchv(got[1]));
    achv->release();
    EXPECT_EQ(achv->getEventId(), 2);
    EXPECT_EQ(achv->getEventName(), "b");
    EXPECT_EQ(achv->getAchvTime(), 5000000000);

    // Reads the same file, which holds records by now, so the empty result comes from makeAchv and
    // not from missing data.
    PlainStore plain(&m_assets);
    EXPECT_TRUE(load(plain).empty()) << "the base class makes no achievements";
}

TEST(BaseEventAchvTest, ReadersFallBackOnMissingOrWrongKinds) {
    struct Case {
        const char* name;
        json record;
        int32_t id;
        const char* eventName;
        int64_t time;
    };
    // Values are not converted: the text "7" and the fraction 1.5 both read as 0. An id of
    // 5000000000 also gives 0, where cutting it to 32 bits would give 705032704, a plausible but
    // wrong id.
    const Case kCases[] = {
        {"empty", json::object(), 0, "", 0},
        {"wrong kinds", {{"evt_id", "7"}, {"evt_name", 3}, {"achv_time", 1.5}}, 0, "", 0},
        {"id beyond 32 bits", {{"evt_id", 5000000000}}, 0, "", 0},
        {"not an object", json::array({1}), 0, "", 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::RefPtr<BaseEventAchv> achv(new BaseEventAchv(c.record));
        achv->release();
        EXPECT_EQ(achv->getEventId(), c.id);
        EXPECT_EQ(achv->getEventName(), c.eventName);
        EXPECT_EQ(achv->getAchvTime(), c.time);
    }
}

} // namespace
} // namespace liveevents
