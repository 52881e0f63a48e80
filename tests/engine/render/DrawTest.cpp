// Offscreen GL: what the nodes draw, read back at a few points.
#include "RenderFixtures.h"
#include "support/OffscreenPixelTest.h"

#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace fixtures;
using engine::Vec2;

class DrawTest : public testsupport::OffscreenPixelTest {
protected:
    // The picture function gets x and y with row 0 at the top. Tests that share a key, such as
    // "quad" or "white", pass the same size and picture, so it makes no difference which of them
    // filled the cache entry.
    engine::Texture* texture(const std::string& key, int w, int h, const PixelFn& fn) {
        engine::RefPtr<engine::Image> image = makeImage(w, h, fn);
        return engine::TextureCache::shared().addImage(image.get(), key);
    }

    /// Draws one frame and checks each point against its colour.
    struct Probe {
        // World coordinates with y upward, the opposite of the row order in the pictures.
        Vec2 at;
        Rgba want;
    };
    void expectPixels(const std::vector<Probe>& probes) {
        // Draws the frame itself, so callers only set up the scene, and a second call sees the
        // changes made since the first.
        harness.step();
        for (const Probe& p : probes) {
            expectPixel("", p.at, p.want);
        }
    }
};

constexpr Rgba kBlack{0, 0, 0, 255};

TEST_F(DrawTest, ColorLayerFillsItsRectWithItsOpacity) {
    // Covers x 20 to 70 and y 30 to 70. The probes sit one pixel inside and outside the edges, so
    // a shift or a swapped width and height shows.
    auto* layer = engine::ColorLayer::create({255, 0, 0, 255}, 50, 40);
    layer->setPosition(20, 30);
    scene->addChild(layer);
    // Alpha 128 over black leaves 255 * 128 / 255 = 128 of blue, while the frame itself stays
    // opaque.
    auto* half = engine::ColorLayer::create({0, 0, 255, 128}, 20, 20);
    half->setPosition(150, 150);
    scene->addChild(half);
    expectPixels({{{21, 31}, kRed}, {{69, 69}, kRed}, {{71, 50}, kBlack}, {{45, 71}, kBlack},
                  {{160, 160}, {0, 0, 128, 255}}});
}

TEST_F(DrawTest, GradientRunsFromTopToBottomByDefault) {
    auto* layer = engine::GradientLayer::create({255, 0, 0, 255}, {0, 0, 255, 255});
    // Pixel centres lie half a pixel in, so the top row is at 199.5 of 200. Red is then 255 *
    // 0.9975 = 254.4 and blue 0.6, which gives the 254 and 1 expected there rather than pure red.
    layer->changeWidthAndHeight(200, 200);
    scene->addChild(layer);
    expectPixels({{{100, 199}, {254, 0, 1, 255}}, {{100, 0}, {1, 0, 254, 255}}, {{100, 100}, {128, 0, 128, 255}}});
}

TEST_F(DrawTest, SpriteShowsItsTextureUpright) {
    auto* sprite = engine::Sprite::createWithTexture(texture("quad", 64, 64, quadrants));
    // The position is the sprite's centre, so it spans 68 to 132 and the probes hit the middle of
    // each quadrant, 16 from the centre. Red, the picture's top left, must appear at the higher y.
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    expectPixels({{{84, 116}, kRed}, {{116, 116}, kGreen}, {{84, 84}, kBlue}, {{116, 84}, kWhite},
                  {{100, 140}, kBlack}});
}

TEST_F(DrawTest, RotatedAndScaledSpriteTurnsClockwise) {
    auto* sprite = engine::Sprite::createWithTexture(texture("quad", 64, 64, quadrants));
    sprite->setPosition(100, 100);
    sprite->setRotation(90);
    // Doubled to 128 pixels, the sprite spans 36 to 164, so the probes move out to 40 from the
    // centre and 190 lies beyond the edge.
    sprite->setScale(2);
    scene->addChild(sprite);
    // A quarter turn clockwise: the top-left quadrant lands top-right, and so on round.
    expectPixels({{{140, 140}, kRed}, {{140, 60}, kGreen}, {{60, 140}, kBlue}, {{60, 60}, kWhite},
                  {{100, 190}, kBlack}});
}

