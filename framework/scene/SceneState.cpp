/*
 * Rebuilds a scene by handing the state itself to its factory, or gives null when no factory is
 * set.
 */
#include "framework/scene/SceneState.h"

#include "engine/scene/Scene.h"

namespace tessera {

SceneState::~SceneState() {
    data = nullptr;
    objects.clear();
    factory = nullptr;
}

engine::Scene* SceneState::restore() { return factory ? factory(this) : nullptr; }

} // namespace tessera
