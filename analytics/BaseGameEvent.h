#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

#include "framework/util/EventAsset.h"

#include <nlohmann/json.hpp>

#include <ctime>
#include <string>

namespace tessera {

class BaseEventStore;

/// A live event made from one ready package: its "config.json" gives the times and texts, its store keeps its
/// values. Games derive their events from it. Main thread.
class BaseGameEvent : public engine::Ref {
public:
    /// Kept in the store under "st"; the framework writes only 2 (removed by the store), the rest is the game's.
    using State = int;

    /// Retains the asset and reads its config.
    explicit BaseGameEvent(EventAsset* asset);
    ~BaseGameEvent() override;

    /// config = the package's "config.json"; null when missing or malformed.
    virtual void loadConfigs();
    /// The store that keeps this event's values.
    virtual BaseEventStore* getStore() = 0;

    [[nodiscard]] int getId() const;
    [[nodiscard]] EventAsset* getAsset() const { return asset.get(); }
    [[nodiscard]] const nlohmann::json& getConfig() const { return config; }

    /// The config's text under `key` read as "%Y-%m-%d %H:%M" local time, in seconds since the epoch; 0 when
    /// missing or unreadable.
    [[nodiscard]] std::time_t getTimeConfig(const std::string& key) const;
    [[nodiscard]] std::time_t getStartTime() const { return getTimeConfig("start"); }
    [[nodiscard]] std::time_t getEndTime() const { return getTimeConfig("end"); }
    /// End time minus the wall clock, in seconds; negative once the event is over.
    [[nodiscard]] float getTimeLeft() const;
    /// "" when absent or not a string.
    [[nodiscard]] std::string getString(const std::string& key) const;

    [[nodiscard]] State getState();
    void setState(State state);
    [[nodiscard]] int getFinishCount();
    void setFinishCount(int count);

protected:
    engine::RefPtr<EventAsset> asset;
    nlohmann::json config;
};

} // namespace tessera
