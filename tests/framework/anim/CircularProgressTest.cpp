/*
 * Checks a progress ring that takes one of two forms: segments in a draw node, or a picture swept
 * by a progress timer. setOptions picks the form, so it comes before setProgress and before either
 * child is read. The form also sets the unit of progress: a percentage for the drawn ring, a
 * fraction from 0 to 1 for the picture. The last test reads rendered pixels and is skipped where
 * no GL context can be had.
 */
#include "framework/anim/CircularProgress.h"

#include "engine/scene/DrawNode.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"

#include "framework/scene/NodeTemplates.h"

#include "framework/fixtures/Pictures.h"

#include <gtest/gtest.h>

namespace {

using tessera::CircularProgress;

const engine::Color4F kGrey(0.5f, 0.5f, 0.5f, 1);
const engine::Color4F kRed(1, 0, 0, 1);

// The 50 is the outer radius, hence the 100 by 100 content size. Tests of the picture form copy
// these options and fill in trackImage.
CircularProgress::Options drawnOptions() { return {40, 50, kGrey, kRed, ""}; }

class CircularProgressTest : public ::testing::Test {
protected:
    void SetUp() override { scene = harness.runScene(engine::Scene::create()); }

    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
};

TEST_F(CircularProgressTest, DrawnRingFillsWholeSegmentsOfAPercentage) {
    CircularProgress* ring = tessera::make<CircularProgress>(scene);
    ASSERT_NE(ring, nullptr);
    ring->setOptions(drawnOptions());
    EXPECT_EQ(ring->getContentSize(), engine::Size(100, 100));
    ASSERT_NE(ring->getDrawNode(), nullptr);
    EXPECT_EQ(ring->getProgressTimer(), nullptr);
    // Each segment is a quad of two triangles: 50 for the track, then the filled ones again.
    const struct {
        float progress;
        size_t triangles;
    } kCases[] = {{0, 100}, {1.9f, 100}, {2, 102}, {25, 124}, {50, 150}, {100, 200}, {150, 200}, {-10, 100}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.progress);
        // One segment stands for 2 percent and counts once it is complete: 25 / 2 gives 12
        // segments, so 100 + 12 * 2 = 124 triangles. 150 is held at 100 and -10 at 0. The old
        // drawing has to be cleared on each call, or the counts would add up from case to case.
        ring->setProgress(c.progress);
        EXPECT_EQ(ring->getDrawNode()->getTriangleCount(), c.triangles);
    }
}

TEST_F(CircularProgressTest, PictureRingSweepsAFraction) {
    fixtures::FramePicture picture("ring.png", 20, 20);
    CircularProgress* ring = tessera::make<CircularProgress>(scene);
    CircularProgress::Options options = drawnOptions();
    options.trackImage = "ring.png";
    ring->setOptions(options);
    ASSERT_EQ(ring->getDrawNode(), nullptr);
    engine::ProgressTimer* timer = ring->getProgressTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getType(), engine::ProgressTimer::Type::Radial);
    EXPECT_FLOAT_EQ(timer->getScale(), 5.0f); // 100 points across from a 20-pixel picture
    EXPECT_EQ(timer->getPosition(), engine::Vec2(50, 50));
    EXPECT_EQ(timer->getSprite()->getColor(), engine::Color3B(255, 0, 0));
    for (float progress : {0.0f, 0.25f, 1.0f}) {
        SCOPED_TRACE(progress);
        ring->setProgress(progress);
        EXPECT_FLOAT_EQ(timer->getPercentage(), progress * 100);
    }
}

TEST_F(CircularProgressTest, MissingPictureFallsBackToTheDrawnRing) {
    engine::testing::LogCapture log;
    CircularProgress* ring = tessera::make<CircularProgress>(scene);
    CircularProgress::Options options = drawnOptions();
    options.trackImage = "no_such_ring.png";
    ring->setOptions(options);
    // In percent, because the fallback is the drawn ring: 25 segments add 50 triangles to the
    // track's 100.
    ring->setProgress(50);
    EXPECT_EQ(ring->getProgressTimer(), nullptr);
    ASSERT_NE(ring->getDrawNode(), nullptr);
    EXPECT_EQ(ring->getDrawNode()->getTriangleCount(), 150u);
    EXPECT_EQ(ring->getChildrenCount(), 1u);
    EXPECT_TRUE(log.contains("no_such_ring.png"));
}

TEST_F(CircularProgressTest, CascadedOpacityReachesTheTimersSprite) {
    fixtures::FramePicture picture("ring.png", 20, 20);
    engine::Node* holder = engine::Node::create();
    scene->addChild(holder);
    holder->setCascadeOpacityEnabled(true);
    CircularProgress* ring = tessera::make<CircularProgress>(holder);
    ring->setCascadeOpacityEnabled(true);
    CircularProgress::Options options = drawnOptions();
    options.trackImage = "ring.png";
    ring->setOptions(options);
    // Set last, so the value has to travel down from holder through ring and timer to the sprite;
    // a link that does not cascade would leave the sprite at 255.
    holder->setOpacity(100);
    EXPECT_EQ(ring->getProgressTimer()->getSprite()->getDisplayedOpacity(), 100);
}

// The ring seen from above: the filled quarter is the top right, the rest is track.
TEST(CircularProgressDrawTest, RadialPictureFillsClockwiseFromTheTop) {
    engine::testing::Harness harness({750, 1334}, engine::testing::Harness::Backend::OffscreenGL);
    if (harness.renderer() == nullptr) {
        GTEST_SKIP() << "no offscreen GL context";
    }
    engine::Scene* scene = harness.runScene(engine::Scene::create());
    fixtures::FramePicture picture("ring.png", 64, 64);
    CircularProgress* ring = tessera::make<CircularProgress>(scene);
    ring->setOptions({0, 100, engine::Color4F(0, 0, 1, 1), engine::Color4F(1, 0, 0, 1), "ring.png"});
    ring->setPosition(375, 667);
    ring->setProgress(0.25f);
    harness.step();
    // The sample points lie about 71 points from the centre, inside the 100-point radius and
    // midway between the quarter's edges.
    const engine::Image::Rgba topRight = harness.pixelAt({375 + 50, 667 + 50});
    const engine::Image::Rgba bottomLeft = harness.pixelAt({375 - 50, 667 - 50});
    const engine::Image::Rgba topLeft = harness.pixelAt({375 - 50, 667 + 50});
    EXPECT_EQ(topRight.r, 255);
    EXPECT_EQ(topRight.b, 0);
    EXPECT_EQ(bottomLeft.r, 0);
    EXPECT_EQ(bottomLeft.b, 255);
    // Tells the direction: a counter-clockwise fill would have made this quarter red.
    EXPECT_EQ(topLeft.b, 255);
}

} // namespace
