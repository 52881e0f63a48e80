#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {

/// Offscreen GL with world points equal to frame pixels: a 200 x 200 frame and design area, cleared to
/// black, with a running scene. Skips when the machine has no GL context.
class OffscreenPixelTest : public ::testing::Test {
protected:
    using Rgba = engine::Image::Rgba;
    static constexpr int kTolerance = 8;

    void SetUp() override {
        if (harness.renderer() == nullptr) {
            GTEST_SKIP() << "no offscreen GL context on this machine";
        }
        harness.director()->setDesignResolutionSize(200, 200, engine::ResolutionPolicy::ExactFit);
        harness.renderer()->setClearColor({0, 0, 0, 1});
        scene = engine::Scene::create();
        harness.runScene(scene.get());
    }

    /// Checks the pixel at a world point of the last frame against a colour, within the tolerance.
    void expectPixel(const char* what, engine::Vec2 at, Rgba want) {
        Rgba got = harness.pixelAt(at);
        EXPECT_TRUE(std::abs(got.r - want.r) <= kTolerance && std::abs(got.g - want.g) <= kTolerance &&
                    std::abs(got.b - want.b) <= kTolerance)
            << what << " at (" << at.x << ", " << at.y << "): got " << int(got.r) << "," << int(got.g) << ","
            << int(got.b) << " want " << int(want.r) << "," << int(want.g) << "," << int(want.b);
    }

    engine::testing::Harness harness{{200, 200}, engine::testing::Harness::Backend::OffscreenGL};
    engine::RefPtr<engine::Scene> scene;
};

} // namespace testsupport
