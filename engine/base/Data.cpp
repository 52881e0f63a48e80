/*
 * Manages one malloc-allocated buffer with a single owner. Every path that replaces the bytes goes
 * through clear, and a null pointer is always paired with size 0.
 */
#include "engine/base/Data.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace engine {

Data::Data(Data&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, nullptr)), m_size(std::exchange(other.m_size, 0)) {}

Data& Data::operator=(const Data& other) {
    if (this != &other) {
        copy(other.m_bytes, other.m_size);
    }
    return *this;
}

Data& Data::operator=(Data&& other) noexcept {
    if (this != &other) {
        clear();
        m_bytes = std::exchange(other.m_bytes, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

Data::~Data() { clear(); }

void Data::copy(const void* bytes, size_t size) {
    // The new buffer is filled before the old one is freed, so the source may lie inside this
    // object's own bytes, and a failed allocation leaves the old contents intact.
    uint8_t* fresh = nullptr;
    if (bytes != nullptr && size > 0) {
        fresh = static_cast<uint8_t*>(std::malloc(size));
        if (fresh == nullptr) {
            throw std::bad_alloc();
        }
        std::memcpy(fresh, bytes, size);
    }
    clear();
    m_bytes = fresh;
    m_size = fresh != nullptr ? size : 0;
}

void Data::fastSet(uint8_t* mallocedBytes, size_t size) {
    // Frees the current buffer first, so the incoming pointer must not be the one already held.
    clear();
    m_bytes = mallocedBytes;
    m_size = mallocedBytes != nullptr ? size : 0;
}

uint8_t* Data::takeBuffer(size_t* size) {
    if (size != nullptr) {
        *size = m_size;
    }
    m_size = 0;
    return std::exchange(m_bytes, nullptr);
}

void Data::clear() {
    std::free(m_bytes);
    m_bytes = nullptr;
    m_size = 0;
}

std::string Data::toString() const { return std::string(view()); }

// Points into the buffer without copying, so it is valid only until the bytes are replaced or
// freed.
std::string_view Data::view() const {
    return m_size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(m_bytes), m_size);
}

bool Data::operator==(const Data& other) const { return view() == other.view(); }

} // namespace engine
