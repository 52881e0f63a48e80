#include "framework/layout/RowColumnLayout.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Printers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;
using nlohmann::json;

/// A container holding one child node per size, in order.
engine::RefPtr<Node> containerOf(const std::vector<Size>& sizes, Size own = {}) {
    engine::RefPtr<Node> node = Node::create();
    node->setContentSize(own);
    for (const Size& size : sizes) {
        Node* child = Node::create();
        child->setContentSize(size);
        node->addChild(child);
    }
    return node;
}

std::vector<Vec2> positions(const Node* node) {
    std::vector<Vec2> out;
    for (const Node* child : node->getChildren()) {
        out.push_back(child->getPosition());
    }
    return out;
}

class RowColumnLayoutTest : public ::testing::Test {
protected:
    engine::testing::Harness m_harness{{750, 1334}};
};

TEST_F(RowColumnLayoutTest, RowsAndColumns) {
    struct Case {
        const char* name;
        bool column;
        json element;
        std::vector<Size> children;
        Size own;
        std::vector<Vec2> positions;
        Size size;
    };
    const Case kCases[] = {
        {"flowing row",
         false,
         {{"marginBetween", "10"}},
         {{100, 30}, {60, 41}, {80, 20.5f}},
         {},
         {{50, 20}, {140, 20}, {220, 20}},
         {260, 41}},
        {"flowing row without margin", false, json::object(), {{10, 10}, {20, 10}}, {}, {{5, 5}, {20, 5}}, {30, 10}},
        {"fixed row",
         false,
         {{"size", "300,100"}},
         {{10, 10}, {20, 20}, {30, 30}},
         {300, 100},
         {{50, 50}, {150, 50}, {250, 50}},
         {300, 100}},
        {"flowing column", true, {{"marginBetween", "10"}}, {{20, 40}, {30, 60}}, {}, {{15, 90}, {15, 30}}, {30, 110}},
        {"fixed column",
         true,
         {{"size", "100,300"}},
         {{10, 10}, {10, 10}, {10, 10}},
         {100, 300},
         {{50, 250}, {50, 150}, {50, 50}},
         {100, 300}},
        {"fractional sizes truncate",
         true,
         json::object(),
         {{20.5f, 10.5f}, {10, 10.75f}},
         {},
         {{10, 14.75f}, {10, 4.625f}},
         {20, 20}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        engine::RefPtr<Node> node = containerOf(c.children, c.own);
        if (c.column) {
            tessera::layoutColumn(node.get(), c.element);
        } else {
            tessera::layoutRow(node.get(), c.element);
        }
        EXPECT_EQ(positions(node.get()), c.positions);
        EXPECT_EQ(node->getContentSize(), c.size);
        EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0.5f));
    }
}

TEST_F(RowColumnLayoutTest, OffsetsFollowTheElementThatMadeEachNode) {
    // The Action makes no node and the Sprite's picture is missing: two nodes from four elements.
    const json row = {{"marginBetween", "0"},
                      {"children", json::array({{{"type", "Action"}},
                                                {{"type", "Container"}, {"offset", "0,5"}},
                                                {{"type", "Sprite"}, {"src", "missing.png"}, {"offset", "0,100"}},
                                                {{"type", "Container"}, {"offset", "3,0"}}})}};
    const auto& kids = row["children"];

    engine::RefPtr<Node> node = containerOf({{10, 10}, {10, 10}});
    tessera::layoutRow(node.get(), row, {&kids[1], &kids[3]});
    EXPECT_EQ(positions(node.get()), (std::vector<Vec2>{{5, 10}, {18, 5}}));

    engine::RefPtr<Node> column = containerOf({{10, 10}, {10, 10}});
    tessera::layoutColumn(column.get(), row, {&kids[1], &kids[3]});
    EXPECT_EQ(positions(column.get()), (std::vector<Vec2>{{5, 20}, {8, 5}}));

    // Without the record, elements that never make a node are still skipped.
    const json withAction = {{"children", json::array({{{"type", "Action"}, {"offset", "0,50"}},
                                                       {{"type", "Container"}, {"offset", "1,0"}},
                                                       {{"type", "Animation"}},
                                                       {{"type", "Container"}, {"offset", "2,0"}}})}};
    engine::RefPtr<Node> guessed = containerOf({{10, 10}, {10, 10}});
    tessera::layoutRow(guessed.get(), withAction);
    EXPECT_EQ(positions(guessed.get()), (std::vector<Vec2>{{6, 5}, {17, 5}}));
}

TEST_F(RowColumnLayoutTest, MoreNodesThanElementsGetNoOffset) {
    const json row = {{"children", json::array({{{"type", "Container"}, {"offset", "1,1"}}})}};
    engine::RefPtr<Node> node = containerOf({{10, 10}, {10, 10}});
    tessera::layoutRow(node.get(), row);
    EXPECT_EQ(positions(node.get()), (std::vector<Vec2>{{6, 6}, {15, 5}}));
}

} // namespace

// Found by fuzzing: a child of an absurd or non-finite size made the whole-point conversion undefined.
TEST_F(RowColumnLayoutTest, AbsurdChildSizesStayFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Size> kSizes[] = {{{2e10f, 2e10f}}, {{inf, inf}, {10, 10}}, {{std::nanf(""), 5}, {-inf, -3e10f}}};
    for (const std::vector<Size>& sizes : kSizes) {
        for (bool column : {false, true}) {
            SCOPED_TRACE(column ? "column" : "row");
            engine::RefPtr<Node> node = containerOf(sizes);
            if (column) {
                tessera::layoutColumn(node.get(), json{{"marginBetween", "4"}});
            } else {
                tessera::layoutRow(node.get(), json{{"marginBetween", "4"}});
            }
            EXPECT_TRUE(std::isfinite(node->getContentSize().width) && std::isfinite(node->getContentSize().height));
        }
    }
}
