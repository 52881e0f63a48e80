#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace tessera {

/// The safe area in design points (origin bottom left): the visible area less the display cutout.
/// A zero size means "not yet computed". Main thread only.
extern engine::Rect gSafeAreaRect;

/// The safe area, computed on first use from the visible size and the cutout insets.
[[nodiscard]] const engine::Rect& getSafeAreaRect();
/// Forgets the computed area; the next getSafeAreaRect() computes it again.
void resetSafeAreaRect();

/// MD5 of the text's bytes as 24 characters of standard Base64 (not hex; see Md5.h for hex).
[[nodiscard]] std::string computeMD5(const std::string& text);
/// MD5 of a file found through the engine's file utilities, as Base64; empty when it is missing or unreadable.
[[nodiscard]] std::string computeFileMD5(const std::string& path);

/// The folder part of a path: the text before the last '/' or '\\'; the whole path when there is none
/// ("a/b/c.png" gives "a/b", "/x" gives "", "c.png" gives "c.png").
[[nodiscard]] std::string basename(const std::string& path);

} // namespace tessera
