#pragma once

#include "engine/base/RefVector.h"

#include "analytics/Experiment.h"

#include <cstdint>
#include <map>
#include <string>

namespace tessera {

/// The server's answer to "experiment?index=%d", read without trusting it.
struct ExperimentReply {
    /// The valid apply-list entries (level and puzzle id both above 0), by level; a later entry wins.
    std::map<int32_t, int32_t> applyList;
    /// One new experiment in state New per readable record, in reply order.
    engine::RefVector<Experiment> experiments;
    int32_t endIndex = 0;
};

/// Fills `out` from a reply body; false (out unspecified) when the body is not a JSON object. Missing keys
/// read as empty, numbers that are not 32-bit integers as 0; a record that is not an object, or whose "scope"
/// or "conf" is not one, is skipped; a "data" entry outside its record's scope is dropped ("Invalid puzzle
/// index"). Never throws; usable from any thread that owns `out`.
bool parseExperimentReply(const std::string& body, ExperimentReply& out);

} // namespace tessera
