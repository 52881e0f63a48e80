/*
 * Turns the cells of a puzzle or picture into a frame of sprites. Cells become exposed sides,
 * sides are merged into straight runs, and the runs place line sprites while their end cells tell
 * where corners go. The drawing calls share state kept in the node: the current line batch, the
 * line thickness, the shadow switch and the end cells of the last outline. Thickness and shadow
 * switch outlive a call, so the order of drawing passes matters. A finished frame can be drawn
 * hidden and shown later through the visibility setters.
 */
#include "tangram/BorderNode.h"

#include "engine/base/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"

#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramPuzzleData.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

constexpr kDirection kLeft = 0;
constexpr kDirection kTop = 1;
constexpr kDirection kRight = 2;
constexpr kDirection kBottom = 3;

// The step to the neighbour across a side, indexed by direction, so the entries must keep the
// order left, top, right, bottom. Rows grow upward.
const IVec2 kNeighbour[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};

} // namespace

// A side is exposed when the cell across it is absent from the set. A lone cell gives four runs of
// one cell; two cells side by side give six, because the shared side vanishes and the top and
// bottom sides merge. Repeated input cells do no harm: they land twice in a side's list and
// mergeLines drops them. An empty input gives an empty outline.
std::vector<ILine> computeOutlineOfCells(const std::vector<IVec2>& cells) {
    const std::unordered_set<IVec2> set(cells.begin(), cells.end());
    std::vector<IVec2> exposed[4];
    for (const IVec2& cell : cells) {
        for (kDirection d = 0; d < 4; ++d) {
            if (set.count(cell + kNeighbour[d]) == 0) {
                exposed[d].push_back(cell);
            }
        }
    }
    std::vector<ILine> out;
    for (kDirection d = 0; d < 4; ++d) {
        mergeLines(exposed[d], d, out);
    }
    return out;
}

template <> std::vector<ILine> computeOutline<TangramPuzzleData>(const TangramPuzzleData& puzzle) {
    std::vector<IVec2> cells;
    for (const TangramShapeData& piece : puzzle.getPieces()) {
        for (const BlockData& block : piece.cells) {
            cells.push_back(piece.offset + block.toIVec2());
        }
    }
    return computeOutlineOfCells(cells);
}

// Cells go into one common grid before the outline is taken, so borders between adjoining small
// puzzles disappear. A small puzzle at (4, 0) with a piece at (1, 2) and a block at (0, 1) fills
// cell (5, 3).
template <> std::vector<ILine> computeOutline<TangramBigPuzzleData>(const TangramBigPuzzleData& picture) {
    std::vector<IVec2> cells;
    for (const auto& sub : picture.getSubPuzzles()) {
        for (const TangramShapeData& piece : sub->getPieces()) {
            for (const BlockData& block : piece.cells) {
                cells.push_back(sub->getOrigin() + piece.offset + block.toIVec2());
            }
        }
    }
    return computeOutlineOfCells(cells);
}

// With cells (0,0), (0,1), (0,2) and (0,4) exposed on the left, the first run is (0,4) to (0,4),
// then the chain from (0,2) goes down to (0,0) and gives from (0,0), to (0,2). Runs therefore come
// out from the greatest cell to the smallest.
void mergeLines(std::vector<IVec2>& cells, kDirection direction, std::vector<ILine>& out) {
    std::sort(cells.begin(), cells.end(), IVec2Less{});
    // Duplicates (overlapping pieces) would make two runs over one side.
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    // Runs are taken from the greatest remaining cell and chained downward (or leftward) through a set, so
    // every run is whole and a big outline stays linear.
    std::unordered_set<IVec2> left(cells.begin(), cells.end());
    const bool vertical = direction == kLeft || direction == kRight;
    // In column-then-row order the greatest cell left is the top of its vertical run or the right
    // end of its horizontal run, so chaining one way is enough to get the whole run.
    for (size_t i = cells.size(); i-- > 0;) {
        const IVec2 last = cells[i];
        // Already taken by an earlier chain.
        if (left.erase(last) == 0) {
            continue;
        }
        IVec2 end = last;
        for (;;) {
            const IVec2 next = vertical ? IVec2{end.x, end.y - 1} : IVec2{end.x - 1, end.y};
            if (left.erase(next) == 0) {
                break;
            }
            end = next;
        }
        out.push_back({end, last, direction});
    }
    cells.clear();
}

