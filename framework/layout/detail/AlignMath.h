#pragma once

#include "engine/base/Geometry.h"

#include <optional>
#include <string>

namespace tessera::detail {

/// What the position of an aligned node depends on; sizes in the parent's points.
struct AlignInput {
    int type = 0;
    engine::Size scaled; // content size times scale
    engine::Vec2 anchor; // (0, 0) when the node ignores its anchor for positioning
    engine::Size parent;
    engine::Vec2 offset;
    float topInset = 0;
    float bottomInset = 0;
    bool mirrored = false;
};

/// The position for one of the nine places (or the centred box of type 0); nullopt when type 0 meets an
/// empty node, which keeps its position.
[[nodiscard]] std::optional<engine::Vec2> alignedPosition(const AlignInput& in);

/// Room to keep free below the top edge: the cutout, and a top banner unless the attribute says "noAd".
/// `safeArea` in points (origin bottom left).
[[nodiscard]] float topInset(float visibleHeight, const engine::Rect& safeArea, float bannerHeight, bool bannerOnTop,
                             const std::string& safeTop);
/// Room to keep free above the bottom edge: the cutout, and a bottom banner unless the attribute says "noAd".
[[nodiscard]] float bottomInset(const engine::Rect& safeArea, float bannerHeight, bool bannerOnTop,
                                const std::string& safeBottom);

} // namespace tessera::detail
