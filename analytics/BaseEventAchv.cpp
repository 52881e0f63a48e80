/*
 * Reads typed fields out of an achievement's JSON record, giving 0 or an empty string instead of
 * throwing when a field is missing, has another type or does not fit.
 */
#include "analytics/BaseEventAchv.h"

#include <limits>

namespace tessera {

namespace {

int64_t integerAt(const nlohmann::json& record, const char* key) {
    if (!record.is_object()) {
        return 0;
    }
    auto it = record.find(key);
    if (it == record.end()) {
        return 0;
    }
    if (it->is_number_unsigned()) {
        // The JSON library keeps non-negative parsed integers as unsigned, so those above the
        // signed 64-bit maximum are turned to 0 before the cast.
        const auto value = it->get<uint64_t>();
        return value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? 0 : static_cast<int64_t>(value);
    }
    return it->is_number_integer() ? it->get<int64_t>() : 0;
}

} // namespace

BaseEventAchv::BaseEventAchv(nlohmann::json record) : m_record(std::move(record)) {}

int32_t BaseEventAchv::getEventId() const {
    const int64_t id = integerAt(m_record, EVENT_ID);
    // An id outside 32 bits, such as 3000000000, reads as 0 instead of wrapping.
    return id < std::numeric_limits<int32_t>::min() || id > std::numeric_limits<int32_t>::max()
               ? 0
               : static_cast<int32_t>(id);
}

std::string BaseEventAchv::getEventName() const {
    if (!m_record.is_object()) {
        return "";
    }
    auto it = m_record.find(EVENT_NAME);
    return it != m_record.end() && it->is_string() ? it->get<std::string>() : "";
}

int64_t BaseEventAchv::getAchvTime() const {
    return integerAt(m_record, ACHV_TIME);
}

} // namespace tessera
