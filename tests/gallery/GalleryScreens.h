#pragma once

#include "engine/base/RefPtr.h"
#include "engine/io/DeviceInfo.h"
#include "engine/render/Image.h"
#include "engine/testing/FrameChecks.h"
#include "engine/testing/Harness.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace gallery {

/// One frame and what the checks found in it.
struct Shot {
    engine::RefPtr<engine::Image> frame;
    std::vector<engine::testing::FrameFinding> findings;
};

/// What a screen's opener drives: the harness, and a wait that runs frames until a condition holds.
struct Stage {
    engine::testing::Harness& harness;
    std::function<bool(const std::function<bool()>&)> waitFor;

    /// `seconds` of game time without drawing (only the frame that is shot is drawn).
    void settle(float seconds);
    /// Frames until every HTTP request sent has had its answer (the loopback server's, or its refusal), then
    /// half a second more: what a screen shows then does not depend on how fast the answer came.
    void quiet();
};

/// A screen of the game: `open` reaches it from wherever the last screen left the game and returns the
/// node the player reads (the dialog it opened), or null for the running scene's topmost dialog, else the
/// scene. `why` is set when it cannot get there. `main` screens are shot in every offered language.
struct Screen {
    const char* name;
    bool main;
    std::function<engine::Node*(Stage&, std::string& why)> open;
};

[[nodiscard]] const std::vector<Screen>& screens();

/// Draws one frame and checks it: the subject, else the topmost dialog of the running scene, else the scene.
[[nodiscard]] Shot shoot(engine::testing::Harness& harness, engine::Node* subject = nullptr);

/// Why a check is known to fail on a screen at a shape (reported, not failed), or null.
[[nodiscard]] const char* knownFailure(const std::string& screen, const engine::testing::FrameFinding& finding,
                                       const std::string& shape);

/// The file code of an offered language ("en", "zh-Hant").
[[nodiscard]] std::string languageCode(engine::LanguageType lang);

} // namespace gallery
