/*
 * Turns the JSON body of an experiment reply into an apply list, new experiments and an end index,
 * passing over bad entries instead of rejecting the reply. parseExperimentReply walks the two
 * arrays and hands record objects to readRecord, which checks a record's shape before it allocates
 * anything. Members are read through small helpers that answer a neutral value when one is missing
 * or of the wrong type, so the callers test values rather than types.
 */
#include "analytics/ExperimentReply.h"

#include "engine/base/Log.h"

#include "analytics/detail/JsonInt32.h"

#include <nlohmann/json.hpp>

namespace tessera {

namespace {

using nlohmann::json;

/// The member as a 32-bit integer; 0 when missing, not an integer or out of range.
int32_t readInt32(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? 0 : detail::asInt32(*it).value_or(0);
}

std::string readString(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

/// The member when it is an array; an empty one otherwise.
const json& readArray(const json& object, const char* key) {
    // Static because the function returns a reference: a local array would be gone before the
    // caller's loop walks it.
    static const json kEmpty = json::array();
    const auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : kEmpty;
}

void readRecord(const json& record, engine::RefVector<Experiment>& out) {
    const auto scope = record.find("scope");
    const auto conf = record.find("conf");
    if (scope == record.end() || !scope->is_object() || conf == record.end() || !conf->is_object()) {
        engine::logAt(engine::LogLevel::Warning, "Experiment %d skipped: no scope or conf", readInt32(record, "id"));
        return;
    }
    auto* experiment = new Experiment();
    experiment->id = readInt32(record, "id");
    experiment->name = readString(record, "name");
    experiment->scopeMin = readInt32(*scope, "min");
    experiment->scopeMax = readInt32(*scope, "max");
    experiment->groupName = readString(*conf, "groupName");
    for (const json& entry : readArray(*conf, "data")) {
        if (!entry.is_object()) {
            continue;
        }
        const int32_t level = readInt32(entry, "level");
        // Both ends of the scope are allowed: with min 10 and max 20, levels 10 and 20 stay and 21
        // is dropped. An entry without a level reads as 0 and faces the same test.
        if (level < experiment->scopeMin || level > experiment->scopeMax) {
            engine::logAt(engine::LogLevel::Warning, "Invalid puzzle index");
            continue;
        }
        experiment->puzzleMap[level] = readInt32(entry, "puzzleId");
    }
    out.pushBack(experiment);
    // Gives up the reference from new, so the list's own reference is what keeps the experiment
    // alive.
    experiment->release();
}

} // namespace

bool parseExperimentReply(const std::string& body, ExperimentReply& out) {
    // With exceptions off, malformed text yields a discarded value, which fails the object test
    // below.
    const json reply = json::parse(body, nullptr, false);
    if (!reply.is_object()) {
        return false;
    }
    for (const json& entry : readArray(reply, "applyList")) {
        if (!entry.is_object()) {
            continue;
        }
        const int32_t level = readInt32(entry, "level");
        const int32_t puzzleId = readInt32(entry, "puzzleId");
        if (level > 0 && puzzleId > 0) {
            out.applyList[level] = puzzleId;
        }
    }
    for (const json& record : readArray(reply, "matchedExpList")) {
        if (record.is_object()) {
            readRecord(record, out.experiments);
        }
    }
    out.endIndex = readInt32(reply, "endIndex");
    return true;
}

} // namespace tessera
