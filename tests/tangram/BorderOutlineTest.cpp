/*
 * Checks how a set of grid cells becomes a drawn border. The outline functions join exposed cell
 * sides into straight runs, and BorderNode turns such runs into stretched line sprites plus corner
 * sprites. The first tests compare runs with exact lists and then, for large shapes, with a count
 * of exposed sides. The fixture tests draw into a live scene and read the sprites back from the
 * line batch, recognising each picture by its texture rectangle.
 */
#include "TangramFixtures.h"

#include "engine/base/Random.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"

#include "framework/scene/NodeTemplates.h"

#include "tangram/BorderNode.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramPuzzleStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <unordered_set>

// Found by argument lookup, so it stays in the namespace of ILine.
static std::ostream& operator<<(std::ostream& os, const ILine& l) {
    // Makes failures readable: the top run of a three-cell bar prints as {(0,0)-(2,0) d1}.
    return os << "{(" << l.from.x << "," << l.from.y << ")-(" << l.to.x << "," << l.to.y << ") d" << l.direction << "}";
}

namespace {

using tangram_test::puzzleFromArt;

// Both ends are cells and both are included, so a run of one cell has equal ends. Directions 0, 1,
// 2 and 3 are the left, upper, right and lower sides, with y growing upwards.
ILine line(int fx, int fy, int tx, int ty, int d) {
    return {{fx, fy}, {tx, ty}, d};
}

// The lists are compared element by element, so order counts: runs are grouped by direction from 0
// to 3, and each goes from its lower to its higher coordinate. In the L, the two upper sides lie
// in different rows and stay separate runs, while the lower sides of (0,0) and (1,0) merge into
// one.
TEST(BorderOutline, SmallShapesGiveTheirRunsInOrder) {
    struct Case {
        const char* name;
        std::vector<IVec2> cells;
        std::vector<ILine> lines;
    };
    const Case kCases[] = {
        {"single cell", {{0, 0}}, {line(0, 0, 0, 0, 0), line(0, 0, 0, 0, 1), line(0, 0, 0, 0, 2), line(0, 0, 0, 0, 3)}},
        {"3 x 1 bar",
         {{0, 0}, {1, 0}, {2, 0}},
         {line(0, 0, 0, 0, 0), line(0, 0, 2, 0, 1), line(2, 0, 2, 0, 2), line(0, 0, 2, 0, 3)}},
        {"L",
         {{0, 0}, {1, 0}, {0, 1}},
         {line(0, 0, 0, 1, 0), line(1, 0, 1, 0, 1), line(0, 1, 0, 1, 1), line(1, 0, 1, 0, 2), line(0, 1, 0, 1, 2),
          line(0, 0, 1, 0, 3)}},
        {"diagonal contact",
         {{0, 0}, {1, 1}},
         {line(1, 1, 1, 1, 0), line(0, 0, 0, 0, 0), line(1, 1, 1, 1, 1), line(0, 0, 0, 0, 1), line(1, 1, 1, 1, 2),
          line(0, 0, 0, 0, 2), line(1, 1, 1, 1, 3), line(0, 0, 0, 0, 3)}},
        {"ring around a hole",
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}},
         // The outer runs, then the four sides facing the hole.
         {line(2, 1, 2, 1, 0), line(0, 0, 0, 2, 0), line(0, 2, 2, 2, 1), line(1, 0, 1, 0, 1), line(2, 0, 2, 2, 2),
          line(0, 1, 0, 1, 2), line(0, 0, 2, 0, 3), line(1, 2, 1, 2, 3)}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(computeOutlineOfCells(c.cells), c.lines);
    }
}

