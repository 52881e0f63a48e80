#pragma once

#include "engine/base/Geometry.h"

#include <string>

namespace engine {
class Label;
}

namespace tessera {

/// The safe area in design points (origin bottom left): the visible area less the display cutout.
/// A zero size means "not yet computed". Main thread only.
extern engine::Rect gSafeAreaRect;

/// The safe area, computed on first use from the visible size and the cutout insets.
[[nodiscard]] const engine::Rect& getSafeAreaRect();
/// Forgets the computed area; the next getSafeAreaRect() computes it again.
void resetSafeAreaRect();

/// Fits a label into `box`: it wraps at the box's width, its font shrinks by 2 points at a time down to
/// `minFontSize` while it is too wide or too tall, and what still does not fit is scaled down (keeping its
/// aspect). A label that fits from the start is left as it is. Labels without a settable size only scale.
void scaleToFit(engine::Label* label, const engine::Size& box, int minFontSize);

/// MD5 of the text's bytes as 24 characters of standard Base64 (not hex; see Md5.h for hex).
[[nodiscard]] std::string computeMD5(const std::string& text);
/// MD5 of a file found through the engine's file utilities, as Base64; empty when it is missing or unreadable.
[[nodiscard]] std::string computeFileMD5(const std::string& path);

/// The folder part of a path: the text before the last '/' or '\\'; the whole path when there is none
/// ("a/b/c.png" gives "a/b", "/x" gives "", "c.png" gives "c.png").
[[nodiscard]] std::string basename(const std::string& path);

} // namespace tessera
