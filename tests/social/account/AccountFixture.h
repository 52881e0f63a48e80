#pragma once

#include "tests/support/JavaSide.h"

#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/MainThreadWait.h"
#include "engine/testing/TempDir.h"

#include "services/net/NetworkUtils.h"

#include "economy/CoinManager.h"
#include "shell/BaseUrl.h"
#include "social/AccountStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace accounttest {

using engine::testing::LoopbackReply;
using engine::testing::LoopbackServer;
using engine::testing::RecordedRequest;
using nlohmann::json;

/// Set in the second process of a relaunch: the writable folder it shares with the first.
inline const char* relaunchDir() {
    return std::getenv("TESSERA_ACCOUNT_RELAUNCH_DIR");
}

inline constexpr const char* kAvatarBase = "http://127.0.0.1:9/common/";
inline constexpr int64_t kNowMs = 1714560000000; // 2024-05-01 10:40 UTC

// The stores open their files once, so the binary shares one writable folder; the fixture resets the account
// (and with it every store) through signOut before each test.
class AccountEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (const char* dir = relaunchDir()) {
            engine::FileUtils::shared().setWritablePath(dir);
        } else {
            m_dir = std::make_unique<engine::testing::TempDir>();
        }
        kAvatarBaseUrl = kAvatarBase;
    }
    void TearDown() override {
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
        m_dir.reset();
    }

private:
    std::unique_ptr<engine::testing::TempDir> m_dir;
};

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// The record in "guid" as JSON; null when it does not decode.
inline json storedRecord() {
    const std::string bytes = readBytes(getAccountFile());
    json value = json::from_msgpack(bytes, true, false);
    return value.is_discarded() ? json() : value;
}

/// Makes `info` the current record the way a start would: through the file.
inline void setAccount(const AccountInfo& info) {
    const std::vector<uint8_t> bytes = json::to_msgpack(json(info));
    writeBytes(getAccountFile(), std::string(bytes.begin(), bytes.end()));
    AccountStore::shared()->loadData();
}

inline AccountInfo account(const std::string& token, AccountType type, int32_t id = 5) {
    AccountInfo info;
    info.id = id;
    info.token = token;
    info.name = "Ann";
    info.avatar = "a.png";
    info.type = type;
    return info;
}

/// The names of the Java side's calls since the last take.
inline std::vector<std::string> javaMethods() {
    std::vector<std::string> names;
    for (const json& call : testing_jni::JavaSide::takeCalls()) {
        names.push_back(call["method"].get<std::string>());
    }
    return names;
}

inline bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

/// The analytics events that reached the Java side among `calls`.
inline std::vector<std::string> eventsIn(const json& calls) {
    std::vector<std::string> events;
    for (const json& call : calls) {
        if (call["method"] == "onFirebaseEvent") {
            events.push_back(call["args"][0].get<std::string>());
        }
    }
    return events;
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

inline std::vector<std::string> withoutHost(const RecordedRequest& request) {
    std::vector<std::string> lines;
    for (const std::string& line : request.headerLines) {
        if (line.rfind("Host:", 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

struct CountingListener final : AccountListener {
    int calls = 0;
    void onAccountChanged() override { ++calls; }
};

/// A bool callback that records how often and with what it ran.
struct Result {
    int calls = 0;
    bool ok = false;
    std::function<void(bool)> callback() {
        return [this](bool value) {
            ++calls;
            ok = value;
        };
    }
};

inline const json kDeviceFacts = {{"getPackage", "com.vexlo.puzzle"},
                                  {"getCountry", "DE"},
                                  {"getTimeZone", "Europe/Berlin"},
                                  {"getOsVersion", "14"},
                                  {"getModel", "Pixel"},
                                  {"getAdjustId", "adj-1"},
                                  {"getGoogleAdId", "gaid-1"},
                                  {"getVersion", "1.2.3"},
                                  {"getBuild", "45"}};

class AccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::wallclock::setForTesting(kNowMs);
        testing_jni::JavaSide::setConfig({{"facts", kDeviceFacts}});
        m_server = std::make_unique<LoopbackServer>();
        kBaseUrl = m_server->url("/api/");
        tessera::kRequestTimeoutSeconds = 15;
        AccountStore::shared()->signOut();
        testing_jni::JavaSide::takeCalls();
        m_newPlayerCoins = CoinManager::shared()->getCount(kCoins);
        AccountStore::shared()->addListener(&m_listener);
    }
    void TearDown() override {
        AccountStore::shared()->removeListener(&m_listener);
        m_server->releaseHangs();
        for (const std::string& line : m_log.lines()) {
            EXPECT_EQ(line.find("tok-"), std::string::npos) << "a log line holds a token: " << line;
        }
        engine::wallclock::setForTesting(std::nullopt);
    }

    /// Drains the main thread until `done`, then a little longer so that a late extra call would show.
    static void runUntil(const std::function<bool()>& done) {
        ASSERT_TRUE(engine::testing::runMainThreadUntil(done));
        engine::testing::runMainThreadUntil([] { return false; }, 0.05);
    }

    /// A registered guest with this token, saved.
    void registerGuest(const std::string& token) {
        m_server->setReply("/api/user/register",
                           LoopbackReply::make(200, json{{"token", token}, {"id", 7}, {"name", "Ann"}}.dump()));
        Result r;
        AccountStore::shared()->signInAnonymously(r.callback());
        runUntil([&] { return r.calls > 0; });
        ASSERT_TRUE(r.ok);
    }

    engine::testing::LogCapture m_log;
    std::unique_ptr<LoopbackServer> m_server;
    CountingListener m_listener;
    int m_newPlayerCoins = 0;
};

} // namespace accounttest
