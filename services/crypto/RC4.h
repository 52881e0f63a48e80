#pragma once

#include <cstdint>
#include <vector>

namespace tessera {

/// The RC4 stream cipher: the key schedule runs at construction, KeyStream draws from the permutation.
/// An empty key gives an empty stream (the schedule needs at least one key byte); only the first 256 key
/// bytes can affect the schedule.
class RC4 {
public:
    RC4(const uint8_t* key, uint32_t keyLen);

    /// Replaces the stored key stream by `n` new bytes (none for n <= 0 or an empty key). The counters
    /// start at zero on every call; the permutation goes on from where it stands.
    void KeyStream(int n);

    [[nodiscard]] const std::vector<uint8_t>& getKeyStream() const { return m_stream; }
    [[nodiscard]] bool hasKey() const { return !m_key.empty(); }

private:
    std::vector<uint8_t> m_key;
    std::vector<uint8_t> m_stream;
    uint8_t m_s[256] = {};
    uint8_t m_t[256] = {};
};

} // namespace tessera
