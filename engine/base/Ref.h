#pragma once

#include <cstdint>

namespace engine {

/// Intrusive reference count. A new object starts at 1, owned by its creator; `autorelease` hands that
/// reference to the pool, which drops it at the end of the frame. Main thread only.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    /// Deletes the object when the count reaches 0.
    void release();
    /// Returns this, so that `return node->autorelease();` reads naturally.
    Ref* autorelease();
    [[nodiscard]] uint32_t getReferenceCount() const { return m_refCount; }

protected:
    Ref() = default;

private:
    uint32_t m_refCount = 1;
};

} // namespace engine
