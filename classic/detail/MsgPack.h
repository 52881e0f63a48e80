#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

namespace classic_detail {

/// MessagePack like the JSON library's writer, except that every float is written as a 64-bit float (the
/// library shrinks floats that are exact in 32 bits). Map keys go out in ascending byte order.
std::vector<uint8_t> toMsgpackWide(const nlohmann::json& value);

} // namespace classic_detail
