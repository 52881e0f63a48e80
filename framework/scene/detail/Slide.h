#pragma once

#include "engine/scene/TransitionScene.h"

namespace engine {
class Scene;
}

namespace tessera::detail {

/// Puts the incoming scene one visible width to the side (`side` +1 right, -1 left).
void placeIncoming(engine::Scene* in, float side);
/// Moves both scenes one window width in `direction` (+1 right, -1 left) over the transition's duration,
/// then ends it.
void slide(engine::TransitionScene* transition, engine::Scene* in, engine::Scene* out, float direction);

} // namespace tessera::detail
