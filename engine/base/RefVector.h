/*
 * Keeps a std::vector of raw pointers in step with the reference counts: each slot owns one
 * reference, so an object stored twice is retained twice. Adding retains before storing, and
 * removing takes the pointer out of the vector before releasing it, so a destructor that looks at
 * the vector no longer finds that slot.
 */
#pragma once

#include "engine/base/Ref.h"

#include <algorithm>
#include <vector>

namespace engine {

/// A vector that retains what it holds. Iteration is over raw pointers, borrowed for the current call.
template <typename T>
class RefVector {
public:
    RefVector() = default;
    // The vector copy duplicates only the pointers; without `retainAll` both vectors would release
    // the same single reference.
    RefVector(const RefVector& other) : m_items(other.m_items) { retainAll(); }
    RefVector(RefVector&& other) noexcept : m_items(std::move(other.m_items)) { other.m_items.clear(); }
    RefVector& operator=(const RefVector& other) {
        if (this != &other) {
            // The copy retains the new items before the old ones are released at the end of this
            // block, so items present in both vectors never drop to 0.
            RefVector copy(other);
            swap(copy);
        }
        return *this;
    }
    RefVector& operator=(RefVector&& other) noexcept {
        if (this != &other) {
            clear();
            m_items.swap(other.m_items);
        }
        return *this;
    }
    ~RefVector() { clear(); }

    void pushBack(T* item) {
        item->retain();
        m_items.push_back(item);
    }
    // An index past the end appends: with 3 items, index 10 is cut to 3. The item must not be
    // null.
    void insert(size_t index, T* item) {
        item->retain();
        m_items.insert(m_items.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_items.size())), item);
    }
    /// Removes the first occurrence; returns whether it was there.
    bool eraseObject(T* item) {
        auto it = std::find(m_items.begin(), m_items.end(), item);
        if (it == m_items.end()) {
            return false;
        }
        m_items.erase(it);
        item->release();
        return true;
    }
    void erase(size_t index) {
        // `at` throws for a bad index before anything has changed.
        T* item = m_items.at(index);
        m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
        item->release();
    }
    void clear() {
        // Emptying the member first means that a destructor reaching back into this vector during
        // the releases sees no items.
        std::vector<T*> items;
        items.swap(m_items);
        for (T* item : items) {
            item->release();
        }
    }
    void swap(RefVector& other) noexcept { m_items.swap(other.m_items); }

    [[nodiscard]] bool contains(const T* item) const { return std::find(m_items.begin(), m_items.end(), item) != m_items.end(); }
    [[nodiscard]] long indexOf(const T* item) const {
        auto it = std::find(m_items.begin(), m_items.end(), item);
        return it == m_items.end() ? -1 : static_cast<long>(it - m_items.begin());
    }
    [[nodiscard]] size_t size() const { return m_items.size(); }
    [[nodiscard]] bool empty() const { return m_items.empty(); }
    [[nodiscard]] T* at(size_t index) const { return m_items.at(index); }
    [[nodiscard]] T* front() const { return m_items.front(); }
    [[nodiscard]] T* back() const { return m_items.back(); }
    T* operator[](size_t index) const { return m_items[index]; }

    /// Reorders in place; the retain counts do not change.
    template <typename Compare>
    void stableSort(Compare compare) {
        std::stable_sort(m_items.begin(), m_items.end(), compare);
    }

    // Adding or removing items invalidates these iterators, so copy the pointers first when the
    // loop body may change the vector.
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    [[nodiscard]] const std::vector<T*>& raw() const { return m_items; }

private:
    void retainAll() {
        for (T* item : m_items) {
            item->retain();
        }
    }

    std::vector<T*> m_items;
};

} // namespace engine
