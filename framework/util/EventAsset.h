#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tessera {

/// One live-event package. Reference counted; lists of assets retain their elements.
class EventAsset : public engine::Ref {
public:
    EventAsset() = default;
    ~EventAsset() override = default;

    /// The package's unpack folder (eventCacheDirectory() + "/" + id), then "/" and `fileName` when it is not
    /// empty. Nothing is checked: `fileName` is joined as it stands.
    [[nodiscard]] virtual std::string getPath(const std::string& fileName) const;

    int id = 0;
    std::string name;
    /// Absolute URL of the package's zip file.
    std::string resource;
    /// 0 announced, 1 downloading, 2 failed (download again), 3 ready, 4 removed.
    int state = 0;
};

/// The folder of every package's files: the writable path + "event_cache" (no trailing "/").
[[nodiscard]] std::string eventCacheDirectory();

/// {"id", "name", "resource", "st"}; replaces j.
void to_json(nlohmann::json& j, const EventAsset& asset);
/// Reads each member that is present and of a usable type; everything else keeps its value. Never throws.
void from_json(const nlohmann::json& j, EventAsset& asset);

/// Appends one object per asset to j, in list order.
void to_json(nlohmann::json& j, const engine::RefVector<EventAsset>& assets);
/// Appends a new asset for every element of j (array elements or object member values); a non-object
/// element gives an asset with empty fields. Never throws.
void from_json(const nlohmann::json& j, engine::RefVector<EventAsset>& assets);

} // namespace tessera
