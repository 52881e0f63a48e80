// Random bytes as the live-event achievement log ("event_achv", one JSON record a line): the records read
// and the achievements made of them, whatever their types.
#include "FuzzSupport.h"

#include "analytics/BaseEventAchv.h"
#include "analytics/BaseEventStore.h"

#include <algorithm>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpProcess(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<nlohmann::json> records = tessera::parseAchievementLog(text);
    // A line gives at most one record.
    if (records.size() > static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1) {
        fuzz::fail("more records than lines");
    }
    for (const nlohmann::json& record : records) {
        if (record.is_discarded()) {
            fuzz::fail("kept a line that is not JSON");
        }
        tessera::BaseEventAchv achv(record);
        (void)achv.getEventId();
        (void)achv.getEventName();
        (void)achv.getAchvTime();
        (void)achv.toJson().dump();
    }
    return 0;
}
