#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace tessera {

/// Reads one entry of a zip archive and decodes it as one MessagePack value (the whole entry).
/// A relative `zipPath` is looked up among the packaged resources. Null, after logging
/// "Fail to load: %s" (missing archive or entry) or "Fail to parse: %s" (bad data), never throws.
nlohmann::json loadMsgpackInZip(const std::string& zipPath, const std::string& entryName);

} // namespace tessera
