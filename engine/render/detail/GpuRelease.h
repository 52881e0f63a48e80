#pragma once

#include <cstdint>
#include <vector>

namespace engine::detail {

// Textures die on the main thread but their GL objects belong to a context: the backend deletes them
// when it next runs (and ignores those of an older context).
void queueGpuTextureRelease(uint32_t generation, uint32_t id);
std::vector<uint32_t> takeGpuTextureReleases(uint32_t generation);

} // namespace engine::detail