bool BorderNode::init() {
    if (!engine::Node::init()) {
        return false;
    }
    newLineBatch();
    return m_lineBatch != nullptr;
}

// The probe sprite serves to find the texture, which the batch shares with the sprites added to
// it. On failure m_lineBatch becomes null, and the drawing methods test for that. On success
// m_lineBatch points at the newest batch, which is the one later sprites and setBitchVisible
// reach.
void BorderNode::newLineBatch() {
    engine::Sprite* probe = engine::Sprite::createWithFrameOrFile("frame/frame_line.png");
    if (probe == nullptr || probe->getTexture() == nullptr) {
        engine::logAt(engine::LogLevel::Error, "border: no picture frame/frame_line.png");
        m_lineBatch = nullptr;
        return;
    }
    m_lineBatch = engine::SpriteBatchNode::createWithTexture(probe->getTexture(), 29);
    addChild(m_lineBatch, 1);
}

// The pad is made once, below the line batch (order 0 against 1), and starts hidden.
void BorderNode::ensureShadowPad() {
    if (m_shadowPad == nullptr) {
        m_shadowPad = engine::DrawNode::create();
        addChild(m_shadowPad, 0);
        m_shadowPad->setVisible(false);
    }
}

void BorderNode::drawBorder(kBorderType type, const TangramPuzzleData& puzzle, float cellSize,
                            const engine::Vec2& origin) {
    // Each call starts a new batch, while the shadow pad is kept and hidden again.
    newLineBatch();
    ensureShadowPad();
    m_shadowPad->setVisible(false);
    if (m_lineBatch == nullptr) {
        return;
    }
    const std::vector<ILine> lines = computeOutline(puzzle);
    if (type == 2) {
        drawBrickShadow(lines, cellSize, origin);
        return;
    }
    if (type == 0) {
        // Style 0 prepares two frames at once: the plain one is visible, the brown and white done
        // frame is added hidden and waits for setBitchVisible(true).
        drawLines(lines, "frame/frame_line.png", cellSize, origin, 5, 3.2f, 10, true);
        drawCorners(lines, "frame/frame_corner.png", cellSize, origin, 5, 1.1f, 11, true);
        drawLines(lines, "frame/frame_line_brown.png", cellSize, origin, 3.5f, 3.2f, 16, false);
        // Switched on after the brown pass so that, on a fresh node, the white pass alone adds the
        // shadows. The switch is not cleared here, so later drawLines calls on this node add
        // shadows too.
        m_shadow = true;
        drawLines(lines, "frame/frame_line_white.png", cellSize, origin, 10.5f, 2, 14, false);
        drawCorners(lines, "frame/frame_corner_done.png", cellSize, origin, -3.4f, 1, 11, false);
    } else if (type == 1) {
        // Stays in force for later passes on this node until something sets it again.
        m_lineThickness = 0.2f;
        drawLines(lines, "frame/frame_line_brown.png", cellSize, origin, 0.7f, 1.2f, 16, true);
        drawLines(lines, "frame/frame_line_white.png", cellSize, origin, 2.1f, 1, 14, true);
        drawCorners(lines, "frame/frame_corner_done.png", cellSize, origin, -3.7f, 0.2f, 11, true);
    }
}

void BorderNode::drawBigPageBorder(const TangramBigPuzzleData& picture, float cellSize, const engine::Vec2& origin) {
    // Unlike drawBorder this keeps drawing into the existing batch and makes one just when there
    // is none.
    if (m_lineBatch == nullptr) {
        newLineBatch();
    }
    ensureShadowPad();
    if (m_lineBatch == nullptr) {
        return;
    }
    const std::vector<ILine> lines = computeOutline(picture);
    // Undoes a thinner line left by an earlier style 1 border.
    m_lineThickness = 1;
    drawLines(lines, "frame/frame_line.png", cellSize, origin, 5, 3.2f, 11, true);
    drawCorners(lines, "frame/frame_corner_right.png", cellSize, origin, 5, 1.1f, 11, true);
}

