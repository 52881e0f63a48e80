#pragma once

#include <string>

namespace engine {
class Node;
}

// Looks shared by the HUD's coin counter and piggy bank. Main thread.

namespace economy::detail {

/// Global drawing order of the spark.
inline constexpr int kHudSparkOrder = 20;

/// "particle/hud_spark.plist" at node's centre (global order 20), and node scales 0.8, 1.1, 1.0 at 0.1 s each.
void runHudSpark(engine::Node* node);

/// "n/100": the bank's count as its label and the dialog's show it.
[[nodiscard]] std::string bankCount(int coins);

} // namespace economy::detail
