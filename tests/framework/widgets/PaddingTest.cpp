#include "framework/widgets/Padding.h"

#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Printers.h"
#include "engine/text/Label.h"

#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/Spacer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

/// The test cannot go on without it (and the optimiser then knows it is not null).
template <typename T> T* notNull(T* p) {
    if (p == nullptr) {
        std::abort();
    }
    return p;
}

using engine::Node;
using engine::Size;
using engine::Vec2;

class PaddingTest : public ::testing::Test {
protected:
    void SetUp() override { scene = harness.runScene(engine::Scene::create()); }

    /// A padding of (10, 5, 10, 5) around a 100 x 40 child with a centred anchor.
    tessera::Padding* makePadding() {
        auto* padding = notNull(tessera::make<tessera::Padding>(scene));
        padding->setPadding({10, 5, 10, 5});
        child = notNull(Node::create());
        child->setContentSize({100, 40});
        child->setAnchorPoint({0.5f, 0.5f});
        padding->addChild(child);
        return padding;
    }

    /// The child's bottom-left corner in the padding.
    [[nodiscard]] Vec2 childCorner() const { return child->getBoundingBox().origin; }

    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
    Node* child = nullptr;
};

TEST_F(PaddingTest, WrapsGrowsAndShrinks) {
    struct Case {
        const char* name;
        Size minSize;
        Size maxSize;
        Size size;
        Vec2 corner;
        float scale;
    };
    const Case kCases[] = {
        {"padding only", {}, {}, {120, 50}, {10, 5}, 1},
        {"minimum keeps the child centred", {200, 50}, {}, {200, 50}, {50, 5}, 1},
        {"minimum height only", {0, 90}, {}, {120, 90}, {10, 25}, 1},
        {"maximum shrinks the child", {}, {100, 50}, {100, 50}, {10, 5}, 0.8f},
        {"maximum larger than needed", {}, {500, 500}, {120, 50}, {10, 5}, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        tessera::Padding* padding = makePadding();
        padding->setMinSize(c.minSize);
        padding->setMaxSize(c.maxSize);
        EXPECT_EQ(padding->getContentSize(), c.size) << "a size query lays out";
        EXPECT_FLOAT_EQ(child->getScale(), c.scale);
        EXPECT_EQ(childCorner(), c.corner);
        padding->removeFromParent();
    }
}

TEST_F(PaddingTest, FollowsItsChildsSizeAtTheNextDraw) {
    auto* padding = notNull(tessera::make<tessera::Padding>(scene));
    padding->setPadding({10, 5, 10, 5});
    engine::testing::LogCapture quiet;
    engine::Label* label = engine::Label::createWithSystemFont("short", "", 20);
    ASSERT_NE(label, nullptr);
    padding->addChild(label);
    harness.step();
    const float before = padding->getContentSize().width;
    EXPECT_EQ(before, label->getContentSize().width + 20);

    label->setString("a much longer text than before");
    harness.step();
    EXPECT_GT(padding->getContentSize().width, before);
    EXPECT_EQ(padding->getContentSize().width, label->getContentSize().width + 20);
}

TEST_F(PaddingTest, EmptyPaddingIsItsPadding) {
    auto* padding = notNull(tessera::make<tessera::Padding>(scene));
    padding->setPadding({1, 2, 3, 4});
    EXPECT_EQ(padding->getContentSize(), Size(4, 6));
    EXPECT_EQ(padding->getChildContentSize(), Size(0, 0));
}

TEST_F(PaddingTest, MissingBackgroundFrameFailsInit) {
    engine::testing::LogCapture log;
    EXPECT_EQ(tessera::make<tessera::Padding>(scene, "no_such_frame.png", engine::Rect(1, 1, 1, 1)), nullptr);
    EXPECT_TRUE(log.contains("no_such_frame.png"));
}

TEST(SpacerTest, TakesItsSize) {
    engine::testing::Harness harness;
    auto* spacer = tessera::create<tessera::Spacer>(Size(30, 12));
    ASSERT_NE(spacer, nullptr);
    EXPECT_EQ(spacer->getContentSize(), Size(30, 12));
}

} // namespace
