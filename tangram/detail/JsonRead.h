#pragma once

// Non-throwing reads of stored and downloaded values: a key is taken only when it is present and of the
// expected kind; the caller's field stays as it was otherwise.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tangram_detail {

inline const nlohmann::json* member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) {
        return nullptr;
    }
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

/// Integers only (no floats, no booleans), within the range of T.
template <typename T>
bool readInt(const nlohmann::json& object, const char* key, T& out) {
    const nlohmann::json* v = member(object, key);
    if (v == nullptr) {
        return false;
    }
    if (v->is_number_unsigned()) {
        uint64_t u = v->get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) {
            return false;
        }
        out = static_cast<T>(u);
        return true;
    }
    if (v->is_number_integer()) {
        int64_t s = v->get<int64_t>();
        if (s < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            s > static_cast<int64_t>(std::numeric_limits<T>::max())) {
            return false;
        }
        out = static_cast<T>(s);
        return true;
    }
    return false;
}

inline bool readFloat(const nlohmann::json& object, const char* key, float& out) {
    const nlohmann::json* v = member(object, key);
    if (v == nullptr || !v->is_number()) {
        return false;
    }
    out = v->get<float>();
    return true;
}

inline bool readString(const nlohmann::json& object, const char* key, std::string& out) {
    const nlohmann::json* v = member(object, key);
    if (v == nullptr || !v->is_string()) {
        return false;
    }
    out = v->get<std::string>();
    return true;
}

/// A byte array stored either as MessagePack bin or as an array of integers 0..255.
inline bool readBytes(const nlohmann::json& value, std::vector<uint8_t>& out) {
    if (value.is_binary()) {
        const auto& bin = value.get_binary();
        out.assign(bin.begin(), bin.end());
        return true;
    }
    if (!value.is_array()) {
        return false;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(value.size());
    for (const auto& e : value) {
        if (!e.is_number_integer() || e.get<int64_t>() < 0 || e.get<int64_t>() > 255) {
            return false;
        }
        bytes.push_back(static_cast<uint8_t>(e.get<int64_t>()));
    }
    out = std::move(bytes);
    return true;
}

/// An array of 32-bit colour words.
inline bool readWords(const nlohmann::json& value, std::vector<uint32_t>& out) {
    if (!value.is_array()) {
        return false;
    }
    std::vector<uint32_t> words;
    words.reserve(value.size());
    for (const auto& e : value) {
        if (!e.is_number_integer() || e.get<int64_t>() < 0 || e.get<int64_t>() > 0xFFFFFFFFll) {
            return false;
        }
        words.push_back(static_cast<uint32_t>(e.get<int64_t>()));
    }
    out = std::move(words);
    return true;
}

} // namespace tangram_detail