// Runs get a stretched shadow strip, then the places where strips meet get overlap pictures. A
// negative inset moves a sprite into the shape, a positive one out of it, so the bottom strip
// hangs outside while the others lie inside.
void BorderNode::drawBrickShadow(const std::vector<ILine>& lines, float c, const engine::Vec2& origin) {
    for (const ILine& line : lines) {
        switch (line.direction) {
        case kLeft:
            if (engine::Sprite* s =
                    addLine("shadow/shadow_right.png", c, line, 0, kLeft, origin, -3, 3, 10, 1, false)) {
                // addLine has just set the length along y here, so this factor scales the length
                // and must come after it.
                s->setScaleY(s->getScaleY() * 0.405f);
            }
            break;
        case kTop:
            if (engine::Sprite* s = addLine("shadow/shadow_top.png", c, line, 180, kTop, origin, -3, 3, 10, 1, true)) {
                s->setScaleX(s->getScaleX() * 1.01f);
            }
            break;
        case kRight:
            if (engine::Sprite* s =
                    addLine("shadow/shadow_right.png", c, line, 180, kRight, origin, -3, 3, 10, 1, false)) {
                s->setScaleY(s->getScaleY() * 0.405f);
            }
            break;
        case kBottom:
            addLine("shadow/shadow_bottom.png", c, line, 180, kBottom, origin, 3.3f, 3.2f, 10, 1, true);
            break;
        default:
            break;
        }
    }
    initData(lines);
    // The notch pictures sit 8% of a cell lower: 3.2 points for a cell of 40.
    const engine::Vec2 shifted = origin + engine::Vec2(0, -0.08f * c);
    for (const IVec2& end : m_ends[kLeft]) {
        // An inner corner: the left side of this cell meets the top of the cell diagonally below
        // it. For cell (1,1) that is the top of cell (0,0).
        if (isEnd(kTop, {end.x - 1, end.y - 1})) {
            if (engine::Sprite* s = addCorner("shadow/shadow_overlap_2.png", end, 0, c, 0, shifted, -3, 1, 11, 1)) {
                s->setFlippedX(true);
            }
        }
        // An outer corner: the same cell ends both a left run and a top run. The left-hand
        // pictures are mirrored copies of the right-hand ones.
        if (isEnd(kTop, end)) {
            if (engine::Sprite* s = addCorner("shadow/shadow_overlap.png", end, 1, c, 0, origin, -3, 1, 11, 1)) {
                s->setFlippedX(true);
            }
        }
    }
    for (const IVec2& end : m_ends[kRight]) {
        if (isEnd(kTop, {end.x + 1, end.y - 1})) {
            addCorner("shadow/shadow_overlap_2.png", end, 2, c, 0, shifted, -3, 1, 11, 1);
        }
        if (isEnd(kTop, end)) {
            addCorner("shadow/shadow_overlap.png", end, 3, c, 0, origin, -3, 1, 11, 1);
        }
    }
}

void BorderNode::drawLines(const std::vector<ILine>& lines, const std::string& frame, float c,
                           const engine::Vec2& origin, float inset, float shorten, float zOrder, bool visible) {
    static constexpr float kRotation[4] = {-90, 0, 90, 180};
    for (const ILine& line : lines) {
        // The direction indexes four-element arrays, so other values are skipped.
        if (line.direction < 0 || line.direction > 3) {
            continue;
        }
        engine::Sprite* sprite = addLine(frame, c, line, kRotation[line.direction], line.direction, origin, inset,
                                         shorten, zOrder, visible ? 1 : 0, true);
        // The shadow under a top run copies the line's stretch, 1.5 times as long, and sits 2
        // points below the cell edge. It ignores `visible`, so it shows even when its line is
        // hidden. A non-null sprite also proves that the batch exists.
        if (line.direction == kTop && m_shadow && sprite != nullptr) {
            if (engine::Sprite* shadow = makeSprite("shadow/shadow.png")) {
                shadow->setPosition(origin + engine::Vec2(static_cast<float>(line.from.x + line.to.x + 1) * c / 2,
                                                          static_cast<float>(line.from.y + 1) * c - 2));
                shadow->setScaleX(sprite->getScaleX() * 1.5f);
                shadow->setScaleY(m_lineThickness);
                m_lineBatch->addChild(shadow);
            }
        }
    }
}

