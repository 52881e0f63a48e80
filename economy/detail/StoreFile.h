#pragma once

#include "engine/base/Data.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

// File and calendar helpers shared by the economy's small stores. Main thread (the writes go to the IO queue).

namespace economy::detail {

/// The file's bytes; nullopt when there is no such file. Something that is no regular file (a folder in its
/// place) or an empty file is kept aside first (see keepAside), so that the next save can write the store.
[[nodiscard]] std::optional<engine::Data> readStoreFile(const std::string& path, const char* owner);

/// Renames a file that could not be read to the first free "<path>.corrupt", "<path>.corrupt.2", ...
/// so the next save cannot destroy what a player may still recover. Logs where it went; false when the
/// rename failed.
bool keepAside(const std::string& path, const char* owner);

/// Replaces the file atomically, behind the caller on the IO queue (engine::WriteBehind): a newer save of the
/// same file replaces one still waiting; readStoreFile() of the file waits for it. A failed write is logged
/// (with `owner`) once and tried again with the next save. False while the last write of the file failed.
bool writeStoreFile(const std::string& path, const uint8_t* bytes, size_t size, const char* owner);
/// Replaces the file atomically before it returns, for a store whose change must be on disk before anyone
/// hears of it; logs (with `owner`) when it could not be written.
bool writeStoreFileNow(const std::string& path, const uint8_t* bytes, size_t size, const char* owner);

/// Same local calendar date (year, month, day) in the engine's time zone.
[[nodiscard]] bool isSameLocalDay(std::time_t a, std::time_t b);

// Times some stores keep as signed 32-bit seconds. The stored form stays 32 bits; from 2038-01-19 the
// value wraps negative, and reading it back as unsigned keeps such times right until 2106.
[[nodiscard]] int32_t toStored32(std::time_t t);
[[nodiscard]] std::time_t fromStored32(int32_t stored);

/// A JSON number as a 32-bit signed integer, clamped into range (fractions cut); 0 for anything else.
[[nodiscard]] int32_t toInt32(const nlohmann::json& value);

} // namespace economy::detail
