#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

#include "classic/IVec2.h"

#include <set>
#include <string>
#include <vector>

namespace engine {
class DrawNode;
class Sprite;
class SpriteBatchNode;
} // namespace engine

class TangramBigPuzzleData;
class TangramPuzzleData;

/// The side of a cell: 0 left, 1 top, 2 right, 3 bottom. For corners the same values name 0 bottom-left,
/// 1 top-left, 2 bottom-right, 3 top-right.
using kDirection = int;

/// One straight run of exposed cell sides: the side `direction` of every cell from `from` to `to` (lowest to
/// highest cell for left and right runs, leftmost to rightmost for top and bottom runs).
struct ILine {
    IVec2 from;
    IVec2 to;
    kDirection direction = 0;
    bool operator==(const ILine&) const = default;
};

/// Drawing styles of a board border: 0 frame, 1 done frame, 2 brick shadow.
using kBorderType = int;

/// Cells ordered by column, then row.
struct IVec2Less {
    bool operator()(const IVec2& a, const IVec2& b) const { return a.x != b.x ? a.x < b.x : a.y < b.y; }
};

/// The outline of a shape: all left runs, then top, right and bottom runs.
template <typename T> std::vector<ILine> computeOutline(const T& shape);
/// A puzzle's solved silhouette (piece offset + cell).
template <> std::vector<ILine> computeOutline<TangramPuzzleData>(const TangramPuzzleData& puzzle);
/// The union of every small puzzle of a picture, each moved by its origin.
template <> std::vector<ILine> computeOutline<TangramBigPuzzleData>(const TangramBigPuzzleData& picture);
/// The outline of a plain set of cells (in the order given).
std::vector<ILine> computeOutlineOfCells(const std::vector<IVec2>& cells);

/// Chains cells exposed on one side into runs and appends one line per run to `out`; consumes `cells`.
void mergeLines(std::vector<IVec2>& cells, kDirection direction, std::vector<ILine>& out);

/// A frame along an outline, made of line and corner sprites of one texture atlas. Main thread only.
class BorderNode : public engine::Node {
public:
    bool init() override;

    void drawBorder(kBorderType type, const TangramPuzzleData& puzzle, float cellSize, const engine::Vec2& origin);
    void drawBigPageBorder(const TangramBigPuzzleData& picture, float cellSize, const engine::Vec2& origin);
    void drawBrickShadow(const std::vector<ILine>& lines, float cellSize, const engine::Vec2& origin);
    void drawLines(const std::vector<ILine>& lines, const std::string& frame, float cellSize,
                   const engine::Vec2& origin, float inset, float shorten, float zOrder, bool visible);
    void drawCorners(const std::vector<ILine>& lines, const std::string& frame, float cellSize,
                     const engine::Vec2& origin, float inset, float spriteScale, float zOrder, bool visible);
    /// Null (logged once per picture name) when the picture is missing.
    engine::Sprite* addLine(const std::string& frame, float cellSize, const ILine& line, float rotation,
                            kDirection direction, const engine::Vec2& origin, float inset, float shorten, float zOrder,
                            int visible, bool stretchAlongX);
    /// Null (logged once per picture name) when the picture is missing.
    engine::Sprite* addCorner(const std::string& frame, const IVec2& cell, kDirection corner, float cellSize,
                              float rotation, const engine::Vec2& origin, float inset, float spriteScale, float zOrder,
                              int visible);
    void initData(const std::vector<ILine>& lines);

    [[nodiscard]] static engine::Vec2 getContainerLinePos(kDirection direction, const ILine& line, float cellSize,
                                                          float inset);
    [[nodiscard]] static engine::Vec2 getCornerPos(kDirection corner, const IVec2& cell, float cellSize, float inset);

    void setShadowVisiable(bool visible);
    void setBitchVisible(bool visible);

    [[nodiscard]] engine::SpriteBatchNode* getLineBatch() const { return m_lineBatch; }
    [[nodiscard]] engine::DrawNode* getShadowPad() const { return m_shadowPad; }

private:
    void newLineBatch();
    void ensureShadowPad();
    engine::Sprite* makeSprite(const std::string& frame);
    [[nodiscard]] bool isEnd(kDirection direction, const IVec2& cell) const;

    engine::SpriteBatchNode* m_lineBatch = nullptr;
    engine::DrawNode* m_shadowPad = nullptr;
    std::set<IVec2, IVec2Less> m_ends[4];
    bool m_shadow = false;
    float m_lineThickness = 1.0f;
    std::set<std::string> m_missingLogged;
};
