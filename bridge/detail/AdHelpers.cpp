/*
 * Looks for a dialog among a scene's direct children by their dynamic type.
 */
#include "bridge/detail/AdHelpers.h"

#include "engine/scene/Scene.h"

#include "framework/scene/DialogBase.h"

namespace bridge::detail {

// A dialog nested deeper is not found. The scene must not be null.
bool hasDialogChild(const engine::Scene* scene) {
    const auto& children = scene->getChildren();
    return std::any_of(children.begin(), children.end(),
                       [](engine::Node* child) { return dynamic_cast<tessera::DialogBase*>(child) != nullptr; });
}

} // namespace bridge::detail
