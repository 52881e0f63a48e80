/*
 * Parses JSON text, JSON files and MessagePack files with exceptions switched off. The parser then
 * reports bad input as a discarded value, which each function turns into null before returning.
 */
#include "framework/util/JsonUtils.h"

#include "engine/base/Data.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace tessera {

namespace {

// A missing file is an ordinary answer here, so skip the file utilities' missing-file notice.
engine::Data readFile(const std::string& path) {
    engine::FileUtils& files = engine::FileUtils::shared();
    const std::string fullPath = files.fullPathForFilename(path);
    // An unresolved name gives empty data, which the callers treat as null.
    return fullPath.empty() ? engine::Data() : files.getDataFromFile(fullPath);
}

} // namespace

nlohmann::json parseJson(const std::string& text) {
    // The null argument means no parser callback; false makes errors come back as a discarded
    // value instead of a throw.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        engine::logAt(engine::LogLevel::Error, "Invalid json: %s", text.c_str());
        return nullptr;
    }
    return value;
}

nlohmann::json parseJsonFile(const std::string& path) {
    const engine::Data data = readFile(path);
    if (data.isNull()) {
        return nullptr;
    }
    nlohmann::json value = nlohmann::json::parse(data.getBytes(), data.getBytes() + data.getSize(), nullptr, false);
    if (value.is_discarded()) {
        engine::logAt(engine::LogLevel::Error, "Fail to parse: %s", path.c_str());
        return nullptr;
    }
    return value;
}

nlohmann::json parseMsgPackFile(const std::string& path) {
    const engine::Data data = readFile(path);
    if (data.isNull()) {
        return nullptr;
    }
    // The first flag is strict mode, which rejects bytes left over after the value; the second
    // turns exceptions off.
    nlohmann::json value = nlohmann::json::from_msgpack(data.getBytes(), data.getBytes() + data.getSize(), true, false);
    return value.is_discarded() ? nullptr : value;
}

} // namespace tessera
