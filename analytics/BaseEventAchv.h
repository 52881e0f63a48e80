#pragma once

#include "engine/base/Ref.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace tessera {

/// One achievement won in a live event: a record {"evt_id", "evt_name", "achv_time"}. Games derive their own
/// kinds and make them in BaseEventStore::makeAchv. Main thread (reference counted).
class BaseEventAchv : public engine::Ref {
public:
    static constexpr const char* EVENT_ID = "evt_id";
    static constexpr const char* EVENT_NAME = "evt_name";
    static constexpr const char* ACHV_TIME = "achv_time";

    /// Keeps a copy of `record` (any JSON value; the readers below fall back when it is not an object).
    explicit BaseEventAchv(nlohmann::json record = nlohmann::json::object());
    ~BaseEventAchv() override = default;

    /// 0 when absent or not an integer.
    [[nodiscard]] int32_t getEventId() const;
    /// "" when absent or not a string.
    [[nodiscard]] std::string getEventName() const;
    /// In the unit the game writes; 0 when absent or not an integer.
    [[nodiscard]] int64_t getAchvTime() const;
    [[nodiscard]] nlohmann::json toJson() const { return m_record; }

protected:
    nlohmann::json m_record;
};

} // namespace tessera
