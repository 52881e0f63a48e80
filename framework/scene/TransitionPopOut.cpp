/*
 * Creates an autoreleased transition and, once it is entered, places the incoming scene on the
 * left and starts the shared rightward slide.
 */
#include "framework/scene/TransitionPopOut.h"

#include "framework/scene/detail/Slide.h"

#include <new>

namespace tessera {

TransitionPopOut* TransitionPopOut::create(float duration, engine::Scene* scene) {
    auto* transition = new (std::nothrow) TransitionPopOut();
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

void TransitionPopOut::sceneOrder() { setInSceneOnTop(true); }

void TransitionPopOut::initScenes() { detail::placeIncoming(m_inScene.get(), -1.0f); }

void TransitionPopOut::onEnter() {
    engine::TransitionScene::onEnter();
    // Placement comes first because the slide moves by an offset, not to a position.
    initScenes();
    detail::slide(this, m_inScene.get(), m_outScene.get(), 1.0f);
}

} // namespace tessera
