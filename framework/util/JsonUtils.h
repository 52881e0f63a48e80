#pragma once

#include "engine/base/RefVector.h"

#include <nlohmann/json.hpp>

#include <string>

// Reading JSON without exceptions. Every failure gives the null value (which callers cannot tell from a
// document that is "null"). Usable from any thread on which the file utilities and the log may be used.

namespace tessera {

/// The whole text as one JSON document; null after logging "Invalid json: <text>" when it is not one.
nlohmann::json parseJson(const std::string& text);
/// The file (a resource name or a path) as one JSON document. Null without a word when it is missing or
/// empty; null after logging "Fail to parse: <path>" when it is not JSON.
nlohmann::json parseJsonFile(const std::string& path);
/// The file as exactly one MessagePack value; null, without a word, when it is missing, empty or not that.
nlohmann::json parseMsgPackFile(const std::string& path);

} // namespace tessera

/// Appends one new T per element of j (array items in order, an object's member values in key order, any
/// other value but null as one element), each read with T's own from_json; out ends up holding the only
/// reference. What out held before stays in front.
template <typename T> void from_json(const nlohmann::json& j, engine::RefVector<T>& out) {
    for (const nlohmann::json& element : j) {
        T* item = new T();
        from_json(element, *item);
        out.pushBack(item);
        item->release();
    }
}
