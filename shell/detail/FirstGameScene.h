#pragma once

namespace engine {
class Scene;
}

namespace shell::detail {

/// The classic tutorial, made and initialised without a saved state; null (logged) when it fails.
[[nodiscard]] engine::Scene* createTutorialScene();

} // namespace shell::detail
