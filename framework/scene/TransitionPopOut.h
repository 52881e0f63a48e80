#pragma once

#include "engine/scene/TransitionScene.h"

namespace engine {
class Scene;
}

namespace tessera {

/// A fixed slide: the incoming scene enters from the left, on top, and both scenes move one window width
/// to the right over the duration; then the change ends. Carries no dialogs. Main thread only; used once.
class TransitionPopOut : public engine::TransitionScene {
public:
    /// duration in seconds. Null when scene is null or is the running scene.
    static TransitionPopOut* create(float duration, engine::Scene* scene);

    void onEnter() override;

protected:
    TransitionPopOut() = default;

    void sceneOrder() override;
    virtual void initScenes();
};

} // namespace tessera
