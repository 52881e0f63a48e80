#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

// The steps of the reporter's batches that need none of its state (the worker runs them; benchmarks too).
namespace tessera::detail {

/// A pending batch holds at most this many events.
inline constexpr size_t kMaxPendingEvents = 101;

/// Appends `event` (an object) stamped with "cliVer" and "createdAt", giving the batch a "uuid" when it has
/// none. False, and the batch unchanged, when the event is not an object or the batch is full.
[[nodiscard]] bool appendToBatch(nlohmann::json& batch, nlohmann::json event, const std::string& clientVersion,
                                 int64_t now);

/// The batch as MessagePack, replacing the file at `path` atomically; false when it could not be written.
[[nodiscard]] bool writeBatchFile(const std::string& path, const nlohmann::json& batch);

} // namespace tessera::detail
