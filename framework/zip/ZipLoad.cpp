#include "framework/zip/ZipLoad.h"

#include "engine/base/Log.h"
#include "bridge/Maple.h"
#include "engine/base/Data.h"
#include "framework/zip/detail/ZipEntry.h"

namespace tessera {

namespace {
std::string fullPathOf(const std::string& zipPath) {
    // The packaged resource folder; the engine's search paths take this over when they land.
    if (!zipPath.empty() && zipPath.front() == '/') {
        return zipPath;
    }
    return std::string(TESSERA_RESOURCE_DIR) + "/" + zipPath;
}
} // namespace

nlohmann::json loadMsgpackInZip(const std::string& zipPath, const std::string& entryName) {
    const std::string fullPath = fullPathOf(zipPath);
    std::optional<std::vector<uint8_t>> bytes;
    if (fullPath.rfind("assets/", 0) == 0) {
        // Packaged assets are no files: the Java side reads them, given the caller's path.
        engine::Data data = maple::readZipEntry(zipPath, entryName);
        if (!data.isNull()) {
            bytes.emplace(data.getBytes(), data.getBytes() + data.getSize());
        }
    } else {
        bytes = zip_detail::readZipEntry(fullPath, entryName);
    }
    if (!bytes) {
        engine::logAt(engine::LogLevel::Error, "Fail to load: %s", entryName.c_str());
        return nullptr;
    }
    nlohmann::json value = nlohmann::json::from_msgpack(*bytes, true, false);
    if (value.is_discarded()) {
        engine::logAt(engine::LogLevel::Error, "Fail to parse: %s", entryName.c_str());
        return nullptr;
    }
    return value;
}

} // namespace tessera
