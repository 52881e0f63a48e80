#pragma once

#include "engine/scene/Node.h"

namespace engine {

/// The root of a tree the director runs. Its content size is the visible size at creation; its anchor
/// is the centre and is ignored for position, so a scene at (0, 0) covers the visible area.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    [[nodiscard]] Scene* getScene() const override { return const_cast<Scene*>(this); }

protected:
    Scene() = default;
};

} // namespace engine