// Outer corners get a sprite where one cell ends two adjoining runs; inner corners get none. The
// picture is drawn for the top left and turned 90 degrees for the top right, 180 for the bottom
// right and -90 for the bottom left. With just cells (0,0) and (1,1), the bottom-left corner of
// (1,1) and the top-right corner of (0,0) are both skipped.
void BorderNode::drawCorners(const std::vector<ILine>& lines, const std::string& frame, float c,
                             const engine::Vec2& origin, float inset, float spriteScale, float zOrder, bool visible) {
    initData(lines);
    const int shown = visible ? 1 : 0;
    // A corner is skipped where two cells of the shape touch only diagonally.
    for (const IVec2& e : m_ends[kLeft]) {
        if (isEnd(kBottom, e) && !(isEnd(kTop, {e.x - 1, e.y - 1}) && isEnd(kRight, {e.x - 1, e.y - 1}))) {
            addCorner(frame, e, 0, c, -90, origin, inset, spriteScale, zOrder, shown);
        }
    }
    for (const IVec2& e : m_ends[kRight]) {
        if (isEnd(kBottom, e) && !(isEnd(kTop, {e.x + 1, e.y - 1}) && isEnd(kLeft, {e.x + 1, e.y - 1}))) {
            addCorner(frame, e, 2, c, 180, origin, inset, spriteScale, zOrder, shown);
        }
    }
    for (const IVec2& e : m_ends[kLeft]) {
        if (isEnd(kTop, e) && !(isEnd(kBottom, {e.x - 1, e.y + 1}) && isEnd(kRight, {e.x - 1, e.y + 1}))) {
            addCorner(frame, e, 1, c, 0, origin, inset, spriteScale, zOrder, shown);
        }
    }
    for (const IVec2& e : m_ends[kRight]) {
        if (isEnd(kTop, e) && !(isEnd(kBottom, {e.x + 1, e.y + 1}) && isEnd(kLeft, {e.x + 1, e.y + 1}))) {
            addCorner(frame, e, 3, c, 90, origin, inset, spriteScale, zOrder, shown);
        }
    }
}

// A picture of zero width counts as missing, because addLine divides by the width.
engine::Sprite* BorderNode::makeSprite(const std::string& frame) {
    engine::Sprite* sprite = engine::Sprite::createWithFrameOrFile(frame);
    if (sprite == nullptr || sprite->getContentSize().width <= 0) {
        if (m_missingLogged.insert(frame).second) {
            engine::logAt(engine::LogLevel::Error, "border: no picture %s; its sprites are left out", frame.c_str());
        }
        return nullptr;
    }
    return sprite;
}

engine::Sprite* BorderNode::addLine(const std::string& frame, float c, const ILine& line, float rotation,
                                    kDirection direction, const engine::Vec2& origin, float inset, float shorten,
                                    float zOrder, int visible, bool stretchAlongX) {
    if (m_lineBatch == nullptr) {
        return nullptr;
    }
    engine::Sprite* sprite = makeSprite(frame);
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setAnchorPoint({0.5f, 0.5f});
    // Half a turn is added to the caller's angle, so a caller passing 180 gets the picture
    // upright.
    sprite->setRotation(rotation + 180);
    sprite->setPosition(origin + getContainerLinePos(direction, line, c, inset));
    // A run of three cells of 40 with shorten 3.2 is 3 * 40 - 3.2 = 116.8 points long. One of the
    // two differences is zero, since a run is straight.
    const float length =
        static_cast<float>(std::abs(line.to.x - line.from.x) + std::abs(line.to.y - line.from.y) + 1) * c - shorten;
    const float k = length / (sprite->getContentSize().width * sprite->getScaleX());
    // The stretch factor is taken from the picture's width in both cases; the flag picks the axis
    // it applies to, and the other axis gets the thickness.
    if (stretchAlongX) {
        sprite->setScale(k, m_lineThickness);
    } else {
        sprite->setScale(m_lineThickness, k);
    }
    sprite->setVisible(visible != 0);
    m_lineBatch->addChild(sprite, static_cast<int>(zOrder));
    // The box must be read after position, rotation and scale are set. With inset 10.5 and
    // thickness 1 the dark strip reaches 10.5 points past both ends, 18 below the line, and stops
    // 5.25 under its top. It stays unseen until setShadowVisiable(true).
    if (direction == kBottom && m_shadow && m_shadowPad != nullptr) {
        const engine::Rect box = sprite->getBoundingBox();
        m_shadowPad->drawSolidRect({box.getMinX() - inset, box.getMinY() - 18 * m_lineThickness},
                                   {box.getMaxX() + inset, box.getMaxY() - inset / 2},
                                   engine::Color4F(0, 0, 0, 63.0f / 255.0f));
    }
    return sprite;
}

