/*
 * Collects events in a pending batch, moves it to a reporting batch when a report is due, and
 * posts that until the server confirms it. An event goes from addEvent to appendEvent on the IO
 * queue, is cached on disk, and then reportToServerIfNeed asks shouldReportNow whether to send.
 * onReportDone closes the cycle by dropping the confirmed batch or starting a retry pause. Both
 * batches are touched on the worker alone, so they need no lock, and new events gather in one
 * while the other awaits its reply.
 */
#include "analytics/MTStatsImpl.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"

#include "framework/util/DateUtils.h"
#include "services/net/NetworkUtils.h"

#include "analytics/MTStats.h"
#include "analytics/detail/MTStatsSettings.h"
#include "analytics/detail/StatsBatch.h"
#include "bridge/Maple.h"
#include "social/AccountStore.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tessera {

namespace {

using nlohmann::json;

constexpr double kReportIntervalSeconds = 300;
constexpr double kMinSessionSeconds = 5;
constexpr int64_t kFirstRetryPause = 30;
constexpr int64_t kLongestRetryPause = 3600;

std::string pendingFile() {
    return engine::FileUtils::shared().getWritablePath() + "stats.dat";
}

std::string reportingFile() {
    return engine::FileUtils::shared().getWritablePath() + "statsRep.dat";
}

bool hasEvents(const json& batch) {
    if (!batch.is_object()) {
        return false;
    }
    const auto events = batch.find("events");
    return events != batch.end() && events->is_array();
}

/// The batch in `path`; empty when the file is missing, and deleted with `complaint` when it does not decode.
json readBatch(const std::string& path, const char* complaint) {
    auto& files = engine::FileUtils::shared();
    if (!files.isFileExist(path)) {
        return json();
    }
    const engine::Data bytes = files.getDataFromFile(path);
    if (std::optional<json> batch = MTStatsImpl::decodeBatch(bytes.getBytes(), bytes.getSize())) {
        return std::move(*batch);
    }
    files.removeFile(path);
    engine::logAt(engine::LogLevel::Error, "%s", complaint);
    return json();
}

} // namespace

MTStatsImpl* MTStatsImpl::shared() {
    // Leaked on purpose: the worker may still hold tasks for it while the process exits.
    static MTStatsImpl* instance = [] {
        auto* impl = new MTStatsImpl();
        // The load is queued before any caller gets the pointer. As the queue runs in order, it
        // comes before the first append; a later load would overwrite m_pending and lose events
        // already added.
        impl->performInOffThread([impl] { impl->loadCached(); });
        return impl;
    }();
    return instance;
}

MTStatsImpl::MTStatsImpl() : m_sessionStart(engine::steadyclock::now()), m_clientVersion(maple::getVersion()) {}

void MTStatsImpl::onAppEnterBackground() {
    // Set before the event is queued, so that the end_session append already sees the background
    // state and does not send a new batch merely for its age or size.
    m_background = true;
    const double session = engine::steadyclock::now() - m_sessionStart;
    if (session < kMinSessionSeconds) {
        return;
    }
    // The cast drops the fraction: a session of 65.7 s is reported as 65.
    addEvent({{"eventType", "end_session"}, {"params", {{"duration", static_cast<int64_t>(session)}}}});
}

void MTStatsImpl::onAppEnterForeground() {
    m_sessionStart = engine::steadyclock::now();
    m_background = false;
    performInOffThread([this] { reportToServerIfNeed(); });
}

void MTStatsImpl::addEvent(const json& event) {
    performInOffThread([this, copy = event]() mutable { appendEvent(std::move(copy)); });
}

void MTStatsImpl::performInOffThread(std::function<void()> task) {
    engine::TaskPool::shared().enqueue(engine::TaskPool::Queue::IO, std::move(task));
}

void MTStatsImpl::appendEvent(json event) {
    // At the cap the new event is dropped and the older ones stay, so the batch stops growing
    // until a report takes it away.
    if (hasEvents(m_pending) && m_pending["events"].size() >= detail::kMaxPendingEvents) {
        engine::logAt(engine::LogLevel::Warning, "too many events to report, ignore");
        return;
    }
    if (!detail::appendToBatch(m_pending, std::move(event), m_clientVersion,
                               static_cast<int64_t>(engine::wallclock::now()))) {
        return;
    }
    saveToCache();
    reportToServerIfNeed();
}

void MTStatsImpl::loadCached() {
    m_reporting = readBatch(reportingFile(), "failed to parse stats reporting");
    m_pending = readBatch(pendingFile(), "failed to parse stats cache");
    reportToServerIfNeed();
}

void MTStatsImpl::saveToCache() {
    if (m_pending.empty()) {
        return;
    }
    // A failed write keeps the previous file; the batch stays in memory and the next append tries again.
    (void)detail::writeBatchFile(pendingFile(), m_pending);
}

void MTStatsImpl::clearCache() {
    engine::FileUtils::shared().removeFile(reportingFile());
}

