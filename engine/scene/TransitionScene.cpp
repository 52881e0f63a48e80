/*
 * Carries the change from one scene to another by holding both and visiting them in turn.
 * initWithDuration picks the pair, onEnter disables input and enters the incoming scene, and
 * finish asks the director for the swap. onExit then enables input and exits the outgoing scene.
 * m_finished links these steps: it tells onExit and cleanup whether the incoming scene lives on or
 * has to be taken down as well.
 */
#include "engine/scene/TransitionScene.h"

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawOrder.h"

namespace engine {

TransitionScene* TransitionScene::create(float duration, Scene* scene) {
    auto* transition = new TransitionScene();
    if (!transition->initWithDuration(duration, scene)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

bool TransitionScene::initWithDuration(float duration, Scene* scene) {
    ENGINE_CHECK_RETURN(scene != nullptr, false, "TransitionScene: the incoming scene is null");
    if (!Scene::init()) {
        return false;
    }
    Scene* running = Director::shared()->getRunningScene();
    // With no scene running this compares against null and passes, since the incoming scene was
    // checked above.
    ENGINE_CHECK_RETURN(scene != running, false, "TransitionScene: the incoming scene is already running");
    m_duration = duration;
    m_inScene = scene;
    m_outScene = running;
    if (!m_outScene) {
        // The first scene of a run has nothing to leave: an empty one stands in.
        m_outScene = Scene::create();
    }
    // Called once both scenes are set, so an override can read them.
    sceneOrder();
    return true;
}

void TransitionScene::sceneOrder() { setInSceneOnTop(true); }

void TransitionScene::setInSceneOnTop(bool onTop) {
    m_isInSceneOnTop = onTop;
    invalidateDrawOrder();
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    EventDispatcher* dispatcher = Director::shared()->getEventDispatcher();
    dispatcher->setEnabled(false);
    // Remembered so that onExit enables input only if this transition disabled it.
    m_inputDisabled = true;
    if (m_outScene->isRunning()) {
        m_outScene->onExitTransitionDidStart();
    }
    if (!m_inScene->isRunning()) {
        m_inScene->onEnter();
    }
}

void TransitionScene::finish() {
    if (m_finished) {
        return;
    }
    // Set before the work below, so a repeated call returns at once.
    m_finished = true;
    for (Scene* scene : {m_inScene.get(), m_outScene.get()}) {
        scene->setPosition(Vec2::zero());
        scene->setScale(1.0f);
        scene->setRotation(0.0f);
    }
    hideOutShowIn();
    // The swap happens at the next frame: this may be called from one of the scenes' own actions.
    Director::shared()->replaceScene(m_inScene.get());
}

void TransitionScene::hideOutShowIn() {
    m_inScene->setVisible(true);
    m_outScene->setVisible(false);
}

void TransitionScene::onExit() {
    Scene::onExit();
    if (m_inputDisabled) {
        Director::shared()->getEventDispatcher()->setEnabled(true);
        m_inputDisabled = false;
    }
    if (m_outScene->isRunning()) {
        m_outScene->onExit();
    }
    // Left unfinished (replaced by another scene): the incoming scene never became the running one.
    if (!m_finished) {
        // onEnter entered this scene, so both exit calls are made here to balance it.
        if (m_inScene->isRunning()) {
            m_inScene->onExitTransitionDidStart();
            m_inScene->onExit();
        }
        return;
    }
    // The incoming scene has been running since onEnter, so it is not entered again and only
    // learns that the transition is over.
    m_inScene->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    m_outScene->cleanup();
    // After a finished transition the incoming scene goes on as the running scene, so it must not
    // be cleaned up here.
    if (!m_finished) {
        m_inScene->cleanup();
    }
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    Scene::visit(renderer, parentToWorld);
    // The scene visited second is drawn over the first: with the incoming scene on top, the
    // outgoing one goes first.
    Scene* first = m_isInSceneOnTop ? m_outScene.get() : m_inScene.get();
    Scene* second = m_isInSceneOnTop ? m_inScene.get() : m_outScene.get();
    first->visit(renderer, parentToWorld);
    second->visit(renderer, parentToWorld);
}

} // namespace engine
