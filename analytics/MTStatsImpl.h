#pragma once

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tessera {

/// The state of the in-house reporter: the pending batch (new events, "stats.dat") and the reporting batch
/// (sent, awaiting the server's confirmation, "statsRep.dat"). One per process, created on first use and never
/// freed. Batch steps, file work and requests run one at a time on the engine's IO queue; the operations marked
/// "worker" must only run there.
class MTStatsImpl {
public:
    /// Any thread. The first call queues loadCached() on the worker.
    static MTStatsImpl* shared();

    /// Main thread.
    void onAppEnterBackground();
    /// Main thread.
    void onAppEnterForeground();

    /// Any thread: copies the event and queues its append step; returns at once.
    void addEvent(const nlohmann::json& event);
    /// Queues a task on the IO queue (one worker, tasks in order).
    void performInOffThread(std::function<void()> task);

    /// Worker: reads both cache files (an undecodable one is deleted and logged), then reportToServerIfNeed().
    void loadCached();
    /// Worker: rewrites "stats.dat" with the pending batch, atomically; an empty batch leaves the files alone.
    void saveToCache();
    /// Worker: deletes "statsRep.dat".
    void clearCache();
    /// Worker.
    [[nodiscard]] bool shouldReportNow();
    /// Worker: when a report is due, promotes the pending batch if nothing awaits confirmation and posts the
    /// reporting batch. At most one post is under way.
    void reportToServerIfNeed();

    /// A cache file's bytes as a batch: a MessagePack object whose "events" (when present) is an array and
    /// "uuid" (when present) a text; nullopt otherwise. Never throws.
    [[nodiscard]] static std::optional<nlohmann::json> decodeBatch(const uint8_t* bytes, size_t size);
    /// The Java side's parameter text as JSON; nullopt when it is not JSON. Never throws.
    [[nodiscard]] static std::optional<nlohmann::json> parseParams(const std::string& text);

    /// Pause before a failed batch goes again: 30 s doubling per further failure, at most one hour.
    [[nodiscard]] static int64_t retryPauseSeconds(int failures);

    MTStatsImpl(const MTStatsImpl&) = delete;
    MTStatsImpl& operator=(const MTStatsImpl&) = delete;

private:
    MTStatsImpl();
    ~MTStatsImpl() = default;

    void appendEvent(nlohmann::json event);
    /// Worker: the reply to the post of the batch with `uuid`.
    void onReportDone(bool ok, const nlohmann::json& uuid);
    [[nodiscard]] bool retryPauseOver() const;

    // Worker only.
    nlohmann::json m_pending;
    nlohmann::json m_reporting;
    // Written on the main thread, read on the worker.
    std::atomic<bool> m_background{false};
    /// Seconds since the epoch of the last confirmed report; 0 until the first.
    std::atomic<int64_t> m_lastReportTime{0};
    /// Steady clock seconds; main thread.
    double m_sessionStart = 0;
    const std::string m_clientVersion;

    // Worker only: the post under way and the failures since the last success.
    bool m_inFlight = false;
    int m_failures = 0;
    int64_t m_lastFailureTime = 0;
};

} // namespace tessera
