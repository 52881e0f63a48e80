// Random bytes as the body of the live-event list reply: every element read must give an asset, and the
// asset must survive the round trip through the list file's encoding.
#include "FuzzSupport.h"

#include "analytics/EventAssetManager.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpProcess(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto list = tessera::parseEventList(std::string(reinterpret_cast<const char*>(data), size));
    if (!list) {
        return 0;
    }
    for (const tessera::EventAnnouncement& announcement : *list) {
        const tessera::EventAsset* asset = announcement.asset.get();
        if (asset == nullptr) {
            fuzz::fail("an announcement without its asset");
        }
        const nlohmann::json encoded = *asset;
        tessera::EventAsset reread;
        tessera::from_json(nlohmann::json::from_msgpack(nlohmann::json::to_msgpack(encoded)), reread);
        if (reread.id != asset->id || reread.name != asset->name || reread.resource != asset->resource ||
            reread.state != asset->state) {
            fuzz::fail("an asset does not survive the list file", encoded.dump());
        }
    }
    fuzz::drainPool();
    return 0;
}
