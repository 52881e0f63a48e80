#pragma once

#include <functional>

namespace engine::detail {

/// Runs on the SDL2_mixer backend's opener thread before it opens the device, so that a test can hold
/// the opening and see what waits for it. Null (the default) opens at once.
void setMixerOpenGateForTesting(std::function<void()> gate);

} // namespace engine::detail
