#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tessera::zip_detail {

/// The bytes of one entry (stored or deflated) of the zip file at `path`; nothing when the file, the
/// entry or its data cannot be read, or the data fails its checksum.
std::optional<std::vector<uint8_t>> readZipEntry(const std::string& path, const std::string& entry);

} // namespace tessera::zip_detail
