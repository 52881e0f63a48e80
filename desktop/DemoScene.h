#pragma once

namespace engine {
class Scene;
}

namespace desktop {

/// Until the game's application object is wired in, the runner shows this: a block board drawn from a
/// generated atlas, a piece tray, a clipped light sweep, a radial timer and sparks. Tapping a cell
/// toggles it; Escape ends the run. Null when the scene cannot be made.
engine::Scene* createDemoScene();

/// The widgets: an edit box (tap to type, Return shows the text), a check box that masks it, a clipped
/// list of rows with a scroll bar and three pages with their dots. Null when the scene cannot be made.
engine::Scene* createWidgetsDemoScene();

} // namespace desktop
