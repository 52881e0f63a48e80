#pragma once

namespace engine {
class Scene;
}

namespace desktop::demo {

/// The classic block puzzle on its own: the active skin and the game's sprite sheet loaded, the saved game
/// of the writable folder read, and the classic scene entered (a stored game goes on, else a new one is
/// dealt). Null when the scene cannot be made.
engine::Scene* createClassicDemo();

} // namespace desktop::demo
