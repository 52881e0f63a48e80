/*
 * Checks how nodes are placed inside their parents, at three levels. CustomNodeMaker::alignNode is
 * fed JSON elements and the child's resulting position is compared; the functions in
 * tessera::detail are called with plain numbers for insets and positions; and the Align helper is
 * used through its chained calls. The tests with nodes need a Harness, which supplies the visible
 * size that stands in when no parent has one. Expected positions are those of the child's anchor
 * point, so half the child's size shows up in many of them.
 */
#include "framework/layout/Align.h"

#include "engine/base/RefPtr.h"
#include "engine/io/DeviceInfo.h"
#include "engine/scene/Node.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Printers.h"

#include "framework/i18n/Localization.h"
#include "framework/i18n/detail/LocalizationTesting.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/layout/detail/AlignMath.h"
#include "framework/util/DeviceHelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;
using L = engine::LanguageType;
using nlohmann::json;

/// A parent of the given size holding a 100 x 50 child with a centred anchor.
struct Fixture {
    explicit Fixture(Size parentSize = {750, 1334}) {
        parent = Node::create();
        parent->setContentSize(parentSize);
        child = Node::create();
        child->setContentSize({100, 50});
        child->setAnchorPoint({0.5f, 0.5f});
        parent->addChild(child);
    }
    engine::RefPtr<Node> parent;
    // A plain pointer into the tree held by parent, so use it only while the fixture lives.
    Node* child = nullptr;
};

void useLanguage(L lang) {
    engine::testing::LogCapture quiet; // the string tables are not packaged for every language
    tessera::setLang(lang);
}

class AlignNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        tessera::detail::resetLocalizationForTesting();
        // Right-to-left languages have to be offered before they are set; otherwise English would
        // stay in effect and nothing would be mirrored.
        tessera::setSupportedLangs({L::English, L::Arabic, L::Hebrew, L::Persian});
        useLanguage(L::English);
    }
    void TearDown() override { tessera::detail::resetLocalizationForTesting(); }

    // Builds a new parent and child for each call, so no position carries over. The prepare step
    // runs before alignNode because scale, anchor and size all go into the result.
    Vec2 align(const json& element, const std::function<void(Node*)>& prepare = nullptr) {
        Fixture f;
        if (prepare) {
            prepare(f.child);
        }
        tessera::CustomNodeMaker().alignNode(f.child, element);
        return f.child->getPosition();
    }

    engine::testing::Harness m_harness{{750, 1334}};
};

