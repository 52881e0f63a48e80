// Offscreen GL: what the widgets draw, read back at a few points.
#include "support/OffscreenPixelTest.h"

#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using engine::Vec2;
using Rgba = engine::Image::Rgba;

constexpr Rgba kBlack{0, 0, 0, 255};
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

class WidgetDrawTest : public testsupport::OffscreenPixelTest {
protected:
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
};

TEST_F(WidgetDrawTest, ScrollViewDrawsNothingOfAChildOutsideTheView) {
    // The view covers 50..150 square; its content is 100 x 300, scrolled to the top.
    auto* view = engine::ui::ScrollView::create();
    view->setContentSize({100, 100});
    view->setPosition(50, 50);
    view->setInnerContainerSize({100, 300});
    view->setScrollBarEnabled(false);
    auto* inside = engine::ColorLayer::create({255, 0, 0, 255}, 60, 60); // content y 220..280: on screen
    inside->setPosition(20, 220);
    view->addChild(inside);
    auto* below = engine::ColorLayer::create({0, 0, 255, 255}, 100, 100); // content y 0..100: under the view
    below->setPosition(0, 0);
    view->addChild(below);
    auto* straddling = engine::ColorLayer::create({0, 0, 255, 255}, 40, 300); // pokes out to the left
    straddling->setPosition(-30, 0);
    view->addChild(straddling);
    scene->addChild(view);
    expectPixels({{"inside", {100, 100}, kRed},
                  {"below the view", {100, 30}, kBlack},
                  {"part inside", {55, 100}, kBlue},
                  {"part outside", {40, 100}, kBlack}});

    // Scrolled to the bottom the hidden child shows and the other leaves.
    view->jumpToBottom();
    expectPixels({{"scrolled in", {100, 100}, kBlue}, {"scrolled out", {100, 160}, kBlack}});
}

TEST_F(WidgetDrawTest, LayoutClipsOnlyWhenAskedAndFillsItsBackground) {
    auto* layout = engine::ui::Layout::create();
    layout->setContentSize({60, 60});
    layout->setPosition(20, 20);
    layout->setBackGroundColor({255, 0, 0});
    auto* child = engine::ColorLayer::create({0, 0, 255, 255}, 40, 40);
    child->setPosition(40, 40); // half outside: layout space 40..80
    layout->addChild(child);
    scene->addChild(layout);
    expectPixels({{"background", {30, 30}, kRed}, {"child inside", {70, 70}, kBlue}, {"unclipped", {90, 90}, kBlue}});
    layout->setClippingEnabled(true);
    expectPixels({{"background", {30, 30}, kRed}, {"child inside", {70, 70}, kBlue}, {"clipped", {90, 90}, kBlack}});
}

} // namespace
