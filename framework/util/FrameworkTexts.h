#pragma once

// Fixed texts of the framework, never localised.

namespace tessera {

/// The easter egg's logo line.
inline constexpr const char* kEasterEggLogo = "STESSERA";
/// The easter egg's motto: two sentences on two lines.
inline constexpr const char* kEasterEggPoem =
    "Every piece has its place.\nTurn it, try again, and the whole picture will fit at last.";

} // namespace tessera