/// Every exposed side of every cell is covered by exactly one run, and every run covers only exposed sides.
void expectCoversEachExposedSideOnce(const std::vector<IVec2>& cells, const std::vector<ILine>& lines) {
    const std::unordered_set<IVec2> set(cells.begin(), cells.end());
    const IVec2 step[4] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}};
    std::map<std::tuple<int, int, int>, int> covered;
    for (const ILine& l : lines) {
        // Left and right sides are joined along y, upper and lower ones along x. The other
        // coordinate must stay the same over the whole run.
        const bool vertical = l.direction == 0 || l.direction == 2;
        ASSERT_TRUE(vertical ? l.from.x == l.to.x : l.from.y == l.to.y) << l;
        // The loop has no condition of its own: it leaves on reaching l.to, which is counted too.
        // A run with swapped ends, such as (2,0) to (0,0), would never get there, so the assertion
        // after the break stops it.
        for (IVec2 c = l.from;; c = vertical ? IVec2{c.x, c.y + 1} : IVec2{c.x + 1, c.y}) {
            ++covered[{c.x, c.y, l.direction}];
            if (c == l.to) {
                break;
            }
            ASSERT_LE(vertical ? c.y : c.x, vertical ? l.to.y : l.to.x) << l;
        }
    }
    size_t exposed = 0;
    // Goes through the set rather than the list, so a cell given twice is still expected to be
    // covered once.
    for (const IVec2& c : set) {
        for (int d = 0; d < 4; ++d) {
            if (set.count(c + step[d]) == 0) {
                ++exposed;
                EXPECT_EQ((covered[{c.x, c.y, d}]), 1) << c.x << "," << c.y << " side " << d;
            }
        }
    }
    // Catches runs on sides that are not exposed. A bar of two cells has 6 exposed sides; a run
    // along the side between them would add a seventh entry to the map.
    EXPECT_EQ(covered.size(), exposed);
}

// Uses the packaged pictures and 20 scattered shapes, where holes, separate parts and diagonal
// contacts can occur together.
TEST(BorderOutline, RunsCoverEveryExposedSideOnceOnPackagedAndRandomShapes) {
    TangramPuzzleStore* store = TangramPuzzleStore::shared();
    store->resetForTesting();
    store->loadBigPuzzles(nullptr);
    ASSERT_FALSE(store->getBigPuzzles().empty());
    for (const auto& big : store->getBigPuzzles()) {
        big->loadData(nullptr);
        ASSERT_NE(big->getData(), nullptr);
        std::vector<IVec2> all;
        for (const auto& sub : big->getData()->getSubPuzzles()) {
            std::vector<IVec2> cells;
            for (const TangramShapeData& p : sub->getPieces()) {
                for (const BlockData& b : p.cells) {
                    cells.push_back(p.offset + b.toIVec2());
                    // The same cell in picture coordinates: with a puzzle origin of (6,8), a piece
                    // offset of (1,0) and a cell of (0,1) it lands on (7,9).
                    all.push_back(sub->getOrigin() + p.offset + b.toIVec2());
                }
            }
            expectCoversEachExposedSideOnce(cells, computeOutline(*sub));
        }
        // The whole picture is checked separately because sides shared by neighbouring small
        // puzzles are exposed in each puzzle but not in the picture.
        expectCoversEachExposedSideOnce(all, computeOutline(*big->getData()));
    }
    // A fixed seed with a plain remainder gives the same shapes with every standard library, which
    // the library's distributions would not promise.
    std::mt19937 random(7);
    for (int blob = 0; blob < 20; ++blob) {
        std::vector<IVec2> cells;
        std::unordered_set<IVec2> seen;
        for (int i = 0; i < 120; ++i) {
            const IVec2 c{static_cast<int>(random() % 14), static_cast<int>(random() % 14)};
            // 120 draws on a 14 x 14 grid repeat some cells. Repeats are dropped, and the rest
            // keep their drawn, unsorted order.
            if (seen.insert(c).second) {
                cells.push_back(c);
            }
        }
        expectCoversEachExposedSideOnce(cells, computeOutlineOfCells(cells));
    }
}

class BorderNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/tangram.plist");
        scene = engine::Scene::create();
        harness.runScene(scene.get());
        // The scene owns the node; border is a plain pointer that is valid while the node stays in
        // the scene.
        border = tessera::make<BorderNode>(scene.get());
        ASSERT_NE(border, nullptr);
    }

    [[nodiscard]] std::vector<engine::Sprite*> sprites() const {
        std::vector<engine::Sprite*> out;
        for (engine::Node* n : border->getLineBatch()->getChildren()) {
            out.push_back(dynamic_cast<engine::Sprite*>(n));
        }
        return out;
    }

    // A frame missing from the cache counts as not shown, so a misspelt name makes a check fail
    // instead of matching by accident.
    static bool shows(const engine::Sprite* sprite, const std::string& name) {
        const engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name);
        return frame != nullptr && sprite->getTextureRect() == frame->getRect();
    }

    engine::testing::Harness harness;
    engine::RefPtr<engine::Scene> scene;
    BorderNode* border = nullptr;
};

