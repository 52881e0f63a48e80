/*
 * Collects ids of textures to delete, each with its context generation, in one list until a caller
 * takes those of its generation.
 */
#include "engine/render/detail/GpuRelease.h"

#include <utility>

namespace engine::detail {

namespace {
struct Pending {
    uint32_t generation;
    uint32_t id;
};
std::vector<Pending>& pending() {
    static std::vector<Pending> list;
    return list;
}
} // namespace

void queueGpuTextureRelease(uint32_t generation, uint32_t id) { pending().push_back({generation, id}); }

std::vector<uint32_t> takeGpuTextureReleases(uint32_t generation) {
    std::vector<uint32_t> ids;
    std::vector<Pending> keep;
    for (const Pending& p : pending()) {
        // An older generation matches neither branch and is forgotten: taking for 3 drops 2 and
        // keeps 4.
        if (p.generation == generation) {
            ids.push_back(p.id);
        } else if (p.generation > generation) {
            keep.push_back(p);
        }
    }
    pending() = std::move(keep);
    return ids;
}

} // namespace engine::detail
