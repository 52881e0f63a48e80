#pragma once

namespace engine {
class Scene;
}

namespace desktop::demo {

/// The scene framework end to end: a first page with a button that pushes a second page through a
/// transition document; the second page asks a question in a dialog and shows the answer; Back returns to
/// the first page, rebuilt from its saved state (it counts the visits). Escape on the first page ends the
/// run. With `tour`, the demo plays itself through real touches and keys, ending on the second page
/// with the dialog open (for headless screenshots). Null when the first page cannot be made.
engine::Scene* createScenesDemo(bool tour);

} // namespace desktop::demo