TEST_F(DrawTest, RotatedFrameFlipAndTint) {
    // A 32 x 16 picture (left red, right green) stored turned clockwise as 16 x 32: red rows on top.
    engine::Texture* sheet = texture("sheet", 16, 32, [](int, int y) { return y < 16 ? kRed : kGreen; });
    // The rectangle gives the upright size, 32 x 16, although the sheet stores the picture as 16 x
    // 32; the true flag says it is turned. Drawing has to turn it back, which brings the red rows
    // at the top of the sheet to the left.
    engine::SpriteFrame* frame =
        engine::SpriteFrame::createWithTexture(sheet, {0, 0, 32, 16}, true, Vec2(), engine::Size(32, 16));
    auto* sprite = engine::Sprite::createWithSpriteFrame(frame);
    sprite->setPosition(50, 100);
    scene->addChild(sprite);
    auto* flipped = engine::Sprite::createWithSpriteFrame(frame);
    flipped->setPosition(150, 100);
    flipped->setFlippedX(true);
    // Yellow lets red and green through unchanged, so only the flip may alter the picture: green
    // is now on the left.
    flipped->setColor({255, 255, 0});
    scene->addChild(flipped);
    expectPixels({{{42, 100}, kRed}, {{58, 100}, kGreen}, {{142, 100}, kGreen}, {{158, 100}, kRed}});
}

