/*
 * Implements reference counting, where the last release deletes the object, and the pool that
 * postpones a release until drain.
 */
#include "engine/base/Ref.h"

#include "engine/base/AutoreleasePool.h"

#include <algorithm>
#include <cassert>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    assert(m_refCount > 0 && "retain on a released object");
    ++m_refCount;
}

void Ref::release() {
    assert(m_refCount > 0 && "release on a released object");
    if (--m_refCount == 0) {
        // The object is gone after this, so nothing may touch its members.
        delete this;
    }
}

Ref* Ref::autorelease() {
    // The pool takes over one existing reference without retaining; adding an object twice
    // releases it twice.
    AutoreleasePool::shared().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::shared() {
    static auto* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::add(Ref* object) { m_objects.push_back(object); }

void AutoreleasePool::drain() {
    // Swap first: a destructor may autorelease other objects, which then wait for the next frame.
    std::vector<Ref*> objects;
    objects.swap(m_objects);
    for (Ref* object : objects) {
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

} // namespace engine
