#pragma once

#include "tests/support/JavaSide.h"

#include "engine/base/Clock.h"
#include "engine/base/MainThread.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/MainThreadWait.h"
#include "engine/testing/TempDir.h"

#include "services/net/NetworkUtils.h"

#include "analytics/MTStats.h"
#include "shell/BaseUrl.h"
#include "social/AccountStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace reporttest {

using engine::testing::LoopbackReply;
using engine::testing::LoopbackServer;
using engine::testing::RecordedRequest;
using nlohmann::json;

inline constexpr int64_t kBaseSeconds = 1714560000; // 2024-05-01 10:40 UTC

inline const json kDeviceFacts = {{"getPackage", "com.vexlo.puzzle"},
                                  {"getCountry", "DE"},
                                  {"getTimeZone", "Europe/Berlin"},
                                  {"getOsVersion", "14"},
                                  {"getModel", "Pixel"},
                                  {"getVersion", "1.2.3"},
                                  {"getBuild", "45"},
                                  {"getFirebaseAnalyticsID", "fid-1"}};

/// Set in a child process: the writable folder and the base URL it shares with the parent test.
inline const char* childDir() {
    return std::getenv("TESSERA_REPORT_CHILD_DIR");
}
inline const char* childUrl() {
    return std::getenv("TESSERA_REPORT_CHILD_URL");
}

inline std::string writable(const std::string& name) {
    return engine::FileUtils::shared().getWritablePath() + name;
}
inline std::string statsFile() {
    return writable("stats.dat");
}
inline std::string repFile() {
    return writable("statsRep.dat");
}
inline bool exists(const std::string& path) {
    return std::filesystem::exists(path);
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string msgpack(const json& value) {
    const std::vector<uint8_t> bytes = json::to_msgpack(value);
    return {bytes.begin(), bytes.end()};
}

/// The batch in a cache file; null when missing or not MessagePack.
inline json batchIn(const std::string& path) {
    json value = json::from_msgpack(readBytes(path), true, false);
    return value.is_discarded() ? json() : value;
}

/// The event types of a batch, oldest first.
inline std::vector<std::string> typesOf(const json& batch) {
    std::vector<std::string> types;
    if (batch.is_object() && batch.contains("events")) {
        for (const json& event : batch["events"]) {
            types.push_back(event.value("eventType", ""));
        }
    }
    return types;
}

/// Makes `token` the account's session token the way a start would: through the account file.
inline void setToken(const std::string& token, AccountType type = AccountType::Guest) {
    AccountInfo info;
    info.id = token.empty() ? 0 : 7;
    info.token = token;
    info.type = type;
    writeBytes(getAccountFile(), msgpack(json(info)));
    AccountStore::shared()->loadData();
}

inline std::vector<RecordedRequest> requestsTo(const LoopbackServer& server, const std::string& path) {
    std::vector<RecordedRequest> out;
    for (const RecordedRequest& r : server.requests()) {
        if (r.path == path) {
            out.push_back(r);
        }
    }
    return out;
}

/// The bodies of the "event" posts the server saw, parsed.
inline std::vector<json> eventPosts(const LoopbackServer& server) {
    std::vector<json> bodies;
    for (const RecordedRequest& r : requestsTo(server, "/api/event")) {
        bodies.push_back(json::parse(r.body, nullptr, false));
    }
    return bodies;
}

/// Runs what the IO queue holds, the main-thread work it posted, and what that queued back.
inline void settleQueues() {
    auto& pool = engine::TaskPool::shared();
    pool.waitIdle(engine::TaskPool::Queue::IO);
    engine::mainthread::drain();
    pool.waitIdle(engine::TaskPool::Queue::IO);
}

/// Drains the main thread until `done` (the IO queue idle after it).
inline void runUntil(const std::function<bool()>& done) {
    ASSERT_TRUE(engine::testing::runMainThreadUntil(done));
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
}

/// A short quiet spell on the main thread, so that a request that should not happen would show.
inline void quietly() {
    engine::testing::runMainThreadUntil([] { return false; }, 0.05);
    settleQueues();
}

inline void setWallClock(int64_t seconds) {
    engine::wallclock::setForTesting(seconds * 1000);
}

/// Another process of this binary running `filter` on `dir` with `url`; its exit status.
int runChild(const std::string& filter, const std::string& dir, const std::string& url, const std::string& which = "");

/// The end of a child: nothing runs at exit, as when the system kills the app.
[[noreturn]] void endChild();

} // namespace reporttest
