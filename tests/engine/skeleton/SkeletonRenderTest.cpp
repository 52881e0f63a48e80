// Offscreen GL: where and how a skeleton's attachments land on screen.
#include "engine/render/RenderFixtures.h"
#include "support/OffscreenPixelTest.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using namespace fixtures;
using engine::Vec2;

// The page is the 64 x 64 quadrant picture; "whole" is all of it, "turned" the same pixels read as a
// picture stored turned, "flat" a white patch.
const char* kAtlas = R"(quad.png
size: 64, 64
filter: Nearest, Nearest
whole
  bounds: 0, 0, 64, 64
turned
  bounds: 0, 0, 64, 64
  rotate: 90
flat
  bounds: 40, 40, 16, 16
)";

const char* kSkeleton = R"({
  "bones": [ { "name": "root" }, { "name": "arm", "parent": "root" } ],
  "slots": [ { "name": "under", "bone": "root", "attachment": "whole" }, { "name": "over", "bone": "arm" } ],
  "skins": [ { "name": "default", "attachments": {
    "under": { "whole": { "width": 64, "height": 64 }, "turned": { "width": 64, "height": 64 } },
    "over": { "small": { "path": "flat", "width": 16, "height": 16 } } } } ],
  "animations": { "shift": { "bones": { "arm": { "translate": [ { "time": 0, "x": 32, "y": 0 } ] } } } }
})";

constexpr Rgba kBlack{0, 0, 0, 255};

// World points equal frame pixels; the rig stands at (60, 100), so its 64 x 64 quad spans 28..92, 68..132.
class SkeletonRenderTest : public testsupport::OffscreenPixelTest {
protected:
    void SetUp() override {
        OffscreenPixelTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        std::string dir = harness.getWritablePath().string() + "/";
        ASSERT_TRUE(writePng(dir + "quad.png", 64, 64, quadrants));
        std::ofstream(dir + "quad.atlas") << kAtlas;
        std::ofstream(dir + "quad.json") << kSkeleton;
        parent = engine::Node::create();
        scene->addChild(parent);
        rig = engine::SkeletonAnimation::createWithJsonFile(dir + "quad.json", dir + "quad.atlas");
        ASSERT_NE(rig, nullptr);
        rig->setPosition(60, 100);
        parent->addChild(rig);
    }

    struct Probe {
        const char* what;
        Vec2 at;
        Rgba want;
    };
    void expectPixels(const std::vector<Probe>& probes) {
        harness.step();
        for (const Probe& p : probes) {
            expectPixel(p.what, p.at, p.want);
        }
    }

    engine::Node* parent = nullptr;
    engine::SkeletonAnimation* rig = nullptr;
};

TEST_F(SkeletonRenderTest, RegionDrawsCentredOnItsBone) {
    expectPixels({{"top left", {44, 116}, kRed},
                  {"top right", {76, 116}, kGreen},
                  {"bottom left", {44, 84}, kBlue},
                  {"bottom right", {76, 84}, kWhite},
                  {"outside", {100, 100}, kBlack},
                  {"below", {60, 60}, kBlack}});
}

TEST_F(SkeletonRenderTest, TurnedRegionIsTurnedBack) {
    ASSERT_TRUE(rig->setAttachment("under", "turned"));
    // The stored picture's left column is the original's top row.
    expectPixels({{"top left", {44, 116}, kBlue},
                  {"top right", {76, 116}, kRed},
                  {"bottom left", {44, 84}, kWhite},
                  {"bottom right", {76, 84}, kGreen}});
}

TEST_F(SkeletonRenderTest, SlotsDrawInOrderWhereTheirBonesAre) {
    ASSERT_TRUE(rig->setAttachment("over", "small"));
    rig->setAnimation(0, "shift", false);
    // The arm moved 32 right: the white patch spans 84..100 and covers the green corner of the slot below.
    expectPixels({{"patch over green", {88, 104}, kWhite},
                  {"patch alone", {96, 104}, kWhite},
                  {"green beside the patch", {80, 104}, kGreen},
                  {"right of the patch", {104, 104}, kBlack}});
}

TEST_F(SkeletonRenderTest, NodeColourAndCascadedOpacityTintTheSkeleton) {
    rig->setColor({255, 128, 0});
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    expectPixels({{"white corner", {76, 84}, {128, 64, 0, 255}}, {"red corner", {44, 116}, {128, 0, 0, 255}}});
}

} // namespace
