/*
 * Computes where a node's anchor goes so that its scaled box lands in one of nine places of the
 * parent, and how much room the cutout and banner take at the top and bottom. Places are numbered
 * up each column, columns from left to right: type 6 gives column 5 / 3 = 1 and row 5 % 3 = 2, the
 * top centre. The insets enter through AlignInput and affect the top row, the bottom row and place
 * 5.
 */
#include "framework/layout/detail/AlignMath.h"

namespace tessera::detail {

namespace {

constexpr const char* kNoAd = "noAd";

/// Left and right places swap; the middle column stays.
int mirror(int type) {
    switch (type) {
    case 1:
    case 2:
    case 3:
        return type + 6;
    case 7:
    case 8:
    case 9:
        return type - 6;
    default:
        return type;
    }
}

} // namespace

std::optional<engine::Vec2> alignedPosition(const AlignInput& in) {
    const float sw = in.scaled.width;
    const float sh = in.scaled.height;
    const float ax = in.anchor.x;
    const float ay = in.anchor.y;
    const float pw = in.parent.width;
    const float ph = in.parent.height;
    const engine::Vec2 o = in.offset;

    if (in.type == 0) {
        if (sw == 0 || sh == 0) {
            return std::nullopt;
        }
        // In a parent 100 wide, a box 40 wide with anchor 0 gets x = 50 - 20 = 30 and covers 30 to
        // 70.
        return engine::Vec2(pw / 2 + (ax - 0.5f) * sw + o.x, ph / 2 + (ay - 0.5f) * sh + o.y);
    }
    if (in.type < 1 || in.type > 9) {
        return engine::Vec2(0, 0);
    }
    const int type = in.mirrored ? mirror(in.type) : in.type;
    const int column = (type - 1) / 3; // 0 left, 1 centre, 2 right
    const int row = (type - 1) % 3;    // 0 bottom, 1 middle, 2 top

    float x = 0;
    if (column == 0) {
        x = o.x + ax * sw;
    } else if (column == 1) {
        x = type == 5 ? pw / 2 + o.x : pw / 2 + (ax - 0.5f) * sw + o.x;
    } else {
        // The offset points inward here: width 300, box 40, anchor 0.5 and offset 10 give 270, so
        // the right edge is at 290.
        x = pw - (1 - ax) * sw - o.x;
    }

    float y = 0;
    if (type == 5) {
        // The anchor itself, not the box, goes to the middle of the area between the insets.
        y = in.bottomInset + (ph - in.topInset - in.bottomInset) / 2 + o.y;
    } else if (row == 0) {
        y = in.bottomInset + o.y + ay * sh;
    } else if (row == 1) {
        // Places 2 and 8 centre on the full height; the insets do not move them.
        y = ph / 2 + (ay - 0.5f) * sh + o.y;
    } else {
        y = ph - (1 - ay) * sh - o.y - in.topInset;
    }
    return engine::Vec2(x, y);
}

float topInset(float visibleHeight, const engine::Rect& safeArea, float bannerHeight, bool bannerOnTop,
               const std::string& safeTop) {
    // With height 800, safe top 760 and a top banner of 50 the inset is 90; with "noAd" it is 40.
    const float banner = bannerOnTop && safeTop != kNoAd ? bannerHeight : 0;
    return visibleHeight - (safeArea.getMaxY() - banner);
}

float bottomInset(const engine::Rect& safeArea, float bannerHeight, bool bannerOnTop, const std::string& safeBottom) {
    const float banner = !bannerOnTop && safeBottom != kNoAd ? bannerHeight : 0;
    return safeArea.getMinY() + banner;
}

} // namespace tessera::detail
