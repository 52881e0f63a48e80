/*
 * Wraps a std::map of raw pointers so that each entry owns one reference to its value, taken on
 * insert and dropped on replace, erase, clear or destruction; lookups and iteration hand out
 * borrowed pointers.
 */
#pragma once

#include "engine/base/Ref.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

/// A string-keyed map that retains its values.
template <typename T>
class RefMap {
public:
    RefMap() = default;
    RefMap(const RefMap&) = delete;
    RefMap& operator=(const RefMap&) = delete;
    ~RefMap() { clear(); }

    /// Replaces (and releases) any value under the key.
    void insert(const std::string& key, T* value) {
        // Retaining first matters when the value is already stored under this key: its count goes
        // 1, 2, 1 instead of touching 0 and deleting it. The value must not be null.
        value->retain();
        auto [it, inserted] = m_items.try_emplace(key, value);
        if (!inserted) {
            T* old = it->second;
            it->second = value;
            old->release();
        }
    }
    [[nodiscard]] T* at(const std::string& key) const {
        auto it = m_items.find(key);
        return it == m_items.end() ? nullptr : it->second;
    }
    [[nodiscard]] bool contains(const std::string& key) const { return m_items.count(key) != 0; }
    bool erase(const std::string& key) {
        auto it = m_items.find(key);
        if (it == m_items.end()) {
            return false;
        }
        T* old = it->second;
        m_items.erase(it);
        old->release();
        return true;
    }
    void clear() {
        // The entries move to a local map before the releases, so a destructor that calls back
        // into this map finds it empty, not half walked.
        std::map<std::string, T*> items;
        items.swap(m_items);
        for (auto& [key, value] : items) {
            value->release();
        }
    }
    // Returns copies in ascending key order, so a caller can erase entries while walking the
    // result.
    [[nodiscard]] std::vector<std::string> keys() const {
        std::vector<std::string> out;
        out.reserve(m_items.size());
        for (const auto& [key, value] : m_items) {
            out.push_back(key);
        }
        return out;
    }
    [[nodiscard]] size_t size() const { return m_items.size(); }
    [[nodiscard]] bool empty() const { return m_items.empty(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::map<std::string, T*> m_items;
};

} // namespace engine
