/*
 * Reads an event's settings from its package's JSON and passes its saved values through to a
 * store. The text lookup underlies the time lookups, which underlie the time left, so a missing
 * config ends as an empty string, a time of 0 and a negative time left. State and finish count are
 * not cached here: each call asks getStore() again, and without a store reads give 0 and writes do
 * nothing.
 */
#include "analytics/BaseGameEvent.h"

#include "engine/base/Clock.h"

#include "framework/util/JsonUtils.h"

#include "analytics/BaseEventStore.h"

#include <time.h>

namespace tessera {

BaseGameEvent::BaseGameEvent(EventAsset* eventAsset) : asset(eventAsset) {
    // Virtual calls in a constructor reach this class's own loadConfigs, as intended.
    BaseGameEvent::loadConfigs();
}

BaseGameEvent::~BaseGameEvent() = default;

void BaseGameEvent::loadConfigs() {
    config = asset ? parseJsonFile(asset->getPath("config.json")) : nlohmann::json();
}

int BaseGameEvent::getId() const {
    return asset ? asset->id : 0;
}

std::time_t BaseGameEvent::getTimeConfig(const std::string& key) const {
    const std::string text = getString(key);
    if (text.empty()) {
        return 0;
    }
    std::tm tm{};
    // Fields the format does not name stay zero from tm{}, and strptime ignores text after the
    // minutes, so a time written 10:30:59 reads as 10:30:00.
    if (::strptime(text.c_str(), "%Y-%m-%d %H:%M", &tm) == nullptr) {
        return 0;
    }
    // Let the C library decide on summer time: a fixed 0 puts every summer date an hour off.
    tm.tm_isdst = -1;
    const std::time_t seconds = engine::timezone::fromLocal(tm);
    return seconds == static_cast<std::time_t>(-1) ? 0 : seconds;
}

float BaseGameEvent::getTimeLeft() const {
    // The subtraction is done in double because a float near 1.7 billion seconds moves in steps of
    // 128; only the much smaller difference is narrowed.
    const double now = static_cast<double>(engine::wallclock::nowMs()) / 1000.0;
    return static_cast<float>(static_cast<double>(getEndTime()) - now);
}

std::string BaseGameEvent::getString(const std::string& key) const {
    if (!config.is_object()) {
        return "";
    }
    auto it = config.find(key);
    return it != config.end() && it->is_string() ? it->get<std::string>() : "";
}

BaseGameEvent::State BaseGameEvent::getState() {
    BaseEventStore* store = getStore();
    return store != nullptr ? store->getEventIntValue(this, "st") : 0;
}

void BaseGameEvent::setState(State state) {
    if (BaseEventStore* store = getStore()) {
        store->setEventValue(this, "st", state);
    }
}

int BaseGameEvent::getFinishCount() {
    BaseEventStore* store = getStore();
    return store != nullptr ? store->getFinishCount(this) : 0;
}

void BaseGameEvent::setFinishCount(int count) {
    if (BaseEventStore* store = getStore()) {
        store->setFinishCount(this, count);
    }
}

} // namespace tessera
