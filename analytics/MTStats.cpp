#include "analytics/MTStats.h"

#include "engine/base/Log.h"

#include <atomic>

namespace tessera {

namespace {
void noteOff() {
    static std::atomic<bool> logged{false};
    if (!logged.exchange(true)) engine::logAt(engine::LogLevel::Info, "MTStats: in-house reporter not built; events are not kept");
}
} // namespace

void MTStats::onAppLaunch() { noteOff(); }
void MTStats::onAppEnterBackground() { noteOff(); }
void MTStats::onAppEnterForeground() { noteOff(); }
void MTStats::onEvent(const std::string&) { noteOff(); }
void MTStats::onEvent(const std::string&, const nlohmann::json&) { noteOff(); }
void MTStats::onEvent(const std::string&, const std::string&) { noteOff(); }
void MTStats::setRealTimeEvents(const std::vector<std::string>&) { noteOff(); }
void MTStats::setEventReportSize(int) { noteOff(); }
void MTStats::disableDefaultSTesseraKey() { noteOff(); }

} // namespace tessera
