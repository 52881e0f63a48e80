/*
 * Shared ground for the live-event tests: byte-level file helpers, a pinned clock and zone, and a
 * loopback server that plays both the API and the package host. SetUp points the process-wide
 * settings at the server and signs a player in; TearDown lets pending work finish before it undoes
 * the clock and the loopback permission. Work under test hops between the IO queue and the main
 * thread, so tests call settleIo or one of the waiting helpers before they look at results.
 */
#pragma once

#include "tests/support/JavaSide.h"
#include "tests/support/ZipWriter.h"

#include "engine/base/Clock.h"
#include "engine/base/MainThread.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/MainThreadWait.h"
#include "engine/testing/TempDir.h"

#include "framework/util/JsonUtils.h"
#include "services/net/NetworkUtils.h"

#include "analytics/BaseEventStore.h"
#include "analytics/EventAssetManager.h"
#include "shell/BaseUrl.h"
#include "social/AccountStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace liveevents {

using engine::testing::LoopbackReply;
using engine::testing::LoopbackServer;
using engine::testing::RecordedRequest;
using nlohmann::json;

// In milliseconds. Saved times are in seconds, so tests compare them with kNowMs / 1000, which is
// 1714560000.
inline constexpr int64_t kNowMs = 1714560000000; // 2024-05-01 10:40 UTC
inline constexpr const char* kToken = "tok-live";

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // bytes can be read back at once.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Object keys come out sorted, so equal values give equal bytes and files can be compared byte for
// byte.
inline std::string msgpack(const json& value) {
    const std::vector<uint8_t> bytes = json::to_msgpack(value);
    return {bytes.begin(), bytes.end()};
}

/// The bytes of a real zip archive with these entries.
inline std::string zipBytes(const testsupport::ZipEntries& entries) {
    // One fixed name in the writable folder, so calls must not overlap. The file is deleted again
    // to leave no trace in the folder under test.
    const std::string scratch = engine::FileUtils::shared().getWritablePath() + "scratch.zip";
    EXPECT_TRUE(testsupport::writeZip(scratch, entries));
    std::string bytes = readBytes(scratch);
    std::filesystem::remove(scratch);
    return bytes;
}

/// Every file and folder under `root`, relative to it, sorted; folders end with "/".
inline std::vector<std::string> treeOf(const std::string& root) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!std::filesystem::exists(root, ec)) {
        return out;
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
        std::string rel = std::filesystem::relative(entry.path(), root).string();
        out.push_back(entry.is_directory() ? rel + "/" : rel);
    }
    std::sort(out.begin(), out.end());
    return out;
}

/// Runs the IO queue and the main-thread hand-backs until both are quiet.
inline void settleIo() {
    // A callback run by drain may queue more IO, which the next round picks up. Three rounds cover
    // such chains.
    for (int i = 0; i < 3; ++i) {
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
        engine::mainthread::drain();
    }
}

inline std::vector<RecordedRequest> requestsTo(const LoopbackServer& server, const std::string& path) {
    std::vector<RecordedRequest> out;
    for (const RecordedRequest& r : server.requests()) {
        // The path excludes the query, so a GET with ?type=total counts under /api/user/quantile,
        // and so does a POST.
        if (r.path == path) {
            out.push_back(r);
        }
    }
    return out;
}

/// A fresh writable folder, a loopback server as the API and the package host, a signed-in player, the pinned
/// clock and zone, and an empty Java call log.
class LiveEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::wallclock::setForTesting(kNowMs);
        engine::timezone::set("UTC");
        testing_jni::JavaSide::setConfig(json::object());
        m_server = std::make_unique<LoopbackServer>();
        kBaseUrl = m_server->url("/api/");
        // Set again for each test, because some tests shorten it.
        tessera::kRequestTimeoutSeconds = 15;
        tessera::kAllowLoopbackEventPackages = true;
        // The account file has to exist before loadData reads it.
        writeBytes(engine::FileUtils::shared().getWritablePath() + "guid",
                   msgpack({{"id", 5}, {"token", kToken}, {"type", 0}}));
        AccountStore::shared()->loadData();
        // Drops the Java calls made during set-up, so a test sees just its own.
        testing_jni::JavaSide::takeCalls();
    }
    void TearDown() override {
        // Hanging replies are let go first, so the requests waiting on them can end. The clock
        // stays pinned until the queues have run down.
        m_server->releaseHangs();
        settleIo();
        tessera::kAllowLoopbackEventPackages = false;
        engine::wallclock::setForTesting(std::nullopt);
        engine::timezone::set("UTC");
    }

    /// The writable folder + name.
    [[nodiscard]] std::string file(const std::string& name) const { return m_dir.file(name); }
    [[nodiscard]] std::string cache(const std::string& name) const { return m_dir.file("event_cache/" + name); }

    /// The list file as JSON; null when missing or not MessagePack.
    [[nodiscard]] json listFile() const { return tessera::parseMsgPackFile(cache("assets.json")); }

    void setActivities(const json& activities) {
        m_server->setReply("/api/activity", LoopbackReply::make(200, json{{"activities", activities}}.dump()));
    }

    /// checkUpdate, then waits for the list's reply and for every download and unpacking it started.
    void checkUpdateAndSettle(tessera::EventAssetManager& manager) {
        // Counting first keeps log lines of earlier updates from ending the wait. The wait depends
        // on this log text, so rewording the message would make it time out.
        const size_t before = m_log.count("[EventAssets] event list");
        manager.checkUpdate();
        ASSERT_TRUE(
            engine::testing::runMainThreadUntil([&] { return m_log.count("[EventAssets] event list") > before; }));
        settleDownloads(manager);
    }

    void settleDownloads(tessera::EventAssetManager& manager) {
        // State 1 marks an asset still being fetched or unpacked. A failed ASSERT leaves this
        // helper but not the test that called it.
        ASSERT_TRUE(engine::testing::runMainThreadUntil([&] {
            settleIo();
            return manager.findAsset([](tessera::EventAsset* a) { return a->state == 1; }) == nullptr;
        }));
        settleIo();
    }

    /// A package served at /pkg/<name>; returns its URL.
    std::string servePackage(const std::string& name, const testsupport::ZipEntries& entries) {
        m_server->setReply("/pkg/" + name, LoopbackReply::make(200, zipBytes(entries)));
        return m_server->url("/pkg/" + name);
    }

    // Declared first and so destroyed last: the folder outlives the log capture and the server.
    engine::testing::TempDir m_dir;
    engine::testing::LogCapture m_log;
    std::unique_ptr<LoopbackServer> m_server;
};

} // namespace liveevents
