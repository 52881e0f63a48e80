#pragma once

#include "engine/base/Geometry.h"

#include <vector>

/// Maximal-rectangles bin packing, best-area fit, no rotation, origin at the bin's lower-left corner.
/// Meant for the few pieces of one puzzle: a packing of n sizes costs about n^2 * free rectangles.
class MaxRectsPack {
public:
    MaxRectsPack(float width, float height);

    /// Places every size (consumed as placed) and writes the placed rectangles, in placement order, to
    /// `out` (cleared first). False as soon as a remaining size fits nowhere; `out` and this packer then
    /// hold what was placed so far.
    [[nodiscard]] bool insert(std::vector<engine::Size>& sizes, std::vector<engine::Rect>& out);

    /// Best position for one size and its truncated scores; a rectangle of height 0 when none fits.
    engine::Rect findPositionForNewNodeBestAreaFit(float width, float height, int& areaScore, int& shortScore) const;
    /// The same, with both scores at INT_MAX when no position was found.
    engine::Rect scoreRect(float width, float height, int& areaScore, int& shortScore) const;
    /// Commits a rectangle: splits the free rectangles it overlaps and prunes the free list.
    void placeRect(const engine::Rect& rect);
    /// Appends the parts of `freeNode` around `used`; false (nothing appended) when they do not overlap.
    bool splitFreeNode(const engine::Rect& freeNode, const engine::Rect& used);
    /// Drops every free rectangle that lies inside another (of two equal ones, the earlier).
    void pruneFreeList();

    [[nodiscard]] float getBinWidth() const { return m_binWidth; }
    [[nodiscard]] float getBinHeight() const { return m_binHeight; }
    [[nodiscard]] const std::vector<engine::Rect>& getUsedRectangles() const { return m_used; }
    [[nodiscard]] const std::vector<engine::Rect>& getFreeRectangles() const { return m_free; }

private:
    float m_binWidth;
    float m_binHeight;
    std::vector<engine::Rect> m_used;
    std::vector<engine::Rect> m_free;
};
