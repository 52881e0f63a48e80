// Random bytes as the body of the experiment reply: the parse must keep only entries it promises to keep
// (apply-list levels and puzzle ids above 0, "data" inside its record's scope) and never throw.
#include "FuzzSupport.h"

#include "analytics/ExperimentReply.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpProcess(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tessera::ExperimentReply reply;
    if (!tessera::parseExperimentReply(std::string(reinterpret_cast<const char*>(data), size), reply)) {
        return 0;
    }
    for (const auto& [level, puzzle] : reply.applyList) {
        if (level <= 0 || puzzle <= 0) {
            fuzz::fail("kept an apply-list entry that is not above 0",
                       std::to_string(level) + " " + std::to_string(puzzle));
        }
    }
    for (const Experiment* experiment : reply.experiments) {
        if (experiment == nullptr) {
            fuzz::fail("a null experiment");
        }
        for (const auto& [level, puzzle] : experiment->puzzleMap) {
            if (level < experiment->scopeMin || level > experiment->scopeMax) {
                fuzz::fail("kept a puzzle outside its scope", std::to_string(level));
            }
            (void)puzzle;
        }
        (void)experiment->getPuzzleIds();
        (void)experiment->getPuzzleId(experiment->scopeMin);
    }
    fuzz::drainPool();
    return 0;
}
