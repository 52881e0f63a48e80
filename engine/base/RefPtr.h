/*
 * Ties one reference to the lifetime of a handle: copies retain, moves pass the reference on with
 * the count unchanged, and destruction or reassignment releases it. A null pointer is allowed
 * throughout and is skipped when counting.
 */
#pragma once

#include "engine/base/Ref.h"

#include <cstddef>
#include <utility>

namespace engine {

/// Holds a retained reference to a Ref object; use it to keep a node beyond the current frame.
template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    // Adds a reference and does not take over the creator's: a new object goes from 1 to 2, and
    // the creator still has to release or autorelease its own.
    RefPtr(T* object) : m_ptr(object) { retainIt(); }
    RefPtr(const RefPtr& other) : m_ptr(other.m_ptr) { retainIt(); }
    RefPtr(RefPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
    template <typename U>
    RefPtr(const RefPtr<U>& other) : m_ptr(other.get()) { retainIt(); }
    ~RefPtr() { releaseIt(); }

    RefPtr& operator=(const RefPtr& other) {
        reset(other.m_ptr);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            releaseIt();
            m_ptr = std::exchange(other.m_ptr, nullptr);
        }
        return *this;
    }
    RefPtr& operator=(T* object) {
        reset(object);
        return *this;
    }

    // The new object is retained before the old one is released, so an old object that holds the
    // last other reference to the new one cannot take it down too.
    void reset(T* object = nullptr) {
        if (object == m_ptr) {
            return;
        }
        T* old = m_ptr;
        m_ptr = object;
        retainIt();
        if (old != nullptr) {
            static_cast<Ref*>(old)->release();
        }
    }

    [[nodiscard]] T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    operator T*() const { return m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }

private:
    void retainIt() {
        if (m_ptr != nullptr) {
            static_cast<Ref*>(m_ptr)->retain();
        }
    }
    void releaseIt() {
        if (m_ptr != nullptr) {
            static_cast<Ref*>(m_ptr)->release();
            m_ptr = nullptr;
        }
    }

    T* m_ptr = nullptr;
};

} // namespace engine