TEST_F(DrawTest, ClippingByAlphaStencil) {
    // Stencil bands: opaque left, alpha 100 middle, transparent right.
    engine::Texture* bands = texture("bands", 60, 60, [](int x, int) {
        // Alpha 100 is 100 / 255 = 0.39, between the two thresholds used below, so the middle band
        // passes at 0.2 and fails at 0.5.
        return x < 20 ? kWhite : x < 40 ? Rgba{255, 255, 255, 100} : kClear;
    });
    struct Case {
        const char* name;
        float threshold;
        bool inverted;
        bool left, middle, right;
    };
    const Case kCases[] = {
        {"threshold 0.5", 0.5f, false, true, false, false},
        {"threshold 0.2", 0.2f, false, true, true, false},
        {"no alpha test", 1.0f, false, true, true, true},
        {"inverted 0.5", 0.5f, true, false, true, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        auto* clip = engine::ClippingNode::create(engine::Sprite::createWithTexture(bands));
        // Centred at 100, the 60 pixel stencil spans 70 to 130 with bands 20 wide, so 80, 100 and
        // 120 fall in the middle of each. The probe at 100, 180 is outside the stencil, where the
        // child shows only when the clip is inverted.
        clip->getStencil()->setPosition(100, 100);
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        clip->addChild(engine::ColorLayer::create({0, 255, 0, 255}, 200, 200));
        scene->addChild(clip);
        expectPixels({{{80, 100}, c.left ? kGreen : kBlack},
                      {{100, 100}, c.middle ? kGreen : kBlack},
                      {{120, 100}, c.right ? kGreen : kBlack},
                      {{100, 180}, c.inverted ? kGreen : kBlack}});
    }
}

TEST_F(DrawTest, RadialProgressFillsClockwiseFromTwelve) {
    engine::Texture* white = texture("white", 64, 64, [](int, int) { return kWhite; });
    struct Case {
        float percent;
        // Listed in the order the fill reaches them. Each probe lies on its quadrant's diagonal,
        // so it turns white once the sweep passes 45, 135, 225 or 315 degrees.
        bool topRight, bottomRight, bottomLeft, topLeft;
    };
    // At 80 percent the sweep ends at 288 degrees: it has entered the top-left quadrant but not
    // reached its probe at 315, so that one is still black.
    const Case kCases[] = {{0, false, false, false, false},
                           {25, true, false, false, false},
                           {50, true, true, false, false},
                           {80, true, true, true, false},
                           {100, true, true, true, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.percent);
        scene->removeAllChildren();
        auto* timer = engine::ProgressTimer::create(engine::Sprite::createWithTexture(white));
        timer->setPosition(100, 100);
        timer->setPercentage(c.percent);
        scene->addChild(timer);
        expectPixels({{{116, 116}, c.topRight ? kWhite : kBlack},
                      {{116, 84}, c.bottomRight ? kWhite : kBlack},
                      {{84, 84}, c.bottomLeft ? kWhite : kBlack},
                      {{84, 116}, c.topLeft ? kWhite : kBlack}});
    }
}

TEST_F(DrawTest, BarProgressGrowsFromItsMidpoint) {
    auto* timer = engine::ProgressTimer::create(
        engine::Sprite::createWithTexture(texture("white", 64, 64, [](int, int) { return kWhite; })));
    timer->setType(engine::ProgressTimer::Type::Bar);
    // The bar grows from the left edge, and the change rate of 1, 0 lets only its width follow the
    // percentage. Half of 64 fills x 68 to 100 at full height, which the probe at 98, 70 checks
    // near the bottom.
    timer->setMidpoint({0, 0.5f});
    timer->setBarChangeRate({1, 0});
    timer->setPercentage(50);
    timer->setPosition(100, 100);
    scene->addChild(timer);
    expectPixels({{{72, 100}, kWhite}, {{98, 70}, kWhite}, {{102, 100}, kBlack}, {{128, 100}, kBlack}});
}

TEST_F(DrawTest, Scale9StretchKeepsItsCorners) {
    // 30 x 30: red 10 x 10 corners, green edges, blue centre.
    engine::Texture* nine = texture("nine", 30, 30, [](int x, int y) {
        bool edgeX = x < 10 || x >= 20;
        bool edgeY = y < 10 || y >= 20;
        return edgeX && edgeY ? kRed : (edgeX || edgeY) ? kGreen : kBlue;
    });
    auto* sprite = engine::Scale9Sprite::createWithSpriteFrame(
        engine::SpriteFrame::createWithTexture(nine, {0, 0, 30, 30}), {10, 10, 10, 10});
    // With its anchor at 0, 0 the sprite spans 20 to 180 by 60 to 140, and its corners must stay
    // 10 pixels wide. Plain scaling would stretch a corner to 160 / 3 = 53 pixels and turn the
    // probe at 40, 65 red.
    sprite->setContentSize({160, 80});
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(20, 60);
    scene->addChild(sprite);
    expectPixels({{{25, 65}, kRed},   {{175, 135}, kRed},  {{25, 135}, kRed},   {{175, 65}, kRed},
                  {{40, 65}, kGreen}, {{25, 100}, kGreen}, {{100, 100}, kBlue}, {{160, 125}, kBlue},
                  {{18, 100}, kBlack}});
}

TEST_F(DrawTest, DrawNodeLinesHaveTheirWidth) {
    // The 10 is the line width: a line at y 100 covers 95 to 105, so 96 and 104 are red and 107 is
    // not.
    auto* draw = engine::DrawNode::create(10);
    draw->drawLine({20, 100}, {180, 100}, {1, 0, 0, 1});
    draw->drawSolidCircle({100, 40}, 20, 0, 32, {0, 0, 1, 1});
    const Vec2 triangle[3] = {{20, 150}, {60, 150}, {40, 190}};
    draw->drawSolidPoly(triangle, 3, {0, 1, 0, 1});
    scene->addChild(draw);
    expectPixels({{{100, 104}, kRed}, {{100, 96}, kRed}, {{100, 107}, kBlack}, {{100, 40}, kBlue},
                  {{100, 62}, kBlack}, {{40, 160}, kGreen}, {{22, 185}, kBlack}});
    // The node stays in the scene, so the next frame shows that clearing removed its shapes and
    // not the node.
    draw->clear();
    expectPixels({{{100, 100}, kBlack}});
}

TEST_F(DrawTest, CapturedFrameIsWrittenAsPng) {
    // Fills only the left half at full height, so the probes at x 10 and 190 tell the sides apart
    // whichever row the file stores first.
    scene->addChild(engine::ColorLayer::create({0, 0, 255, 255}, 100, 200));
    harness.step();
    std::string path = (harness.getWritablePath() / "shot.png").string();
    ASSERT_TRUE(harness.renderer()->saveFrame(path));
    engine::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(path));
    EXPECT_EQ(shot.getWidth(), 200);
    EXPECT_EQ(shot.getPixel(10, 10).b, 255);
    EXPECT_EQ(shot.getPixel(190, 10).b, 0);
}

} // namespace
