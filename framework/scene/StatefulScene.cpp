/*
 * Loads a scene's layout and carries out the scene changes behind the push and replace templates.
 * A push takes runningSceneState first, then makes the new scene, and calls replaceWithTransition
 * last.
 */
#include "framework/scene/StatefulScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/TransitionCustom.h"

namespace tessera {

bool StatefulScene::init(SceneState* /*state*/) { return engine::Scene::init(); }

void StatefulScene::setContent(const std::string& name) { makeNodeWithXml(this, "layout/" + name + ".xml", nullptr); }

namespace detail {

void replaceWithTransition(engine::Scene* scene, const std::string& transition) {
    engine::Director* director = engine::Director::shared();
    if (TransitionCustom* custom = TransitionCustom::create(scene, transition)) {
        director->replaceScene(custom);
        return;
    }
    engine::logAt(engine::LogLevel::Warning, "scene change through '%s': no transition, replacing the scene plainly",
                  transition.c_str());
    director->replaceScene(scene);
}

SceneState* runningSceneState() {
    // While a transition runs, the running scene is the transition itself, so the cast fails and a
    // push then saves no state.
    auto* running = dynamic_cast<StatefulScene*>(engine::Director::shared()->getRunningScene());
    return running != nullptr ? running->getState() : nullptr;
}

} // namespace detail

} // namespace tessera
