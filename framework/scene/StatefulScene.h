#pragma once

#include "engine/scene/Scene.h"

#include "framework/scene/NodeTemplates.h"
#include "framework/scene/SceneStack.h"
#include "framework/scene/SceneState.h"

#include <string>
#include <utility>

namespace tessera {

/// A full-screen page that can describe itself as a SceneState, so that going back builds a fresh scene of
/// its kind. A scene object never outlives its page: after a push only its state remains. Main thread only.
/// Subclasses overriding init(SceneState*) keep the other forms with `using StatefulScene::init;`.
class StatefulScene : public engine::Scene {
public:
    using engine::Scene::init;
    /// Entered by push or replace: init(nullptr).
    bool init() override { return init(static_cast<SceneState*>(nullptr)); }
    /// Initialises the scene; state (null unless restored) is the subclass's to read.
    virtual bool init(SceneState* state);
    /// A new autoreleased state: makeState<Self>() with whatever the scene keeps.
    [[nodiscard]] virtual SceneState* getState() = 0;
    /// Builds "layout/" + name + ".xml" into this scene.
    virtual void setContent(const std::string& name);

protected:
    StatefulScene() = default;
};

namespace detail {

/// T made with init(args...), or init(nullptr) without args; autoreleased; null when init fails.
template <typename T, typename... Args> T* createScene(Args&&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return create<T>(static_cast<SceneState*>(nullptr));
    } else {
        return create<T>(std::forward<Args>(args)...);
    }
}

/// Hands scene to the director through the transition document; without a transition, plainly.
void replaceWithTransition(engine::Scene* scene, const std::string& transition);
/// The running scene's state when it is a StatefulScene (not during a transition), else null.
SceneState* runningSceneState();

} // namespace detail

/// Enters T by push: the running scene's state goes on SceneStack::globalStack and T replaces it through
/// the transition document. Null, with nothing pushed and the running scene kept, when T's init fails.
template <typename T, typename... Args> T* pushSceneWithAnim(const std::string& transition, Args&&... args) {
    // Taken before T is made, pushed only once T exists: a failed T leaves no stray state behind.
    SceneState* state = detail::runningSceneState();
    T* scene = detail::createScene<T>(std::forward<Args>(args)...);
    if (scene == nullptr) {
        return nullptr;
    }
    if (state != nullptr) {
        SceneStack::globalStack.push(state);
    }
    detail::replaceWithTransition(scene, transition);
    return scene;
}

/// Enters T by replacement through the transition document; nothing is saved. Null when T's init fails.
template <typename T, typename... Args> T* replaceSceneWithAnim(const std::string& transition, Args&&... args) {
    T* scene = detail::createScene<T>(std::forward<Args>(args)...);
    if (scene == nullptr) {
        return nullptr;
    }
    detail::replaceWithTransition(scene, transition);
    return scene;
}

/// Enters T by plain replacement; nothing is saved. Null when T's init fails.
template <typename T, typename... Args> T* replaceSceneWithoutAnim(Args&&... args) {
    T* scene = detail::createScene<T>(std::forward<Args>(args)...);
    if (scene == nullptr) {
        return nullptr;
    }
    engine::Director::shared()->replaceScene(scene);
    return scene;
}

} // namespace tessera
