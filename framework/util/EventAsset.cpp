/*
 * Maps event packages to their folders on disk and to and from JSON. The list overloads build on
 * the single-asset ones.
 */
#include "framework/util/EventAsset.h"

#include "engine/io/FileUtils.h"

#include "framework/util/detail/JsonRead.h"

namespace tessera {

std::string eventCacheDirectory() {
    return engine::FileUtils::shared().getWritablePath() + "event_cache";
}

std::string EventAsset::getPath(const std::string& fileName) const {
    std::string path = eventCacheDirectory() + "/" + std::to_string(id);
    // With id 7 the result ends in "event_cache/7", or "event_cache/7/a.png" for "a.png".
    if (!fileName.empty()) {
        path += "/" + fileName;
    }
    return path;
}

void to_json(nlohmann::json& j, const EventAsset& asset) {
    j = nlohmann::json{{"id", asset.id}, {"name", asset.name}, {"resource", asset.resource}, {"st", asset.state}};
}

void from_json(const nlohmann::json& j, EventAsset& asset) {
    if (!j.is_object()) {
        return;
    }
    detail::readInt(j, "id", asset.id, true);
    detail::readString(j, "name", asset.name);
    detail::readString(j, "resource", asset.resource);
    detail::readInt(j, "st", asset.state, false);
}

void to_json(nlohmann::json& j, const engine::RefVector<EventAsset>& assets) {
    // An array already in j is kept and appended to; any other value is replaced by an empty
    // array.
    if (!j.is_array()) {
        j = nlohmann::json::array();
    }
    for (const EventAsset* asset : assets) {
        j.push_back(*asset);
    }
}

void from_json(const nlohmann::json& j, engine::RefVector<EventAsset>& assets) {
    // Iterating over a plain number or string would yield that value as one element, so scalars
    // are turned away here.
    if (!j.is_array() && !j.is_object()) {
        return;
    }
    for (const auto& element : j) {
        auto* asset = new EventAsset();
        from_json(element, *asset);
        assets.pushBack(asset);
        // The list holds its own reference; releasing the one from new leaves it the sole owner.
        asset->release();
    }
}

} // namespace tessera
