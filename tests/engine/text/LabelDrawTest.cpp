/*
 * Renders a label offscreen and reads pixels back to check that fill and outline land where the
 * quads say they do. The fixture makes world units and frame pixels coincide, so a point computed
 * from a glyph rectangle can be probed directly. The test adds a label to the running scene, steps
 * one frame and only then samples the fill, the outline ring and the background.
 */
#include "TextFixture.h"

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

/// World points equal frame pixels: a 200 x 200 frame and design area, black background.
class LabelDrawTest : public testing::TextTest {
protected:
    void SetUp() override {
        testing::TextTest::SetUp();
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so neither the lines
        // below nor the test meet a null renderer or an unset scene.
        if (harness.renderer() == nullptr) {
            GTEST_SKIP() << "no offscreen GL context on this machine";
        }
        harness.director()->setDesignResolutionSize(200, 200, ResolutionPolicy::ExactFit);
        harness.renderer()->setClearColor({0, 0, 0, 1});
        scene = Scene::create();
        harness.runScene(scene.get());
    }

    // Declared before the scene on purpose of lifetime: members are destroyed in reverse order, so
    // the scene reference is dropped while the harness still exists.
    testing::Harness harness{{200, 200}, testing::Harness::Backend::OffscreenGL};
    RefPtr<Scene> scene;
};

TEST_F(LabelDrawTest, DrawsGlyphsInTextColourAndOutlineAroundThem) {
    // A heavy "I": its stem is wide enough to probe inside, on the outline and beyond it.
    Label* label = Label::createWithTTF("I", "fonts/Roboto-Bold.ttf", 120);
    label->setTextColor(Color4B(255, 0, 0, 255));
    label->enableOutline(Color4B(0, 0, 255, 255), 6);
    // With the anchor at the lower left corner, a point in label space becomes a world point by
    // adding the position (50, 20).
    label->setAnchorPoint(Vec2::zero());
    label->setPosition(50, 20);
    scene->addChild(label);
    harness.step();

    const auto& quads = label->getQuads();
    // Outline quads come before fill quads, so the last one is the fill. Its rectangle excludes
    // the outline, which the offsets below count on.
    const Rect stem = quads.back().rect; // the fill glyph, in label space
    const Vec2 centre = Vec2(50, 20) + Vec2(stem.getMidX(), stem.getMidY());
    // Each channel may be off by 8, so a red of 247 still passes for 255 while 246 does not.
    auto near = [](Image::Rgba got, int r, int g, int b) {
        return std::abs(got.r - r) <= 8 && std::abs(got.g - g) <= 8 && std::abs(got.b - b) <= 8;
    };
    const Image::Rgba inside = harness.pixelAt(centre);
    EXPECT_TRUE(near(inside, 255, 0, 0)) << int(inside.r) << "," << int(inside.g) << "," << int(inside.b);
    // Three units left of the stem is the middle of the 6 unit outline.
    const Image::Rgba ring = harness.pixelAt({50 + stem.getMinX() - 3, centre.y});
    EXPECT_TRUE(near(ring, 0, 0, 255)) << int(ring.r) << "," << int(ring.g) << "," << int(ring.b);
    // Twenty units left of the stem is 14 beyond the outline, where only the clear colour should
    // remain.
    const Image::Rgba outside = harness.pixelAt({50 + stem.getMinX() - 20, centre.y});
    EXPECT_TRUE(near(outside, 0, 0, 0));
}

} // namespace
} // namespace engine
