/*
 * Creates an autoreleased transition and, once it is entered, places the incoming scene on the
 * right and starts the shared leftward slide.
 */
#include "framework/scene/TransitionPushIn.h"

#include "framework/scene/detail/Slide.h"

#include <new>

namespace tessera {

TransitionPushIn* TransitionPushIn::create(float duration, engine::Scene* scene) {
    auto* transition = new (std::nothrow) TransitionPushIn();
    if (transition == nullptr) {
        return nullptr;
    }
    if (!transition->initWithDuration(duration, scene)) {
        // Drops the reference taken by new; autorelease has not been reached on this path.
        transition->release();
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

void TransitionPushIn::sceneOrder() { setInSceneOnTop(true); }

void TransitionPushIn::initScenes() { detail::placeIncoming(m_inScene.get(), 1.0f); }

void TransitionPushIn::onEnter() {
    engine::TransitionScene::onEnter();
    // Placement comes first because the slide moves by an offset, not to a position.
    initScenes();
    detail::slide(this, m_inScene.get(), m_outScene.get(), -1.0f);
}

} // namespace tessera