// An L has six corners, one of them concave, which leaves 5. Two cells touching diagonally have
// eight, and the two that meet at the shared point are skipped, which leaves 6.
TEST_F(BorderNodeTest, FrameStyleCornersSkipConcaveAndDiagonalPoints) {
    struct Case {
        const char* name;
        std::vector<std::string> art;
        int style;
        int visibleCorners;
    };
    const Case kCases[] = {
        {"L in style 0", {"a.", "aa"}, 0, 5},
        {"diagonal contact in style 0", {".b", "a."}, 0, 6},
        {"diagonal contact in style 1", {".b", "a."}, 1, 6},
        {"bar in style 1", {"aaa"}, 1, 4},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new node for each case, so sprites of the previous shape are not counted.
        border->removeFromParent();
        border = tessera::make<BorderNode>(scene.get());
        border->drawBorder(c.style, *puzzleFromArt(c.art), 60, {0, 0});
        const std::string corner = c.style == 0 ? "frame/frame_corner.png" : "frame/frame_corner_done.png";
        int corners = 0;
        for (engine::Sprite* s : sprites()) {
            corners += shows(s, corner) && s->isVisible() ? 1 : 0;
        }
        EXPECT_EQ(corners, c.visibleCorners);
    }
}

TEST_F(BorderNodeTest, BrickShadowOfAnL) {
    border->drawBorder(2, *puzzleFromArt({"a.", "aa"}), 60, {10, 20});
    struct Expected {
        const char* frame;
        float rotation;
        bool flipped;
        int z;
    };
    // Six lines in outline order, then the overlap corners (the concave one from the right end above it).
    const Expected kSprites[] = {
        {"shadow/shadow_right.png", 180, false, 10}, {"shadow/shadow_top.png", 360, false, 10},
        {"shadow/shadow_top.png", 360, false, 10},   {"shadow/shadow_right.png", 360, false, 10},
        {"shadow/shadow_right.png", 360, false, 10}, {"shadow/shadow_bottom.png", 360, false, 10},
        {"shadow/shadow_overlap.png", 0, true, 11},  {"shadow/shadow_overlap_2.png", 0, false, 11},
        {"shadow/shadow_overlap.png", 0, false, 11}, {"shadow/shadow_overlap.png", 0, false, 11},
    };
    const std::vector<engine::Sprite*> got = sprites();
    // Has to stop the test when the counts differ, since the loop below indexes the expected table
    // with the same i.
    ASSERT_EQ(got.size(), std::size(kSprites));
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(shows(got[i], kSprites[i].frame));
        EXPECT_FLOAT_EQ(got[i]->getRotation(), kSprites[i].rotation);
        EXPECT_EQ(got[i]->isFlippedX(), kSprites[i].flipped);
        EXPECT_EQ(got[i]->getLocalZOrder(), kSprites[i].z);
        EXPECT_TRUE(got[i]->isVisible());
    }
    // The left run (0,0)-(0,1) sits 3 points inside the outline, its length squeezed to 0.405.
    EXPECT_FLOAT_EQ(got[0]->getPositionX(), 10 + 3);
    // The run is two cells of 60 high, so its middle lies 60 above the offset of 20.
    EXPECT_FLOAT_EQ(got[0]->getPositionY(), 20 + 60);
}

TEST_F(BorderNodeTest, LineIsStretchedToItsRunLessTheShortening) {
    for (int n : {1, 3, 7}) {
        engine::Sprite* s =
            border->addLine("frame/frame_line.png", 50, line(0, 0, n - 1, 0, 1), 0, 1, {0, 0}, 5, 3.2f, 10, 1, true);
        ASSERT_NE(s, nullptr);
        // Content width times scale is the drawn length: 46.8 points for one cell, 146.8 for three
        // and 346.8 for seven.
        EXPECT_NEAR(s->getContentSize().width * s->getScaleX(), static_cast<float>(n) * 50 - 3.2f, 1e-3);
        EXPECT_FLOAT_EQ(s->getPositionY(), 50 + 5);
    }
}

// Lines and corners asking for the same absent picture share one log entry; both calls return null
// and leave the batch empty.
TEST_F(BorderNodeTest, AMissingPictureAddsNothingAndLogsOnce) {
    engine::testing::LogCapture log;
    EXPECT_EQ(border->addLine("frame/none.png", 50, line(0, 0, 0, 0, 0), 0, 0, {0, 0}, 5, 3, 10, 1, true), nullptr);
    EXPECT_EQ(border->addCorner("frame/none.png", {0, 0}, 0, 50, 0, {0, 0}, 5, 1, 11, 1), nullptr);
    EXPECT_EQ(log.count("border: no picture frame/none.png"), 1u);
    EXPECT_TRUE(sprites().empty());
}

} // namespace
