#pragma once

#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"

#include "analytics/BaseEventAchv.h"
#include "analytics/BaseGameEvent.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace tessera {

class EventAsset;
class EventAssetManager;

/// Keeps the live events' integer values ("event_states", MessagePack {"<id>": {"<key>": int}}), picks the active
/// event from the ready packages and logs achievements ("event_achv", one JSON record a line). Games derive
/// their store from it. Main thread; the files are written and read on the IO queue, in posting order.
class BaseEventStore {
public:
    /// The held event while its asset is not removed; else the event of the first ready package, or null.
    /// Borrowed.
    virtual BaseGameEvent* getActiveEvent();
    virtual ~BaseEventStore();
    BaseEventStore(const BaseEventStore&) = delete;
    BaseEventStore& operator=(const BaseEventStore&) = delete;

    /// A new event for a ready asset; the caller takes the reference.
    virtual BaseGameEvent* createEvent(EventAsset* asset) = 0;
    /// An achievement object for one stored record, the caller taking the reference; null in the base.
    virtual BaseEventAchv* makeAchv(const nlohmann::json& record);

    /// Reads "event_states" once. A file that does not decode to an object is renamed to
    /// "event_states.corrupt" (kept for inspection) and the store starts empty.
    void loadStates();
    /// 0 when absent or not an integer.
    [[nodiscard]] int getEventIntValue(BaseGameEvent* event, const std::string& key) const;
    /// Sets the value and saves.
    void setEventValue(BaseGameEvent* event, const std::string& key, int value);
    /// Encodes the document here and replaces the file atomically on the IO queue.
    void saveStates();
    [[nodiscard]] int getFinishCount(BaseGameEvent* event) const { return getEventIntValue(event, "fc"); }
    void setFinishCount(BaseGameEvent* event, int count) { setEventValue(event, "fc", count); }

    /// State 2, the package removed through the asset manager, and the store lets go of it when active.
    void removeEvent(BaseGameEvent* event);
    /// Appends the record's line to "event_achv" (on the IO queue).
    void saveAchv(BaseEventAchv* achv);
    /// Reads "event_achv" on the IO queue and calls `done` on the main thread with makeAchv's objects, in file
    /// order. Lines that are not JSON (a torn last line) are skipped. A missing file gives an empty list.
    void loadAchvs(std::function<void(const engine::RefVector<BaseEventAchv>&)> done);

    [[nodiscard]] std::string getStatesPath() const { return m_statesPath; }
    [[nodiscard]] std::string getAchvPath() const { return m_achvPath; }

protected:
    /// On the current writable folder; `assets` null means EventAssetManager::shared().
    explicit BaseEventStore(EventAssetManager* assets = nullptr);

    engine::RefPtr<BaseGameEvent> activeEvent;
    nlohmann::json states;

private:
    [[nodiscard]] EventAssetManager* assetManager() const;

    EventAssetManager* m_assets = nullptr;
    std::string m_statesPath;
    std::string m_achvPath;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

/// The records of an achievement log's text in order, skipping lines that are not JSON. Any thread.
[[nodiscard]] std::vector<nlohmann::json> parseAchievementLog(const std::string& text);

} // namespace tessera
