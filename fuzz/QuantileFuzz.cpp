// Random bytes as the score-distribution reply (or the "quantileData" file once decoded): an accepted bucket
// list must rank every score inside [0, 0.999], monotonically in the score.
#include "FuzzSupport.h"

#include "analytics/QuantileManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Offers the input to readBuckets in up to three forms: the JSON document, its "buckets" member,
// and the "buckets" member of the same bytes read as MessagePack. Both parsers run with exceptions
// off, so malformed bytes give a discarded value. A refused list ends the check quietly; only
// accepted ones are ranked.
void checkRanks(const nlohmann::json& value) {
    const auto buckets = QuantileManager::readBuckets(value);
    if (!buckets) {
        return;
    }
    std::vector<int> scores = {INT_MIN, -1, 0, 1, INT_MAX};
    for (const QuantileData& b : *buckets) {
        scores.push_back(b.mean - 1);
        scores.push_back(b.mean);
        scores.push_back(b.mean / 2);
    }
    // Sorted, each rank need only be compared with the one before. A mean of 100 adds 99, 100 and
    // 50, giving INT_MIN, -1, 0, 1, 50, 99, 100, INT_MAX.
    std::sort(scores.begin(), scores.end());
    float last = 0;
    for (const int score : scores) {
        const float rank = QuantileManager::rankIn(*buckets, score);
        // The finite test is needed because NaN compares false with both bounds and would pass
        // them.
        if (!std::isfinite(rank) || rank < 0 || rank > 0.999f) {
            fuzz::fail("a rank outside [0, 0.999]", std::to_string(score) + " " + std::to_string(rank));
        }
        // Equal ranks are allowed; only a drop fails.
        if (rank < last) {
            fuzz::fail("a higher score ranks lower", std::to_string(score));
        }
        last = rank;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpProcess(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
    if (!doc.is_discarded()) {
        checkRanks(doc);
        if (doc.is_object() && doc.contains("buckets")) {
            checkRanks(doc["buckets"]);
        }
    }
    // The file's form: the same document as MessagePack.
    const nlohmann::json file = nlohmann::json::from_msgpack(body, true, false);
    if (!file.is_discarded() && file.is_object() && file.contains("buckets")) {
        checkRanks(file["buckets"]);
    }
    return 0;
}
