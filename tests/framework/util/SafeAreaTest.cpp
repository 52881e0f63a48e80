/*
 * Checks the conversion of screen cutout insets into a usable rectangle, first as a pure function
 * of size and insets, then through the getter that caches its answer. The cached rectangle
 * outlives a change of screen size and is computed again only after a reset, so the second test
 * resets it before, between and after its checks.
 */
#include "framework/util/detail/SafeArea.h"

#include "engine/scene/Director.h"
#include "engine/testing/Harness.h"

#include "framework/util/DeviceHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(SafeAreaTest, InsetsShrinkTheVisibleArea) {
    // For "all sides" the origin moves to (left 10, bottom 20), the width is 750 - 10 - 30 = 710
    // and the height 1334 - 20 - 40 = 1274.
    const struct {
        const char* name;
        std::array<float, 4> insets; // bottom, left, right, top
        engine::Rect rect;
    } kCases[] = {
        {"none", {0, 0, 0, 0}, {0, 0, 750, 1334}},
        {"notch on top", {0, 0, 0, 88}, {0, 0, 750, 1246}},
        {"all sides", {20, 10, 30, 40}, {10, 20, 710, 1274}},
        {"negative insets change nothing", {-5, -5, -5, -5}, {0, 0, 750, 1334}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tessera::detail::safeAreaFrom({750, 1334}, c.insets), c.rect);
    }
}

TEST(SafeAreaTest, ComputedOnceUntilReset) {
    engine::testing::Harness harness({1080, 2340});
    tessera::resetSafeAreaRect();
    // Without a Java side there is no cutout: the whole visible area.
    EXPECT_EQ(tessera::getSafeAreaRect(), engine::Rect(0, 0, 750, 1625));

    auto* director = engine::Director::shared();
    director->setFrameSize({1080, 1920});
    const engine::Size design = engine::Director::designSizeForFrame({1080, 1920});
    director->setDesignResolutionSize(design.width, design.height, director->getResolutionPolicy());
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    // If the new frame gave the old size, the next check would pass even without a cache.
    ASSERT_NE(visible, engine::Size(750, 1625));
    EXPECT_EQ(tessera::getSafeAreaRect(), engine::Rect(0, 0, 750, 1625)) << "kept until reset";
    tessera::resetSafeAreaRect();
    EXPECT_EQ(tessera::getSafeAreaRect(), engine::Rect(engine::Vec2(0, 0), visible));
    // The cache is global, so it must not keep this harness's size for a later test.
    tessera::resetSafeAreaRect();
}

} // namespace
