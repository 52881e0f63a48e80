/*
 * Adds stamped events to a pending JSON batch and saves the batch as MessagePack, encoded
 * completely in memory before the file is replaced.
 */
#include "analytics/detail/StatsBatch.h"

#include "engine/io/AtomicFile.h"

#include "framework/util/DateUtils.h"

#include <vector>

namespace tessera::detail {

using nlohmann::json;

bool appendToBatch(json& batch, json event, const std::string& clientVersion, int64_t now) {
    if (!event.is_object()) {
        return false;
    }
    if (!batch.is_object()) {
        batch = json::object();
    }
    // A batch just reset to an empty object has no events, so a refusal here always leaves the
    // caller's batch as it was.
    auto events = batch.find("events");
    if (events != batch.end() && events->is_array() && events->size() >= kMaxPendingEvents) {
        return false;
    }
    if (!batch.contains("uuid")) {
        batch["uuid"] = genUuid();
    }
    event["cliVer"] = clientVersion;
    event["createdAt"] = now;
    // Looked up again because the batch may have gained a key since; a value that is not an array
    // gives way to an empty one.
    events = batch.find("events");
    if (events == batch.end() || !events->is_array()) {
        batch["events"] = json::array();
        events = batch.find("events");
    }
    events->push_back(std::move(event));
    return true;
}

bool writeBatchFile(const std::string& path, const json& batch) {
    const std::vector<uint8_t> bytes = json::to_msgpack(batch);
    return engine::writeFileAtomically(path, bytes.data(), bytes.size());
}

} // namespace tessera::detail
