#pragma once

#include "engine/scene/TransitionScene.h"

namespace engine {
class Scene;
}

namespace tessera {

/// A fixed slide: the incoming scene enters from the right, on top, and both scenes move one window width
/// to the left over the duration; then the change ends. Carries no dialogs. Main thread only; used once.
class TransitionPushIn : public engine::TransitionScene {
public:
    /// duration in seconds. Null when scene is null or is the running scene.
    static TransitionPushIn* create(float duration, engine::Scene* scene);

    void onEnter() override;

protected:
    TransitionPushIn() = default;

    void sceneOrder() override;
    virtual void initScenes();
};

} // namespace tessera
