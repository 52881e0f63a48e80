#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

/// An owned byte buffer (bytes and size). Copyable; moves leave the source empty.
class Data {
public:
    Data() = default;
    Data(const void* bytes, size_t size) { copy(bytes, size); }
    Data(const Data& other) { copy(other.m_bytes, other.m_size); }
    Data(Data&& other) noexcept;
    Data& operator=(const Data& other);
    Data& operator=(Data&& other) noexcept;
    ~Data();

    static Data fromString(std::string_view text) { return Data(text.data(), text.size()); }

    /// Copies the range; an empty range gives an empty buffer.
    void copy(const void* bytes, size_t size);
    /// Takes ownership of a buffer allocated with malloc.
    void fastSet(uint8_t* mallocedBytes, size_t size);
    /// Gives up ownership: the caller frees the bytes with free().
    uint8_t* takeBuffer(size_t* size = nullptr);
    void clear();

    [[nodiscard]] const uint8_t* getBytes() const { return m_bytes; }
    [[nodiscard]] uint8_t* getBytes() { return m_bytes; }
    [[nodiscard]] size_t getSize() const { return m_size; }
    [[nodiscard]] bool isNull() const { return m_size == 0; }
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::string_view view() const;

    bool operator==(const Data& other) const;

private:
    uint8_t* m_bytes = nullptr;
    size_t m_size = 0;
};

} // namespace engine