TEST_F(AlignNodeTest, PlacesByNameAndOffset) {
    struct Case {
        const char* name;
        json element;
        Vec2 position;
    };
    // Offsets count inwards from the named edge. With leftBottom and "10,20" the 100 x 50 child
    // lands at 10 + 50 = 60 and 20 + 25 = 45; with leftTop the y is 1334 - 20 - 25 = 1289. In the
    // centre the offset is simply added, so "10,-10" gives 385 and 657. A percentage is taken of
    // the parent: 10% of 750 is 75, plus 50 gives 125.
    const Case kCases[] = {
        {"leftBottom", {{"align", "leftBottom"}, {"offset", "10,20"}}, {60, 45}},
        {"left", {{"align", "left"}, {"offset", "10,5"}}, {60, 672}},
        {"leftTop", {{"align", "leftTop"}, {"offset", "10,20"}}, {60, 1289}},
        {"bottom", {{"align", "bottom"}, {"offset", "5,10"}}, {380, 35}},
        {"center", {{"align", "center"}}, {375, 667}},
        {"center moves by the offset", {{"align", "center"}, {"offset", "10,-10"}}, {385, 657}},
        {"top", {{"align", "top"}, {"offset", "0,10"}}, {375, 1299}},
        {"rightBottom", {{"align", "rightBottom"}, {"offset", "20,30"}}, {680, 55}},
        {"right", {{"align", "right"}, {"offset", "20,0"}}, {680, 667}},
        {"rightTop", {{"align", "rightTop"}, {"offset", "20,30"}}, {680, 1279}},
        {"no align centres the box", {{"offset", "5,5"}}, {380, 672}},
        {"unknown name centres the box", {{"align", "middle"}}, {375, 667}},
        {"position wins over align", {{"align", "rightTop"}, {"position", "50%,50%"}}, {375, 667}},
        {"percent offset", {{"align", "leftBottom"}, {"offset", "10%,0"}}, {125, 25}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(align(c.element), c.position);
    }
}

TEST_F(AlignNodeTest, UsesScaledSizeAndEffectiveAnchor) {
    const json rightTop = {{"align", "rightTop"}};
    // The three rightTop cases agree for different reasons. Scaled by 2 the child is 200 x 100 and
    // its centre lies 100 and 50 from the edges. With a zero or ignored anchor the position is the
    // lower left corner, a full 100 and 50 away.
    EXPECT_EQ(align(rightTop, [](Node* n) { n->setScale(2); }), Vec2(650, 1284));
    EXPECT_EQ(align(rightTop, [](Node* n) { n->setAnchorPoint({0, 0}); }), Vec2(650, 1284));
    EXPECT_EQ(align(rightTop, [](Node* n) { n->setIgnoreAnchorPointForPosition(true); }), Vec2(650, 1284));
    EXPECT_EQ(align({{"align", "leftBottom"}}, [](Node* n) { n->setAnchorPoint({0, 0}); }), Vec2(0, 0));
}

TEST_F(AlignNodeTest, EmptyNodeWithoutAlignKeepsItsPosition) {
    // A box with a size would be centred when no align is given; one without a size is left alone,
    // and the offset is not applied either.
    const Vec2 kept = align({{"offset", "10,10"}}, [](Node* n) {
        n->setContentSize({0, 0});
        n->setPosition(7, 9);
    });
    EXPECT_EQ(kept, Vec2(7, 9));
}

TEST_F(AlignNodeTest, RightToLeftMirrorsOnlyWhenAskedAndOnlyInRightToLeftLanguages) {
    // Mirroring swaps the left and right columns and measures the offset from the new edge:
    // rightTop with 20 goes from 750 - 20 - 50 = 680 to 20 + 50 = 70, and left with 10 goes to 750
    // - 10 - 50 = 690. The y value is the same in both directions.
    const json mirrored = {{"align", "rightTop"}, {"offset", "20,30"}, {"enableRTL", "true"}};
    const json plain = {{"align", "rightTop"}, {"offset", "20,30"}};
    EXPECT_EQ(align(mirrored), Vec2(680, 1279)) << "English";
    for (L lang : {L::Arabic, L::Hebrew, L::Persian}) {
        useLanguage(lang);
        SCOPED_TRACE(static_cast<int>(lang));
        EXPECT_EQ(align(mirrored), Vec2(70, 1279));
        EXPECT_EQ(align(plain), Vec2(680, 1279));
        EXPECT_EQ(align({{"align", "left"}, {"offset", "10,0"}, {"enableRTL", "true"}}), Vec2(690, 667));
        EXPECT_EQ(align({{"align", "top"}, {"offset", "10,0"}, {"enableRTL", "true"}}), Vec2(385, 1309))
            << "the middle column keeps its place and the offset's sign";
    }
}

TEST_F(AlignNodeTest, ParentSizeComesFromTheNearestAncestorWithASize) {
    engine::RefPtr<Node> grand = Node::create();
    grand->setContentSize({300, 200});
    // This node is given no size, so the search passes over it and uses the 300 x 200 of the node
    // above.
    Node* empty = Node::create();
    grand->addChild(empty);
    Node* child = Node::create();
    child->setContentSize({10, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    empty->addChild(child);
    tessera::CustomNodeMaker().alignNode(child, {{"align", "center"}});
    EXPECT_EQ(child->getPosition(), Vec2(150, 100));
    EXPECT_EQ(tessera::getParentSize(child), Size(300, 200));

    // Now no ancestor has a size. alignNode falls back to 750 x 1334, giving 750 - 5 and 1334 - 5
    // for the 10 x 10 child, whereas getParentSize reports zero and leaves the fallback to its
    // caller.
    grand->setContentSize({0, 0});
    tessera::CustomNodeMaker().alignNode(child, {{"align", "rightTop"}});
    EXPECT_EQ(child->getPosition(), Vec2(745, 1329)) << "no ancestor has a size: the visible size";
    EXPECT_EQ(tessera::getParentSize(child), Size(0, 0));
}

TEST_F(AlignNodeTest, SafeInsetsApplyOnlyWhenAsked) {
    // Without a cutout or a banner the safe attributes change nothing.
    tessera::resetSafeAreaRect();
    EXPECT_EQ(align({{"align", "top"}, {"safeTop", "1"}}), Vec2(375, 1309));
    EXPECT_EQ(align({{"align", "bottom"}, {"safeBottom", "noAd"}}), Vec2(375, 25));
}

TEST(AlignOffsetTest, TallPhonesAndTabletsUseTheirOwnOffsets) {
    struct Case {
        const char* name;
        Size frame;
        json element;
        float y;
    };
    // "offsetX" is not a horizontal offset but the whole x,y pair for tall phones, as "offsetPad"
    // is for tablets. The child's half height of 25 is added to whichever applies: 10, 40 or 20.
    const json all = {{"align", "bottom"}, {"offset", "0,10"}, {"offsetX", "0,40"}, {"offsetPad", "0,20"}};
    // When the matching key is absent the plain offset is used. A tablet does not borrow
    // "offsetX", so the last row gives 10 + 25 = 35 and not 65.
    const Case kCases[] = {
        {"phone", {750, 1334}, all, 35},
        {"tall phone", {750, 1600}, all, 65},
        {"tablet", {1000, 1334}, all, 45},
        {"tall phone without offsetX", {750, 1600}, {{"align", "bottom"}, {"offset", "0,10"}}, 35},
        {"tablet without offsetPad", {1000, 1334}, {{"align", "bottom"}, {"offset", "0,10"}, {"offsetX", "0,40"}}, 35},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The device kind comes from the frame, so each row needs a harness of its own, created
        // before the nodes. The parent stays 750 x 1334, and only y is compared, which for
        // "bottom" does not depend on the parent's height.
        engine::testing::Harness harness(c.frame);
        Fixture f;
        tessera::CustomNodeMaker().alignNode(f.child, c.element);
        EXPECT_EQ(f.child->getPositionY(), c.y);
    }
}

TEST(AlignMathTest, CutoutAndBannerInsets) {
    const engine::Rect notch(0, 0, 750, 1246); // 88 points of cutout at the top
    const engine::Rect chin(0, 30, 750, 1304); // 30 points at the bottom
    struct Case {
        const char* name;
        float top;
        float bottom;
        float expectedTop;
        float expectedBottom;
    };
    // An inset is the gap between the safe area and the screen edge, 1334 - 1246 = 88 at the top,
    // plus the banner if it sits on that edge: 88 + 100 = 188, or 30 + 100 = 130 at the bottom. In
    // the "noAd" row each call has the banner on its own edge, so both would grow by 100 if it
    // were counted.
    const Case kCases[] = {
        {"cutout only", tessera::detail::topInset(1334, notch, 0, false, ""),
         tessera::detail::bottomInset(chin, 0, false, ""), 88, 30},
        {"bottom banner counts at the bottom only", tessera::detail::topInset(1334, notch, 100, false, ""),
         tessera::detail::bottomInset(chin, 100, false, ""), 88, 130},
        {"top banner counts at the top only", tessera::detail::topInset(1334, notch, 100, true, ""),
         tessera::detail::bottomInset(chin, 100, true, ""), 188, 30},
        {"noAd ignores the banner", tessera::detail::topInset(1334, notch, 100, true, "noAd"),
         tessera::detail::bottomInset(chin, 100, false, "noAd"), 88, 30},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.top, c.expectedTop);
        EXPECT_EQ(c.bottom, c.expectedBottom);
    }
}

TEST(AlignMathTest, CenterSitsBetweenTheInsetsAndEdgesStayClearOfThem) {
    // One input is reused, and each step changes only the fields it needs. Type 5 is centred in
    // what the insets leave: (100 + 1334) / 2 = 717. Type 1 is the lower left corner at 100 + 25 =
    // 125, and type 9 the upper right at 1334 - 88 - 25 = 1221.
    tessera::detail::AlignInput in;
    in.scaled = {100, 50};
    in.anchor = {0.5f, 0.5f};
    in.parent = {750, 1334};
    in.bottomInset = 100;
    in.type = 5;
    EXPECT_EQ(tessera::detail::alignedPosition(in), Vec2(375, 717)) << "a bottom banner 100 high";
    in.type = 1;
    EXPECT_EQ(tessera::detail::alignedPosition(in), Vec2(50, 125));
    in.type = 2;
    EXPECT_EQ(tessera::detail::alignedPosition(in), Vec2(50, 667)) << "the middle row ignores the insets";
    in.bottomInset = 0;
    in.topInset = 88;
    in.type = 9;
    EXPECT_EQ(tessera::detail::alignedPosition(in), Vec2(700, 1221));
    in.type = 12;
    EXPECT_EQ(tessera::detail::alignedPosition(in), Vec2(0, 0)) << "a subclass's own type";
}

class AlignHelperTest : public ::testing::Test {
protected:
    engine::testing::Harness m_harness{{750, 1334}};
};

TEST_F(AlignHelperTest, MarginsMeasureFromTheScaledParent) {
    Fixture f;
    f.child->setContentSize({100, 200});
    // Each call sets one coordinate, so the two can be chained: 750 - 24 - 50 = 676 and 1334 - 14
    // - 100 = 1220.
    tessera::Align(f.child).rightMargin(24).topMargin(14);
    EXPECT_EQ(f.child->getPosition(), Vec2(676, 1220));

    f.child->setAnchorPoint({0, 0.5f});
    tessera::Align(f.child).rightMargin(24);
    EXPECT_EQ(f.child->getPositionX(), 726);

    f.child->setAnchorPoint({0.5f, 0.5f});
    f.child->setIgnoreAnchorPointForPosition(true);
    tessera::Align(f.child).rightMargin(24).topMargin(14);
    EXPECT_EQ(f.child->getPosition(), Vec2(676, 1320)) << "the anchor x counts even when ignored, y does not";

    f.parent->setScale(0.5f);
    EXPECT_EQ(tessera::Align(f.child).getParentSize(), Size(375, 667));
    // Width and height fall back separately: 300 x 0.5 = 150 comes from the parent, while the zero
    // height is replaced by the unscaled visible 1334.
    f.parent->setContentSize({300, 0});
    EXPECT_EQ(tessera::Align(f.child).getParentSize(), Size(150, 1334)) << "per dimension";
}

TEST_F(AlignHelperTest, CentresAndRightEdge) {
    Fixture f({300, 200});
    tessera::Align(f.child).centerX(5).centerY(-5);
    EXPECT_EQ(f.child->getPosition(), Vec2(155, 95));
    // Sets both coordinates, so the earlier shift by 5 is gone. The 12 is the position itself; the
    // child's height is not added.
    tessera::Align(f.child).centerBottom(12);
    EXPECT_EQ(f.child->getPosition(), Vec2(150, 12));
    // The parent's width counts with its scale, 300 x 2 = 600, and the position is 600 - 10 = 590
    // without regard to the child's own width.
    f.parent->setScale(2);
    tessera::Align(f.child).right(10);
    EXPECT_EQ(f.child->getPositionX(), 590);

    engine::RefPtr<Node> alone = Node::create();
    tessera::Align(alone.get()).centerX(0).centerY(0);
    EXPECT_EQ(alone->getPosition(), Vec2(375, 667)) << "no parent: the visible size";
    tessera::Align(alone.get()).right(10);
    EXPECT_EQ(alone->getPositionX(), 740);
}

TEST_F(AlignHelperTest, BelowASibling) {
    Fixture f;
    Node* label = Node::create();
    label->setContentSize({80, 40});
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(100, 500);
    f.parent->addChild(label);
    f.child->setContentSize({20, 20});

    // The label's lower edge is at 500 - 20 = 480. Ten below that is 470, and half the child's
    // height brings its centre to 460.
    tessera::Align(f.child).belowCenter(label, 10);
    EXPECT_EQ(f.child->getPosition(), Vec2(100, 460));
    // The label's left edge is at 100 - 40 = 60; 5 further and half the child's width give 75.
    tessera::Align(f.child).belowLeft(label, 5, 10);
    EXPECT_EQ(f.child->getPosition(), Vec2(75, 460)) << "left edges 5 apart, top edge 10 below";
    // A null sibling counts here as an empty box at the origin: x is 5 + 10 = 15 and y is -10 - 10
    // = -20. belowCenter below differs, as it logs and leaves the node where it was.
    tessera::Align(f.child).belowLeft(nullptr, 5, 10);
    EXPECT_EQ(f.child->getPosition(), Vec2(15, -20));

    engine::testing::LogCapture log;
    tessera::Align(f.child).belowCenter(nullptr, 10);
    EXPECT_EQ(f.child->getPosition(), Vec2(15, -20)) << "null sibling places nothing";
    EXPECT_TRUE(log.contains("belowCenter"));
}

TEST_F(AlignHelperTest, CenterOfANode) {
    Fixture f;
    // The centre is half the node's own content size. For an empty node, or null, it is the middle
    // of the visible area instead.
    EXPECT_EQ(tessera::getCenter(f.child), Vec2(50, 25));
    f.child->setContentSize({0, 0});
    EXPECT_EQ(tessera::getCenter(f.child), Vec2(375, 667));
    EXPECT_EQ(tessera::getCenter(nullptr), Vec2(375, 667));
}

} // namespace
