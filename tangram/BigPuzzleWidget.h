#pragma once

#include "engine/base/Geometry.h"
#include "engine/ui/Widget.h"

class TangramImage;
class TangramPuzzleData;

/// The picture area's frame width (the widget's height is the visible height), the picture area, and the
/// offset of the picture area's centre from the widget's centre; points.
inline constexpr float kBigPicFrameSize = 636.5f;
inline constexpr engine::Size kBigPicSize{630, 630};
inline constexpr engine::Vec2 kBigPicOffset{0, 160};

/// One page of the picture scene: a big picture drawn as blocks. Its static geometry, in the widget's own
/// coordinates (which are the picture scene's), also tells the tangram scene where a solved puzzle goes.
class BigPuzzleWidget : public engine::ui::Widget {
public:
    /// The side of one picture cell in points; 0 for a null or empty image.
    static float getBlockWidth(const TangramImage* image);
    /// The bottom-left corner of the picture area.
    static engine::Vec2 getOrigin(const TangramImage* image);
    /// The bottom-left corner of the puzzle's cell box inside the picture; the origin when the puzzle lies in
    /// no picture.
    static engine::Vec2 getDestPosition(const TangramPuzzleData* puzzle);

    /// Takes a solved figure into the picture, keeping its place on screen.
    void insetShape(engine::Node* node);
};
