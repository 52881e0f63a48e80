#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

/// The pool of objects whose creator's reference is released at the end of the current frame.
class AutoreleasePool {
public:
    static AutoreleasePool& shared();

    void add(Ref* object);
    /// Releases everything added so far; objects autoreleased while draining wait for the next drain.
    void drain();
    [[nodiscard]] bool contains(const Ref* object) const;
    [[nodiscard]] std::size_t size() const { return m_objects.size(); }

private:
    std::vector<Ref*> m_objects;
};

} // namespace engine
