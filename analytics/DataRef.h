#pragma once

#include "engine/base/Data.h"
#include "engine/base/Ref.h"

#include <cstddef>
#include <cstdint>

namespace tessera {

/// One owned byte buffer, reference counted, carried between the network, the databases and the game.
/// Main thread only, like every engine::Ref.
class DataRef : public engine::Ref {
public:
    /// A new, autoreleased DataRef holding a copy of the range (an empty range gives an empty buffer).
    static DataRef* copy(const void* bytes, size_t size) {
        auto* ref = new DataRef();
        ref->m_data.copy(bytes, size);
        ref->autorelease();
        return ref;
    }

    [[nodiscard]] const engine::Data& getData() const { return m_data; }
    [[nodiscard]] const uint8_t* getBytes() const { return m_data.getBytes(); }
    [[nodiscard]] size_t getSize() const { return m_data.getSize(); }

private:
    DataRef() = default;

    engine::Data m_data;
};

} // namespace tessera
