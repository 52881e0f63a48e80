#include "framework/widgets/LayoutRow.h"

#include "engine/io/DeviceInfo.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Printers.h"

#include "framework/i18n/Localization.h"
#include "framework/i18n/detail/LocalizationTesting.h"
#include "framework/scene/NodeTemplates.h"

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
using engine::Vec2;
using L = engine::LanguageType;

class LayoutRowTest : public ::testing::Test {
protected:
    void SetUp() override {
        tessera::detail::resetLocalizationForTesting();
        tessera::setSupportedLangs({L::English, L::Arabic});
        scene = harness.runScene(engine::Scene::create());
    }
    void TearDown() override { tessera::detail::resetLocalizationForTesting(); }

    static void use(L lang) {
        engine::testing::LogCapture quiet; // the string tables are not packaged here
        tessera::setLang(lang);
    }

    tessera::LayoutRow* makeRow(bool rtl) {
        auto* row = notNull(tessera::make<tessera::LayoutRow>(scene, rtl));
        row->setContentSize({300, 40});
        return row;
    }

    static Node* addChild(Node* row, float x) {
        Node* child = notNull(Node::create());
        child->setContentSize({40, 20});
        child->setAnchorPoint({0.5f, 0.5f});
        child->setPosition(x, 20);
        row->addChild(child);
        return child;
    }

    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
};

TEST_F(LayoutRowTest, MirrorsOnlyInRightToLeftLanguagesWhenEnabled) {
    struct Case {
        const char* name;
        L lang;
        bool rtl;
        Vec2 position;
        Vec2 anchor;
    };
    const Case kCases[] = {
        {"English", L::English, true, {50, 20}, {0.5f, 0.5f}},
        {"Arabic", L::Arabic, true, {270, 20}, {1, 0.5f}},
        {"Arabic, row without rtl", L::Arabic, false, {50, 20}, {0.5f, 0.5f}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        use(c.lang);
        tessera::LayoutRow* row = makeRow(c.rtl);
        Node* child = addChild(row, 50);
        harness.step();
        EXPECT_EQ(child->getPosition(), c.position);
        EXPECT_EQ(child->getAnchorPoint(), c.anchor);
        row->removeFromParent();
    }
}

TEST_F(LayoutRowTest, ChildrenAddedLaterLeaveEarlierOnesMirroredOnce) {
    use(L::Arabic);
    tessera::LayoutRow* row = makeRow(true);
    Node* first = addChild(row, 50);
    harness.step();
    ASSERT_EQ(first->getPositionX(), 270);

    Node* second = addChild(row, 100);
    harness.step();
    EXPECT_EQ(first->getPositionX(), 270) << "not mirrored back";
    EXPECT_EQ(second->getPositionX(), 220);

    // A child its owner moved since counts from where it is now.
    first->setAnchorPoint({0.5f, 0.5f});
    first->setPositionX(150);
    row->requestLayout();
    harness.step();
    EXPECT_EQ(first->getPositionX(), 170);
    EXPECT_EQ(second->getPositionX(), 220);
}

TEST_F(LayoutRowTest, EmptyRowMirrorsAcrossItsParent) {
    use(L::Arabic);
    Node* holder = notNull(Node::create());
    scene->addChild(holder);
    holder->setContentSize({200, 50});
    auto* row = tessera::make<tessera::LayoutRow>(holder, true);
    Node* child = addChild(row, 50);
    harness.step();
    EXPECT_EQ(child->getPositionX(), 170);
}

} // namespace
