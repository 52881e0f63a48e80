#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>

/// The member `key` of `value` when `value` is an object holding it as a string, else `fallback`.
/// Never throws, whatever `value` holds.
template <typename T> T opt(const nlohmann::json& value, const std::string& key, const T& fallback) {
    static_assert(std::is_same_v<T, std::string>, "opt reads text members only");
    if (!value.is_object()) {
        return fallback;
    }
    const auto it = value.find(key);
    if (it == value.end() || !it->is_string()) {
        return fallback;
    }
    return it->template get_ref<const std::string&>();
}