bool MTStatsImpl::shouldReportNow() {
    if (AccountStore::shared()->getToken().empty()) {
        return false;
    }
    // One post at a time: a second post of the same batch could confirm it twice.
    if (m_inFlight) {
        return false;
    }
    // An unconfirmed batch goes first, and neither the background state nor a real-time event
    // shortens or extends its pause. New events wait in m_pending meanwhile.
    if (!m_reporting.empty()) {
        return retryPauseOver();
    }
    if (!hasEvents(m_pending) || m_pending["events"].empty()) {
        return false;
    }
    const json& last = m_pending["events"].back();
    if (!last.is_object()) {
        return false;
    }
    if (const auto type = last.find("eventType"); type != last.end() && type->is_string()) {
        if (detail::isRealTimeEvent(type->get_ref<const std::string&>())) {
            return true;
        }
    }
    // Stands after the real-time test, so such an event can still go out in the background, while
    // age and size trigger nothing there.
    if (m_background) {
        return false;
    }
    // Until the first confirmed report the stored time is 0, so the age counts from the epoch and
    // one event is enough to make the batch due.
    if (elapsed(static_cast<time_t>(m_lastReportTime.load())) > kReportIntervalSeconds) {
        return true;
    }
    const int size = detail::eventReportSize();
    return size <= 0 || m_pending["events"].size() >= static_cast<size_t>(size);
}

void MTStatsImpl::reportToServerIfNeed() {
    if (!shouldReportNow()) {
        return;
    }
    if (m_reporting.empty()) {
        // The promoted batch reaches its own file before "stats.dat" goes, so a kill between the two steps
        // cannot lose it (both files then hold it, and it is sent once more at most).
        if (!detail::writeBatchFile(reportingFile(), m_pending)) {
            engine::logAt(engine::LogLevel::Warning, "stats report: the batch stays pending, it could not be saved");
            return;
        }
        // The empty object left behind counts as no batch, both for hasEvents and for saveToCache.
        m_reporting = std::exchange(m_pending, json::object());
        engine::FileUtils::shared().removeFile(pendingFile());
    }
    // Renewed at each attempt, so a batch sent again carries the time of that post and not of the
    // first one.
    m_reporting["clientTimestamp"] = static_cast<int64_t>(engine::wallclock::now());
    m_inFlight = true;
    const json uuid = m_reporting.value("uuid", json());
    NetworkUtils::POST("event", m_reporting, [this, uuid](bool ok, const std::string&) {
        if (ok) {
            m_lastReportTime = static_cast<int64_t>(engine::wallclock::now());
        }
        // The in-flight flag, the failure count and the batches belong to the worker, so the reply
        // is handled there, whichever thread it arrives on.
        performInOffThread([this, ok, uuid] { onReportDone(ok, uuid); });
    });
}

void MTStatsImpl::onReportDone(bool ok, const json& uuid) {
    // Cleared on failure too; otherwise shouldReportNow would refuse every later post.
    m_inFlight = false;
    if (!ok) {
        m_lastFailureTime = static_cast<int64_t>(engine::wallclock::now());
        ++m_failures;
        engine::logAt(engine::LogLevel::Warning, "stats report failed; the batch goes again in %lld s or later",
                      static_cast<long long>(retryPauseSeconds(m_failures)));
        return;
    }
    m_failures = 0;
    if (m_reporting.is_object() && m_reporting.value("uuid", json()) == uuid) {
        // The file goes together with the batch in memory, or the next start would load and send
        // it again. The pending batch is not posted from here: the next append or return to the
        // foreground checks it.
        clearCache();
        m_reporting = json();
    }
}

int64_t MTStatsImpl::retryPauseSeconds(int failures) {
    if (failures <= 0) {
        return 0;
    }
    // One failure gives 30 s, two give 60 and seven 1920; the eighth reaches 3840 and is cut to
    // 3600. The loop stops once the limit is reached, so a large count cannot overflow.
    int64_t pause = kFirstRetryPause;
    for (int i = 1; i < failures && pause < kLongestRetryPause; ++i) {
        pause *= 2;
    }
    return std::min(pause, kLongestRetryPause);
}

bool MTStatsImpl::retryPauseOver() const {
    // m_failures starts at 0 in a new process, so a batch read back from "statsRep.dat" has no
    // pause to wait out.
    const int64_t since = static_cast<int64_t>(engine::wallclock::now()) - m_lastFailureTime;
    // A clock set back counts as the pause being over rather than as a pause that never ends.
    return m_failures == 0 || since < 0 || since >= retryPauseSeconds(m_failures);
}

std::optional<json> MTStatsImpl::decodeBatch(const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size == 0) {
        return std::nullopt;
    }
    // Strict mode rejects bytes left over after the object, and with exceptions off damaged input
    // yields a discarded value.
    json batch = json::from_msgpack(bytes, bytes + size, true, false);
    if (batch.is_discarded() || !batch.is_object()) {
        return std::nullopt;
    }
    if (const auto events = batch.find("events"); events != batch.end() && !events->is_array()) {
        return std::nullopt;
    }
    if (const auto uuid = batch.find("uuid"); uuid != batch.end() && !uuid->is_string()) {
        return std::nullopt;
    }
    return batch;
}

std::optional<json> MTStatsImpl::parseParams(const std::string& text) {
    json value = json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

} // namespace tessera