engine::Sprite* BorderNode::addCorner(const std::string& frame, const IVec2& cell, kDirection corner, float c,
                                      float rotation, const engine::Vec2& origin, float inset, float spriteScale,
                                      float zOrder, int visible) {
    if (m_lineBatch == nullptr) {
        return nullptr;
    }
    engine::Sprite* sprite = makeSprite(frame);
    if (sprite == nullptr) {
        return nullptr;
    }
    sprite->setAnchorPoint({0.5f, 0.5f});
    sprite->setRotation(rotation);
    sprite->setScale(spriteScale);
    sprite->setPosition(origin + getCornerPos(corner, cell, c, inset));
    sprite->setVisible(visible != 0);
    m_lineBatch->addChild(sprite, static_cast<int>(zOrder));
    return sprite;
}

// Replaces the ends of the previous outline, so isEnd answers for the latest one. A run of one
// cell stores its cell once, which keeps corners from being drawn twice.
void BorderNode::initData(const std::vector<ILine>& lines) {
    for (auto& ends : m_ends) {
        ends.clear();
    }
    for (const ILine& line : lines) {
        if (line.direction < 0 || line.direction > 3) {
            continue;
        }
        m_ends[line.direction].insert(line.from);
        m_ends[line.direction].insert(line.to);
    }
}

bool BorderNode::isEnd(kDirection direction, const IVec2& cell) const {
    return m_ends[direction].count(cell) != 0;
}

// The centre of the run's side, moved outward by inset. A top run from (0,1) to (2,1) with cells
// of 40 and inset 5 gives x = 3 * 40 / 2 = 60 and y = 2 * 40 + 5 = 85.
engine::Vec2 BorderNode::getContainerLinePos(kDirection direction, const ILine& line, float c, float inset) {
    const float midY = static_cast<float>(line.from.y + line.to.y + 1) * c / 2;
    const float midX = static_cast<float>(line.from.x + line.to.x + 1) * c / 2;
    switch (direction) {
    case kLeft:
        return {static_cast<float>(line.from.x) * c - inset, midY};
    case kRight:
        return {static_cast<float>(line.from.x + 1) * c + inset, midY};
    case kTop:
        return {midX, static_cast<float>(line.from.y + 1) * c + inset};
    case kBottom:
        return {midX, static_cast<float>(line.from.y) * c - inset};
    default:
        return {0, 0};
    }
}

// Cell (2,1) with cells of 40 and inset 5 has its bottom-left corner at (75, 35) and its top-right
// at (125, 85).
engine::Vec2 BorderNode::getCornerPos(kDirection corner, const IVec2& cell, float c, float inset) {
    const float left = static_cast<float>(cell.x) * c - inset;
    const float right = static_cast<float>(cell.x + 1) * c + inset;
    const float bottom = static_cast<float>(cell.y) * c - inset;
    const float top = static_cast<float>(cell.y + 1) * c + inset;
    switch (corner) {
    case 0:
        return {left, bottom};
    case 1:
        return {left, top};
    case 2:
        return {right, bottom};
    case 3:
        return {right, top};
    default:
        return {0, 0};
    }
}

void BorderNode::setShadowVisiable(bool visible) {
    if (m_shadowPad != nullptr) {
        m_shadowPad->setVisible(visible);
    }
}

void BorderNode::setBitchVisible(bool visible) {
    if (m_lineBatch == nullptr) {
        return;
    }
    m_lineBatch->setVisible(visible);
    // Overrides the visibility given at drawing time: true also reveals sprites that were added
    // hidden, false hides the whole current batch. The shadow pad is not touched.
    for (engine::Node* child : m_lineBatch->getChildren()) {
        child->setVisible(visible);
    }
}
