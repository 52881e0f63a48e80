#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefMap.h"

#include "framework/scene/NodeTemplates.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace engine {
class Scene;
}

namespace tessera {

/// What a scene leaves behind when another is pushed over it: how to build a fresh scene of its kind,
/// plus whatever it wants back. Reference counted; the scene stack holds one reference per entry.
/// Main thread only.
class SceneState : public engine::Ref {
public:
    SceneState() = default;
    /// Frees `data` and releases every object in `objects`.
    ~SceneState() override;

    /// Builds a new autoreleased scene of the saved kind from this state; null when its init fails.
    virtual engine::Scene* restore();

    /// Set once by makeState; makes the scene (autoreleased) or null.
    std::function<engine::Scene*(SceneState*)> factory;
    /// Retained while they are in the map.
    engine::RefMap<engine::Ref> objects;
    nlohmann::json data;
};

/// A new autoreleased state whose factory makes a T through T::init(SceneState*).
template <typename T> SceneState* makeState() {
    auto* state = new SceneState();
    state->factory = [](SceneState* saved) -> engine::Scene* {
        T* scene = detail::construct<T>(saved);
        if (scene != nullptr) {
            scene->autorelease();
        }
        return scene;
    };
    state->autorelease();
    return state;
}

} // namespace tessera
