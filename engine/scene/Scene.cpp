/*
 * Creates a root node that takes the director's visible size as it is when init() runs.
 */
#include "engine/scene/Scene.h"

#include "engine/scene/Director.h"

namespace engine {

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        // Not yet autoreleased, so the failed scene is deleted directly.
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    if (!Node::init()) {
        return false;
    }
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::anchorMiddle());
    setContentSize(Director::shared()->getVisibleSize());
    return true;
}

} // namespace engine
