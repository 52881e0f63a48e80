/*
 * Resolves the archive path, lets the resolved form choose which reader fetches the entry, and
 * decodes the bytes as MessagePack. Both failures return JSON null, so a caller can tell them
 * apart only in the log, and neither from an entry that itself holds nil.
 */
#include "framework/zip/ZipLoad.h"

#include "bridge/Maple.h"
#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace tessera {

nlohmann::json loadMsgpackInZip(const std::string& zipPath, const std::string& entryName) {
    engine::FileUtils& files = engine::FileUtils::shared();
    const std::string fullPath = files.fullPathForFilename(zipPath);
    // Packaged assets are no files on the device: the Java side reads them, given the caller's path.
    const engine::Data bytes = fullPath.rfind("assets/", 0) == 0 ? maple::readZipEntry(zipPath, entryName)
                                                                 : files.getFileDataFromZip(fullPath, entryName);
    if (bytes.isNull()) {
        engine::logAt(engine::LogLevel::Error, "Fail to load: %s", entryName.c_str());
        return nullptr;
    }
    // The last two arguments make trailing bytes after the first value an error and turn a parse
    // error into a discarded value instead of an exception.
    nlohmann::json value = nlohmann::json::from_msgpack(bytes.getBytes(), bytes.getBytes() + bytes.getSize(), true, false);
    if (value.is_discarded()) {
        engine::logAt(engine::LogLevel::Error, "Fail to parse: %s", entryName.c_str());
        return nullptr;
    }
    return value;
}

} // namespace tessera
