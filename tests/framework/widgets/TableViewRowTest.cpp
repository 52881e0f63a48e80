/*
 * Lays out rows of equally sized cards and checks the row's size and the cards' centres. The outer
 * cards touch the left and right margins and the rest are spaced evenly between them. The tests
 * cover a row in a parent, one without a parent, and one whose margin changes after it has been
 * drawn.
 */
#include "framework/widgets/TableViewRow.h"

#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Layout.h"
#include "framework/scene/NodeTemplates.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::testing::Harness;

// The vector holds plain pointers and no references; each caller passes the cards straight to a
// row.
std::vector<engine::ui::Widget*> cards(int n, float w = 100, float h = 80) {
    std::vector<engine::ui::Widget*> out;
    for (int i = 0; i < n; ++i) {
        engine::ui::Widget* card = engine::ui::Widget::create();
        card->setContentSize({w, h});
        out.push_back(card);
    }
    return out;
}

TEST(TableViewRowTest, WidgetsSpreadFromMarginToMargin) {
    Harness harness;
    struct Case {
        const char* name;
        int widgets;
        std::vector<float> centres;
    };
    // With margins of 14, the outer centres are 14 + 50 = 64 and 400 - 14 - 50 = 336, and a third
    // card goes halfway, at 200. One card has no gap to share and stays at 64.
    const Case kCases[] = {
        {"two", 2, {64, 336}},
        {"three", 3, {64, 200, 336}},
        {"one sits at the left margin", 1, {64}},
    };
    engine::ui::Layout* parent = engine::ui::Layout::create();
    parent->setContentSize({400, 600});
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto* row = tessera::make<tessera::TableViewRow>(parent, cards(c.widgets));
        ASSERT_NE(row, nullptr);
        // The order is left, top, right, bottom: the height becomes 80 + 6 + 4 = 90 and the
        // centres sit 4 + 40 above the row's bottom. No frame runs before the checks, so the
        // margin must count without a draw too.
        row->setMargin({14, 6, 14, 4});
        EXPECT_EQ(row->getContentSize(), engine::Size(400, 90));
        std::vector<float> centres;
        for (engine::ui::Widget* widget : row->getWidgets()) {
            centres.push_back(widget->getPosition().x);
            EXPECT_FLOAT_EQ(widget->getPosition().y, 4 + 40);
        }
        EXPECT_EQ(centres, c.centres);
        row->removeFromParent();
    }
}

TEST(TableViewRowTest, WithoutParentTheRowSpansTheScreen) {
    Harness harness;
    auto* row = tessera::make<tessera::TableViewRow>(nullptr, cards(2));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getContentSize(), engine::Size(750, 80));
    // The screen is 750 wide and there is no margin, so the right card's centre is 750 - 50.
    EXPECT_FLOAT_EQ(row->getWidgets()[1]->getPosition().x, 700);
}

TEST(TableViewRowTest, MarginChangeLaysOutAgainAtTheNextDraw) {
    Harness harness;
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    harness.runScene(scene.get());
    auto* row = tessera::make<tessera::TableViewRow>(scene.get(), cards(2));
    harness.step();
    EXPECT_FLOAT_EQ(row->getWidgets()[0]->getPosition().x, 50);
    row->setMargin({30, 0, 30, 0});
    harness.step();
    EXPECT_FLOAT_EQ(row->getWidgets()[0]->getPosition().x, 80);
    // The right margin moves this card inwards: 750 - 30 - 50 = 670.
    EXPECT_FLOAT_EQ(row->getWidgets()[1]->getPosition().x, 670);
}

} // namespace
