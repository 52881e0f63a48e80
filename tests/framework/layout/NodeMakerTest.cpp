/*
 * Builds node trees from layout documents, packaged or written inline, and checks the nodes that
 * come out: their kind, geometry, attributes, ids and what is left when an element fails. Most
 * tests share a fixture that prepares search paths, the main atlas, languages and a small named
 * picture, and that holds the root of the latest inline build. Log capture both keeps expected
 * complaints quiet and lets tests assert on them. The closing tests go wider, building the
 * packaged documents with realistic values and drawing a screen of elements through a harness of
 * their own.
 */
#include "framework/layout/NodeMaker.h"

#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Printers.h"
#include "engine/text/Label.h"
#include "engine/text/RichText.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"

#include "framework/anim/CircularProgress.h"
#include "framework/anim/Labels.h"
#include "framework/anim/SpineAnimation.h"
#include "framework/anim/TesseraProgressTimer.h"
#include "framework/fixtures/Pictures.h"
#include "framework/i18n/Localization.h"
#include "framework/i18n/detail/LocalizationTesting.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/BgSprite.h"
#include "framework/widgets/CalendarView.h"
#include "framework/widgets/EmbedScrollView.h"
#include "framework/widgets/FlatButton.h"
#include "framework/widgets/LayoutRow.h"
#include "framework/widgets/Padding.h"
#include "framework/widgets/RepeatSprite.h"
#include "framework/widgets/ScoreController.h"
#include "framework/widgets/ShallowTouches.h"
#include "framework/widgets/TextField.h"

#include "economy/SkinManager.h"

#include "bridge/Maple.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;
using L = engine::LanguageType;

const char* const kFixtures = TESSERA_SOURCE_DIR "/tests/framework/layout/fixtures/";

/// A headless app with the fonts, the packaged resources, this folder's layouts, the main atlas and a
/// 16 x 16 frame "fixture_box"; English unless a test switches.
class NodeMakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedPaths = engine::FileUtils::shared().getSearchPaths();
        // The paths come before the atlas, which is loaded by a relative name. The fixture folder
        // is listed ahead of the packaged resources, so short names such as "inner.xml" can be
        // used for test documents.
        engine::FileUtils::shared().setSearchPaths(
            {kFixtures, TESSERA_BUILD_RESOURCE_DIR "/", TESSERA_SOURCE_DIR "/resources/"});
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
        tessera::detail::resetLocalizationForTesting();
        // Arabic is supported for the right-to-left test; the others run in English.
        tessera::setSupportedLangs({L::English, L::Arabic});
        useLanguage(L::English);
    }
    void TearDown() override {
        tessera::detail::resetLocalizationForTesting();
        // The sheet is dropped while the search paths it was loaded through are still in place.
        engine::SpriteFrameCache::shared().removeSpriteFramesFromFile("res/main.plist");
        engine::FileUtils::shared().setSearchPaths(m_savedPaths);
    }

    static void useLanguage(L lang) {
        engine::testing::LogCapture quiet; // not every string table is packaged
        tessera::setLang(lang);
    }
    /// Builds `xml` under a fresh 750 x 1334 root and returns the root.
    Node* build(const std::string& xml) {
        // Replacing `m_root` lets go of the former tree, so a node pointer from an earlier `build`
        // or `subject` must not be used after this. Tests that need a value across builds copy it
        // first.
        m_root = Node::create();
        m_root->setContentSize({750, 1334});
        // The result isn't checked here. After a failed build the root simply lacks the child, and
        // the caller notices through a null `subject` or the child count.
        tessera::makeNodeWithXmlData(m_root.get(), xml, nullptr);
        return m_root.get();
    }
    // Expects the document's top element to carry the id "subject"; without such a child the
    // result is null, so callers assert before they use it.
    Node* subject(const std::string& xml) { return build(xml)->getChildByName("subject"); }

    // Declared first, so it is constructed before the picture and destroyed after the root and the
    // picture, which both need a living engine.
    engine::testing::Harness m_harness;
    fixtures::FramePicture m_box{"fixture_box", 16, 16};
    engine::RefPtr<Node> m_root;

private:
    std::vector<std::string> m_savedPaths;
};

struct ElementCase {
    // Names the element and also its document: "Button" is built from "elements/Button.xml".
    const char* type;
    // A `std::function` and not a plain function pointer, because some checks capture locals of
    // the test.
    std::function<void(Node*)> check;
};

template <typename T> T* as(Node* node) {
    // Uses EXPECT because the ASSERT macros can't be used in a function that returns a value. A
    // wrong kind is reported here, but the null still comes back, so a caller that goes on to
    // dereference it needs its own ASSERT.
    auto* typed = dynamic_cast<T*>(node);
    EXPECT_NE(typed, nullptr) << "node is not of the expected kind";
    return typed;
}

TEST_F(NodeMakerTest, EveryElementTypeMakesItsNodeFromItsLayout) {
    // Captured by reference in the "Container" check; that works because the cases run before this
    // function returns.
    const Size visible = engine::Director::shared()->getVisibleSize();
    const ElementCase cases[] = {
        {"Button",
         [](Node* n) {
             auto* b = as<tessera::FlatButton>(n);
             ASSERT_NE(b, nullptr);
             ASSERT_NE(b->getLabel(), nullptr);
             EXPECT_EQ(b->getLabel()->getString(), "OK");
             EXPECT_NE(b->getBackground(), nullptr);
             EXPECT_NE(b->getClickMask(), nullptr);
         }},
        {"Container", [&](Node* n) { EXPECT_EQ(n->getContentSize(), Size(visible.width / 2, 200)); }},
        {"Widget", [](Node* n) { as<engine::ui::Widget>(n); }},
        {"Color",
         [](Node* n) {
             // The result is dropped on purpose: `as` reports a wrong kind, and the getters used
             // below belong to `Node`.
             as<engine::ColorLayer>(n);
             EXPECT_EQ(n->getColor(), engine::Color3B(255, 0, 0));
             // Measured against the window size, unlike "Container" above, whose width is half of
             // the visible area.
             EXPECT_EQ(n->getContentSize(), engine::Director::shared()->getWinSize());
         }},
        {"GradientColor",
         [](Node* n) {
             auto* g = as<engine::GradientLayer>(n);
             ASSERT_NE(g, nullptr);
             EXPECT_EQ(g->getStartColor(), engine::Color3B(255, 0, 0));
             EXPECT_EQ(g->getEndColor(), engine::Color3B(0, 0, 255));
         }},
        {"Gradient",
         [](Node* n) {
             auto* g = as<engine::GradientLayer>(n);
             ASSERT_NE(g, nullptr);
             // (1, 0) is a gradient that runs horizontally.
             EXPECT_EQ(g->getVector(), Vec2(1, 0));
         }},
        {"Rect",
         [](Node* n) {
             as<engine::ColorLayer>(n);
             EXPECT_EQ(n->getContentSize(), Size(120, 60));
             EXPECT_EQ(n->getColor(), engine::Color3B(0x33, 0x66, 0x99));
         }},
        {"Label",
         [](Node* n) {
             auto* l = as<engine::Label>(n);
             ASSERT_NE(l, nullptr);
             EXPECT_EQ(l->getString(), "hello");
             EXPECT_FLOAT_EQ(tessera::getFontSize(l), 30);
             EXPECT_EQ(l->getTextColor(), engine::Color4B(0x33, 0x33, 0x33, 255));
         }},
        {"BMFont",
         [](Node* n) {
             auto* l = as<engine::Label>(n);
             ASSERT_NE(l, nullptr);
             // The path reads back as written in the document, relative to the search paths. The
             // width check after it shows that glyphs were found, since a font without them would
             // leave the label empty.
             EXPECT_EQ(l->getBMFontFilePath(), "fonts/number_normal.fnt");
             EXPECT_GT(l->getContentSize().width, 0);
         }},
        {"RichText", [](Node* n) { as<engine::RichText>(n); }},
        {"Sprite",
         [](Node* n) {
             auto* s = as<engine::Sprite>(n);
             ASSERT_NE(s, nullptr);
             EXPECT_EQ(s->getContentSize(), Size(16, 16));
             // Both axes are checked, so a flip applied to the wrong one or to both would fail.
             EXPECT_TRUE(s->isFlippedY());
             EXPECT_FALSE(s->isFlippedX());
         }},
        {"BgSprite", [](Node* n) { as<tessera::BgSprite>(n); }},
        {"RepeatSprite", [](Node* n) { as<tessera::RepeatSprite>(n); }},
        {"Scale9",
         [](Node* n) {
             as<engine::Scale9Sprite>(n);
             EXPECT_EQ(n->getContentSize(), Size(80, 40));
         }},
        {"Particle", [](Node* n) { as<engine::ParticleSystem>(n); }},
        {"Line", [](Node* n) { as<engine::DrawNode>(n); }},
        {"Spine",
         [](Node* n) {
             auto* s = as<tessera::SpineAnimation>(n);
             ASSERT_NE(s, nullptr);
             ASSERT_NE(s->getSkeletonNode(), nullptr);
             // The two animations sit on separate tracks, 0 and 1, so they play at the same time
             // instead of one replacing the other.
             engine::skeletal::TrackEntry* idle = s->getSkeletonNode()->getCurrent(0);
             engine::skeletal::TrackEntry* blink = s->getSkeletonNode()->getCurrent(1);
             ASSERT_NE(idle, nullptr);
             ASSERT_NE(blink, nullptr);
             EXPECT_EQ(idle->getAnimationName(), "idle");
             EXPECT_TRUE(idle->getLoop()); // no "repeat": loops
             EXPECT_EQ(blink->getAnimationName(), "blink");
             // The loop flag belongs to the single track entry: this one plays once while the idle
             // animation goes on looping.
             EXPECT_FALSE(blink->getLoop());
         }},
        {"Clip",
         [&](Node* n) {
             auto* c = as<engine::ClippingNode>(n);
             ASSERT_NE(c, nullptr);
             ASSERT_NE(c->getStencil(), nullptr);
             // Aligned away from the origin: the stencil sits at the clip's centre plus "offset".
             EXPECT_EQ(c->getStencil()->getPosition(), Vec2(60, 50));
             EXPECT_EQ(c->getStencil()->getContentSize(), Size(100, 100));
             EXPECT_EQ(c->getChildrenCount(), 1u);
         }},
        {"Row",
         [](Node* n) {
             as<tessera::LayoutRow>(n);
             EXPECT_EQ(n->getContentSize(), Size(260, 41));
             ASSERT_EQ(n->getChildrenCount(), 3u);
             EXPECT_EQ(n->getChildren()[2]->getPosition().x, 220);
         }},
        {"Column",
         [](Node* n) {
             EXPECT_EQ(n->getContentSize(), Size(40, 110));
             ASSERT_EQ(n->getChildrenCount(), 2u);
             // The first child is at the upper end, y 90 in a height of 110, so a column fills
             // from the top down although y grows upwards.
             EXPECT_EQ(n->getChildren()[0]->getPosition().y, 90);
         }},
        {"Layout",
         [](Node* n) {
             auto* l = as<engine::ui::Layout>(n);
             ASSERT_NE(l, nullptr);
             EXPECT_EQ(l->getLayoutType(), engine::ui::Layout::Type::HORIZONTAL);
         }},
        {"ListView",
         [](Node* n) {
             auto* l = as<engine::ui::ListView>(n);
             ASSERT_NE(l, nullptr);
             EXPECT_EQ(l->getDirection(), engine::ui::ScrollView::Direction::HORIZONTAL);
             EXPECT_EQ(l->getItemsMargin(), 12);
         }},
        {"ScrollView",
         [](Node* n) {
             auto* s = as<tessera::EmbedScrollView>(n);
             ASSERT_NE(s, nullptr);
             EXPECT_EQ(s->getContentSize(), Size(300, 400));
         }},
        {"CheckBox", [](Node* n) { as<engine::ui::CheckBox>(n); }},
        {"Input",
         [](Node* n) {
             as<tessera::TextField>(n);
             EXPECT_EQ(n->getContentSize(), Size(400, 60));
         }},
        {"EditBox",
         [](Node* n) {
             auto* e = as<engine::ui::EditBox>(n);
             ASSERT_NE(e, nullptr);
             EXPECT_EQ(e->getInputMode(), engine::ui::EditBox::InputMode::NUMERIC);
             EXPECT_EQ(e->getPlaceHolder(), "name");
             EXPECT_EQ(e->getMaxLength(), 12);
         }},
        {"ShallowTouches", [](Node* n) { as<tessera::ShallowTouches>(n); }},
        {"ScoreController", [](Node* n) { as<tessera::ScoreController>(n); }},
        {"Calendar",
         [](Node* n) {
             auto* c = as<tessera::CalendarView>(n);
             ASSERT_NE(c, nullptr);
             EXPECT_EQ(c->margin, engine::Rect(10, 20, 30, 40));
         }},
        {"CircularProgress",
         [](Node* n) {
             auto* c = as<tessera::CircularProgress>(n);
             ASSERT_NE(c, nullptr);
             EXPECT_EQ(c->getOptions().outerRadius, 40);
             EXPECT_EQ(c->getProgress(), 25);
         }},
        {"Padding", [](Node* n) { as<tessera::Padding>(n); }},
        {"ProgressTimer",
         [](Node* n) {
             auto* p = as<tessera::TesseraProgressTimer>(n);
             ASSERT_NE(p, nullptr);
             EXPECT_EQ(p->getType(), engine::ProgressTimer::Type::Bar);
             EXPECT_EQ(p->getPercentage(), 40);
         }},
        {"Version",
         [](Node* n) {
             auto* l = as<engine::Label>(n);
             ASSERT_NE(l, nullptr);
             // The prefix goes through the string table, so the expected text is built the same
             // way instead of being written out.
             EXPECT_EQ(l->getString(), tessera::L_STR("Version ") + maple::getVersion());
             EXPECT_FLOAT_EQ(tessera::getFontSize(l), 30);
         }},
        {"CustomNode",
         [](Node* n) {
             // The nested root, with the outer element's id and alignment on top of its own.
             as<engine::ColorLayer>(n);
             EXPECT_EQ(n->getContentSize(), Size(120, 60));
             EXPECT_EQ(n->getPosition(), Vec2(0, 0));
         }},
    };
    for (const ElementCase& c : cases) {
        SCOPED_TRACE(c.type);
        engine::testing::LogCapture log;
        // Holding the root in the fixture keeps the returned node alive while its check runs.
        m_root = Node::create();
        m_root->setContentSize({750, 1334});
        Node* node = tessera::makeNodeWithXml(m_root.get(), std::string("elements/") + c.type + ".xml", nullptr);
        // An ASSERT here ends the whole test, since a check can't run on null. An ASSERT inside a
        // check leaves only that lambda, so the loop goes on to the next element type.
        ASSERT_NE(node, nullptr);
        // The maker has already attached the node to the parent it was given; the caller doesn't
        // add it again.
        EXPECT_EQ(node->getParent(), m_root.get());
        EXPECT_EQ(node->getName(), "subject");
        c.check(node);
    }
}

TEST_F(NodeMakerTest, ElementsThatMakeNoNodeLeaveTheirParentWithoutThem) {
    struct Case {
        const char* name;
        const char* xml;
    };
    // Each entry fails for a different reason, but the result is the same: no node and no
    // exception. Type names are matched with their case, so `sprite` makes nothing even though the
    // picture it names exists.
    const Case cases[] = {
        {"unknown type", R"(<Nonsense/>)"},
        {"type case differs", R"(<sprite src="fixture_box"/>)"},
        {"missing sprite", R"(<Sprite src="no_such_picture.png"/>)"},
        {"missing scale-9", R"(<Scale9 src="no_such_picture.png"/>)"},
        {"edit box with an unknown input mode", R"(<EditBox size="10,10" inputMode="numeric"/>)"},
        {"skeleton that cannot load", R"(<Spine src="spine/no_such_rig"/>)"},
        {"clip without a stencil picture", R"(<Clip stencil="no_such_picture.png"/>)"},
        {"missing nested document", R"(<CustomNode src="no_such_layout.xml"/>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::LogCapture quiet;
        // The rectangle comes before the failing element and must survive it. A count of 0 would
        // mean that the failure took its siblings along, a count of 2 that something was attached
        // for the failing element.
        Node* root = build(std::string(R"(<Container><Rect id="kept" size="1,1"/>)") + c.xml + "</Container>");
        ASSERT_EQ(root->getChildrenCount(), 1u);
        EXPECT_EQ(root->getChildren()[0]->getChildrenCount(), 1u);
        EXPECT_NE(tessera::findChildById<Node>(root, "kept"), nullptr);
    }
}

TEST_F(NodeMakerTest, MissingOrMalformedDocumentBuildsNothing) {
    // "elements" is a folder, so this path exists but can't be read as a document.
    const char* const paths[] = {"no_such_layout.xml", "elements"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        engine::testing::LogCapture quiet;
        engine::RefPtr<Node> parent = Node::create();
        EXPECT_EQ(tessera::makeNodeWithXml(parent.get(), path, nullptr), nullptr);
        EXPECT_EQ(parent->getChildrenCount(), 0u);
    }
    engine::testing::LogCapture quiet;
    engine::RefPtr<Node> parent = Node::create();
    // The tags are never closed. The rectangle that was opened before the error must not end up in
    // the parent.
    EXPECT_EQ(tessera::makeNodeWithXmlData(parent.get(), "<Container><Rect>", nullptr), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeMakerTest, CommonAttributes) {
    struct Case {
        const char* name;
        const char* xml;
        std::function<void(Node*)> check;
    };
    // `visible` doesn't follow the flag rule of `getBool`: there "TRUE" gives the fallback, here
    // whatever is present and isn't "true" or "True" hides the node, "0" included. `opacity` keeps
    // the low eight bits, so 300 becomes 300 - 256 = 44. The alpha of `color` doesn't reach the
    // node's colour: "#10FF8000" gives (255, 128, 0).
    const Case cases[] = {
        {"z 0 keeps the default", R"(<Container id="subject" z="0"/>)",
         [](Node* n) { EXPECT_EQ(n->getLocalZOrder(), 0); }},
        {"z -3", R"(<Container id="subject" z="-3"/>)", [](Node* n) { EXPECT_EQ(n->getLocalZOrder(), -3); }},
        {"visible true", R"(<Container id="subject" visible="true"/>)", [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"visible True", R"(<Container id="subject" visible="True"/>)", [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"visible TRUE hides", R"(<Container id="subject" visible="TRUE"/>)",
         [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"visible 0 hides", R"(<Container id="subject" visible="0"/>)", [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"visible absent", R"(<Container id="subject"/>)", [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"scale wins over scaleX", R"(<Container id="subject" scale="2" scaleX="3"/>)",
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 2); }},
        {"scaleX and scaleY", R"(<Container id="subject" scaleX="3" scaleY="0.5"/>)",
         [](Node* n) {
             // The second factor differs from the first, so swapped axes would show.
             EXPECT_EQ(n->getScaleX(), 3);
             EXPECT_EQ(n->getScaleY(), 0.5f);
         }},
        {"opacity narrowed to 8 bits", R"(<Container id="subject" opacity="300"/>)",
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 44); }},
        {"colour without alpha", R"(<Sprite id="subject" src="fixture_box" color="#10FF8000"/>)",
         [](Node* n) { EXPECT_EQ(n->getColor(), engine::Color3B(255, 128, 0)); }},
        {"rotate and anchor", R"(<Container id="subject" rotate="45" anchor="0,1"/>)",
         [](Node* n) {
             EXPECT_EQ(n->getRotation(), 45);
             EXPECT_EQ(n->getAnchorPoint(), Vec2(0, 1));
         }},
        {"ignoreAnchor", R"(<Container id="subject" ignoreAnchor="true"/>)",
         [](Node* n) { EXPECT_TRUE(n->isIgnoreAnchorPointForPosition()); }},
        {"cascadeOpacity on by default", R"(<Container id="subject"/>)",
         [](Node* n) { EXPECT_TRUE(n->isCascadeOpacityEnabled()); }},
        {"cascadeOpacity false", R"(<Container id="subject" cascadeOpacity="false"/>)",
         [](Node* n) { EXPECT_FALSE(n->isCascadeOpacityEnabled()); }},
        {"background behind at the parent's centre",
         R"(<Container id="subject" size="100,100" background="fixture_box"/>)",
         [](Node* n) {
             // Half of the 750 x 1334 root is (375, 667): the background is centred by the size of
             // the container's parent, not by the container's own 100 x 100. The z order of -100
             // keeps it behind the other children.
             ASSERT_EQ(n->getChildrenCount(), 1u);
             EXPECT_EQ(n->getChildren()[0]->getLocalZOrder(), -100);
             EXPECT_EQ(n->getChildren()[0]->getPosition(), Vec2(375, 667));
         }},
        {"failing background stops the rest",
         R"(<Container id="subject" size="100,100" background="no_such.png" scale="2" visible="false" align="rightTop"/>)",
         [](Node* n) {
             // These are the values of an untouched node. The attributes are applied in sequence,
             // and a background that can't be made ends that sequence before scale, visibility and
             // alignment, while the node itself stays in the tree.
             EXPECT_EQ(n->getScaleX(), 1);
             EXPECT_TRUE(n->isVisible());
             EXPECT_EQ(n->getPosition(), Vec2(0, 0));
         }},
        {"size -1,-1 is the visible area", R"(<Container id="subject" size="-1,-1"/>)",
         [](Node* n) { EXPECT_EQ(n->getContentSize(), engine::Director::shared()->getVisibleSize()); }},
        {"button mask", R"(<Button id="subject" text="x" mask="true"/>)",
         [](Node* n) {
             auto* b = as<tessera::FlatButton>(n);
             ASSERT_NE(b, nullptr);
             EXPECT_NE(b->getClickMask(), nullptr);
         }},
        {"mask on a container does nothing", R"(<Container id="subject" mask="true"/>)",
         [](Node* n) { EXPECT_EQ(n->getChildrenCount(), 0u); }},
        {"Animation child of a container is ignored", R"(<Container id="subject"><Animation name="x"/></Container>)",
         [](Node* n) { EXPECT_EQ(n->getChildrenCount(), 0u); }},
        {"text between tags makes nothing", R"(<Container id="subject">hello<Rect size="1,1"/></Container>)",
         [](Node* n) { EXPECT_EQ(n->getChildrenCount(), 1u); }},
        {"Action child runs its document", R"(<Container id="subject"><Action src="anim/rank_loading"/></Container>)",
         [](Node* n) { EXPECT_GT(n->getNumberOfRunningActions(), 0u); }},
        {"horizontal (spelled right) stays absolute", R"(<Layout id="subject" orientation="horizontal"/>)",
         [](Node* n) {
             auto* l = as<engine::ui::Layout>(n);
             ASSERT_NE(l, nullptr);
             EXPECT_EQ(l->getLayoutType(), engine::ui::Layout::Type::ABSOLUTE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::LogCapture quiet;
        // Builds a fresh tree for each case, so attributes from one case can't carry over into the
        // next.
        Node* node = subject(c.xml);
        ASSERT_NE(node, nullptr);
        c.check(node);
    }
}

TEST_F(NodeMakerTest, ChildrenAlignAgainstTheirSizedParentAndRowsBeforeTheirOwnAlignment) {
    // The outer container needs its size before its children align, and the row needs its children
    // before it can align itself. The numbers below hold only in that order.
    Node* root = build(R"(
        <Container id="box" size="200,100" align="leftBottom">
            <Container id="corner" size="20,20" anchor="0.5,0.5" align="rightTop"/>
            <Row id="row" marginBetween="10" align="leftBottom">
                <Rect size="100,30"/><Rect size="60,41"/>
            </Row>
        </Container>)");
    Node* corner = tessera::findChildById<Node>(root, "corner");
    ASSERT_NE(corner, nullptr);
    // The right top corner of the 200 x 100 box, less half of the 20 x 20 node because the anchor
    // is in its middle: 200 - 10 = 190 and 100 - 10 = 90.
    EXPECT_EQ(corner->getPosition(), Vec2(190, 90));
    Node* row = tessera::findChildById<Node>(root, "row");
    ASSERT_NE(row, nullptr);
    // Sized from its children (170 x 41) before it aligns with its centred anchor.
    EXPECT_EQ(row->getContentSize(), Size(170, 41));
    EXPECT_EQ(row->getPosition(), Vec2(85, 20.5f));
}

TEST_F(NodeMakerTest, TheBenchmarkDialogBuildsEveryElement) {
    engine::testing::LogCapture log;
    engine::RefPtr<Node> parent = Node::create();
    Node* dialog = tessera::makeNodeWithXml(parent.get(), "dialog_60.xml", nullptr);
    ASSERT_NE(dialog, nullptr);
    // The message after `<<` is evaluated only when the check fails, so `front()` isn't called on
    // an empty list.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    Node* rows = tessera::findChildById<Node>(dialog, "rows");
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->getChildrenCount(), 8u);
    // A spot check by id across the dialog. The silent log above shows that nothing complained,
    // and this shows that the named nodes can really be found.
    for (const char* id : {"btn_close", "title", "icon_7", "btn_7", "bar_2", "dots"}) {
        EXPECT_NE(tessera::findChildById<Node>(dialog, id), nullptr) << id;
    }
}

TEST_F(NodeMakerTest, FindsBuiltNodesById) {
    Node* root = build(R"(<Container><Row><Label id="title" text="Hi"/></Row><Button id="ok" text="OK"/></Container>)");
    // The label sits two levels below the container, so the search has to go deeper than direct
    // children.
    EXPECT_NE(tessera::findChildById<engine::Label>(root, "title"), nullptr);
    EXPECT_NE(tessera::findChildById<tessera::FlatButton>(root, "ok"), nullptr);
    // The id exists but belongs to a label. Id and type must both match, otherwise the result is
    // null.
    EXPECT_EQ(tessera::findChildById<tessera::FlatButton>(root, "title"), nullptr);
}

TEST_F(NodeMakerTest, RightToLeftFlipsOnlyWhereAsked) {
    struct Case {
        L lang;
        const char* xml;
        bool flipped;
    };
    // The flip needs both a right-to-left language and the attribute; the second and third cases
    // each take one of the two away.
    const Case cases[] = {
        {L::Arabic, R"(<Sprite id="subject" src="fixture_box" flipRTL="true"/>)", true},
        {L::English, R"(<Sprite id="subject" src="fixture_box" flipRTL="true"/>)", false},
        {L::Arabic, R"(<Sprite id="subject" src="fixture_box"/>)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.lang));
        // The language has to be set before the build, because the flip is decided while the node
        // is made. A node that already exists isn't looked at again here.
        useLanguage(c.lang);
        auto* sprite = dynamic_cast<engine::Sprite*>(subject(c.xml));
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->isFlippedX(), c.flipped);
    }
    struct AlignCase {
        L lang;
        const char* rtl;
        engine::TextHAlignment expected;
    };
    // The text asks for left alignment in all three cases. It turns into right only when the
    // language is Arabic and `enableRTL` is "true".
    const AlignCase aligns[] = {
        {L::Arabic, "true", engine::TextHAlignment::Right},
        {L::Arabic, "false", engine::TextHAlignment::Left},
        {L::English, "true", engine::TextHAlignment::Left},
    };
    for (const AlignCase& c : aligns) {
        SCOPED_TRACE(c.rtl);
        useLanguage(c.lang);
        auto* label = dynamic_cast<engine::Label*>(
            subject(std::string(R"(<Label id="subject" text="a" textAlign="left" enableRTL=")") + c.rtl + "\"/>"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getHorizontalAlignment(), c.expected);
    }
}

TEST_F(NodeMakerTest, LabelAndButtonAttributes) {
    auto* wide = dynamic_cast<engine::Label*>(subject(R"(<Label id="subject" text="a long enough text to fit"/>)"));
    ASSERT_NE(wide, nullptr);
    // The width of the unwrapped, unscaled text is the yardstick for the `autoScale` cases. It is
    // copied into a float because the next build replaces this label.
    const float natural = wide->getContentSize().width;
    // A label without glyphs would have next to no width, and the cases derived from it would
    // prove nothing.
    ASSERT_GT(natural, 20);

    struct Case {
        const char* name;
        // A `std::string` and not a literal, since two cases insert a width that is known only at
        // run time.
        std::string xml;
        std::function<void(Node*)> check;
    };
    // `autoScale` counts by being present, as its text is empty here. Half the natural width gives
    // a scale of about 0.5, with a small tolerance for rounding in the width; twice the width
    // leaves the scale at 1.
    const Case cases[] = {
        {"autoScale shrinks to the width",
         R"(<Label id="subject" text="a long enough text to fit" autoScale="" width=")" + std::to_string(natural / 2) +
             "\"/>",
         [](Node* n) { EXPECT_NEAR(n->getScale(), 0.5f, 0.01f); }},
        {"autoScale never grows",
         R"(<Label id="subject" text="a long enough text to fit" autoScale="" width=")" + std::to_string(natural * 2) +
             "\"/>",
         [](Node* n) { EXPECT_EQ(n->getScale(), 1); }},
        {"width without autoScale wraps", R"(<Label id="subject" text="a long enough text to fit" width="200"/>)",
         [](Node* n) {
             // Without `autoScale` the width becomes the label's text box and the scale is left
             // alone; no height was given, so it is 0.
             EXPECT_EQ(dynamic_cast<engine::Label*>(n)->getDimensions(), Size(200, 0));
             EXPECT_EQ(n->getScale(), 1);
         }},
        {"shadow defaults to (0,-2)", R"(<Label id="subject" text="a" shadowColor="#000000"/>)",
         [](Node* n) {
             auto* l = dynamic_cast<engine::Label*>(n);
             // A shadow colour alone is enough to switch the shadow on; the offset then takes its
             // default.
             EXPECT_TRUE(l->isShadowEnabled());
             EXPECT_EQ(l->getShadowOffset(), Size(0, -2));
         }},
        {"outline defaults to 1", R"(<Label id="subject" text="a" outlineColor="#000000"/>)",
         [](Node* n) { EXPECT_EQ(dynamic_cast<engine::Label*>(n)->getOutlineSize(), 1); }},
        {"system bold label", R"(<Label id="subject" text="hello" system="true" bold="true" textSize="30"/>)",
         [](Node* n) {
             auto* l = dynamic_cast<engine::Label*>(n);
             // A system font name is set only if the label took the system font route, so this
             // tells it apart from a label with a packaged font.
             EXPECT_FALSE(l->getSystemFontName().empty());
         }},
        {"button text without textSize", R"(<Button id="subject" text="Go"/>)",
         [](Node* n) {
             auto* b = dynamic_cast<tessera::FlatButton*>(n);
             ASSERT_NE(b->getLabel(), nullptr);
             EXPECT_EQ(b->getLabel()->getString(), "Go");
         }},
        {"button outline size truncated",
         R"(<Button id="subject" text="Go" outlineColor="#000000" outlineSize="2.7"/>)",
         [](Node* n) {
             auto* b = dynamic_cast<tessera::FlatButton*>(n);
             ASSERT_NE(b->getLabel(), nullptr);
             // The fraction is cut off, not rounded: 2.7 becomes 2.
             EXPECT_EQ(b->getLabel()->getOutlineSize(), 2);
         }},
        {"button colour background for both states",
         R"(<Button id="subject" text="Go" bgColor="#FF0000" size="100,40"/>)",
         [](Node* n) {
             auto* b = dynamic_cast<tessera::FlatButton*>(n);
             EXPECT_NE(b->getColorBackground(), nullptr);
             EXPECT_EQ(b->getContentSize(), Size(100, 40));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The checks in this table use the result of `dynamic_cast` without testing it, so each
        // document has to produce the kind that its check casts to.
        Node* node = subject(c.xml);
        ASSERT_NE(node, nullptr);
        c.check(node);
    }
}

TEST_F(NodeMakerTest, ClipAtTheOriginPlacesItsStencilAtPos) {
    auto* clip = dynamic_cast<engine::ClippingNode*>(
        subject(R"(<Clip id="subject" stencil="fixture_box" size="100,100" position="0,0" pos="5,7"/>)"));
    ASSERT_NE(clip, nullptr);
    // A clip whose position is (0, 0) uses "pos" for its stencil. The "Clip" element case covers
    // the other branch, where the stencil goes to the centre plus "offset".
    EXPECT_EQ(clip->getStencil()->getPosition(), Vec2(5, 7));
}

TEST_F(NodeMakerTest, CustomNodeTakesTheOuterElementsAttributesOnTop) {
    Node* root = build(R"(<Container><CustomNode id="outer" src="inner.xml" align="rightTop"/></Container>)");
    // The nested root first has its own id and then receives the outer one, which replaces it, so
    // a lookup by the inner id finds nothing.
    EXPECT_EQ(tessera::findChildById<Node>(root, "inner"), nullptr);
    Node* outer = tessera::findChildById<Node>(root, "outer");
    ASSERT_NE(outer, nullptr);
    // The outer element gives no size, so the nested document's 30 x 30 stays.
    EXPECT_EQ(outer->getContentSize(), Size(30, 30));
    // 750 - 30 = 720 and 1334 - 30 = 1304: the node's right and top edges meet those of a 750 x
    // 1334 area. The alignment therefore uses the size that came from the nested document.
    EXPECT_EQ(outer->getPosition(), Vec2(720, 1304));
}

TEST_F(NodeMakerTest, DocumentsThatIncludeThemselvesStopAndSayWhy) {
    // In both cases the maker has to notice the loop, log it and still return the tree around it.
    // Endless nesting would overflow the stack instead of failing a check.
    const char* const paths[] = {"self_including.xml", "mutual_a.xml"};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        engine::testing::LogCapture log;
        engine::RefPtr<Node> parent = Node::create();
        Node* root = tessera::makeNodeWithXml(parent.get(), path, nullptr);
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(log.contains("includes itself"));
        // The inner copy is left out; everything around it is built once.
        int depth = 0;
        // Follows the last child downwards until a node has none. If copies were nested again and
        // again, this chain would grow beyond the limit of 3.
        for (Node* n = root; n != nullptr; n = n->getChildrenCount() > 0 ? n->getChildren().back() : nullptr) {
            ++depth;
        }
        EXPECT_LE(depth, 3);
    }
    engine::testing::LogCapture log;
    // Here the loop is entered from inline text, which has no path of its own. The first inclusion
    // is therefore allowed, and the document is refused only when it refers to itself.
    Node* root = build(R"(<CustomNode id="subject" src="self_including.xml"/>)");
    Node* loop = root->getChildByName("subject");
    ASSERT_NE(loop, nullptr);
    EXPECT_NE(loop->getChildByName("before"), nullptr);
    EXPECT_NE(loop->getChildByName("after"), nullptr);
    // Both siblings are there and nothing else, so the refused copy left no empty node behind and
    // didn't stop the element after it.
    EXPECT_EQ(loop->getChildrenCount(), 2u);
}

/// A maker whose own element types fail in the ways a widget can.
class ThrowingMaker : public tessera::CustomNodeMaker {
public:
    // Fails before any node exists, so there is nothing to attach. Other types go to the base
    // class, which lets the rest of the tree build as usual.
    Node* makeCustomNode(const nlohmann::json& element) override {
        if (element.value("type", "") == "Boom") {
            throw std::runtime_error("boom");
        }
        return CustomNodeMaker::makeCustomNode(element);
    }
    // Fails late, when the node is already made. It recognises its victim by name, so the id must
    // have been applied before alignment; otherwise nothing would be thrown and the test would
    // lose its second failure.
    void alignNode(Node* node, const nlohmann::json& element) override {
        if (node->getName() == "badAlign") {
            throw std::runtime_error("cannot align");
        }
        CustomNodeMaker::alignNode(node, element);
    }
};

TEST_F(NodeMakerTest, AFailingElementStopsOnlyItselfAndNothingEscapes) {
    // The parsed form of a document, handed to the maker directly. The four children are one that
    // throws while being made, one that throws while being aligned, a plain rectangle, and a
    // number that isn't an element at all.
    const nlohmann::json tree = {{"type", "Container"},
                                 {"children",
                                  {{{"type", "Boom"}},
                                   {{"type", "Container"},
                                    {"id", "badAlign"},
                                    {"scale", "2"},
                                    {"children", {{{"type", "Rect"}, {"size", "1,1"}}}}},
                                   {{"type", "Rect"}, {"id", "after"}, {"size", "1,1"}},
                                   42}}};
    engine::testing::LogCapture log;
    ThrowingMaker maker;
    engine::RefPtr<Node> parent = Node::create();
    Node* root = nullptr;
    // The assignment is inside the macro so that the result can be used afterwards; if something
    // did escape, `root` would still be null and the next check would stop the test.
    EXPECT_NO_THROW(root = maker.makeNode(parent.get(), tree));
    ASSERT_NE(root, nullptr);
    // Of the four entries, the one that throws at creation and the number leave nothing. The badly
    // aligned container and the rectangle remain.
    ASSERT_EQ(root->getChildrenCount(), 2u);
    Node* bad = root->getChildByName("badAlign");
    ASSERT_NE(bad, nullptr); // kept as far as it was built: attached, children and attributes before alignment
    EXPECT_EQ(bad->getChildrenCount(), 1u);
    EXPECT_EQ(bad->getScaleX(), 2);
    EXPECT_NE(root->getChildByName("after"), nullptr);
    // The exception's own text must reach the log, since the caller gets no other sign of what
    // went wrong.
    EXPECT_TRUE(log.contains("boom"));
}

TEST_F(NodeMakerTest, VersionLabelSizeAndColour) {
    struct Case {
        const char* xml;
        float size;
        engine::Color4B color;
    };
    // Without `fontSize` the label uses 30. "abc" is present but isn't a number, so it reads as 0
    // and doesn't fall back to 30.
    const Case cases[] = {
        {R"(<Version id="subject"/>)", 30, engine::Color4B::white()},
        {R"(<Version id="subject" fontSize="24" color="#333333"/>)", 24, engine::Color4B(0x33, 0x33, 0x33, 255)},
        {R"(<Version id="subject" fontSize="abc"/>)", 0, engine::Color4B::white()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        engine::testing::LogCapture quiet;
        auto* label = dynamic_cast<engine::Label*>(subject(c.xml));
        // An expected size of 0 marks the unparsable case, which takes this looser check and skips
        // the strict ones below.
        if (c.size == 0) {
            // A zero size may have no font to load; either no label or one at size 0.
            if (label != nullptr) {
                EXPECT_FLOAT_EQ(tessera::getFontSize(label), 0);
            }
            continue;
        }
        ASSERT_NE(label, nullptr);
        EXPECT_FLOAT_EQ(tessera::getFontSize(label), c.size);
        EXPECT_EQ(label->getTextColor(), c.color);
    }
}

TEST_F(NodeMakerTest, EveryPackagedLayoutBuildsWithoutComplaint) {
    namespace fs = std::filesystem;
    // Screens build their layouts with the current skin's values; the default skin's stand in.
    std::ifstream skinsFile(TESSERA_SOURCE_DIR "/resources/config/skins.json");
    // Parsing without exceptions turns a missing or malformed file into a discarded value, which
    // isn't an array, so the ASSERT below reports it.
    const nlohmann::json skins = nlohmann::json::parse(skinsFile, nullptr, false);
    ASSERT_TRUE(skins.is_array() && !skins.empty());
    const nlohmann::json skinValues = skins[0].value("config", nlohmann::json::object());
    // The game loads every shared sheet at start; the fixture has only the main one.
    for (const char* sheet : {"res/shop.plist", "res/card.plist", "res/tangram.plist"}) {
        ASSERT_TRUE(engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet)) << sheet;
    }
    // A skin made active by an earlier test keeps its place, but the harness dropped its sheets.
    SkinManager::shared()->getActiveSkin()->loadRes();
    size_t built = 0;
    for (const char* folder : {"layout", "maple/layout"}) {
        const fs::path root = fs::path(TESSERA_SOURCE_DIR "/resources") / folder;
        // The iterator below would throw on a missing folder, so such a folder is passed over.
        if (!fs::exists(root)) {
            continue;
        }
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".xml") {
                continue;
            }
            // Relative to the resource folder, which is in the search paths. The comparisons below
            // match this text exactly, with forward slashes.
            const std::string path = fs::relative(entry.path(), TESSERA_SOURCE_DIR "/resources").string();
            SCOPED_TRACE(path);
            engine::testing::LogCapture log;
            engine::RefPtr<Node> parent = Node::create();
            // A fresh copy for each document, so that values added for one can't hide a missing
            // value in another.
            nlohmann::json values = skinValues;
            // The document has placeholders that the skin doesn't fill. The values are strings
            // even for numbers, as attributes are read as text, and they agree with each other:
            // 5000 of 10000 is 50 percent.
            if (path == "layout/task/daily_task_cell.xml") {
                // A row's own values, as the daily task dialog passes them.
                values.update({{"icon", "daily_task/icon_coin.png"},
                               {"amount", "+50"},
                               {"desc", "Score 10000 points"},
                               {"percent", "50.000000"},
                               {"label_progress", "5000 / 10000"}});
            }
            if (path == "layout/game/done_dialog.xml") {
                // The game-over dialog's values for a score that broke no record.
                values.update({{"spine", "spine/done/done_best_normal"},
                               {"title", "Well Played!"},
                               {"next_label", "Best Today"},
                               {"plant_spine", "spine/done/done_plant"},
                               {"next_score", "500"},
                               {"score", "400"}});
            }
            if (path == "layout/game/more_prop_dialog.xml") {
                values.update({{"price", "150"}, {"title", "MORE ROTATES"}, {"icon", "prop/icon_rotate.png"}});
            }
            if (path == "layout/shop/shop_free_item.xml") {
                values.update({{"amount", "50"}});
            }
            if (path == "layout/leaderboard/leaderboard_dialog.xml") {
                values.update({{"bgHeight", "874.000000"}});
            }
            // An EXPECT, so that one failing document doesn't keep the remaining ones from being
            // built; the trace above names the one at fault.
            EXPECT_NE(tessera::makeNodeWithXml(parent.get(), path, values), nullptr);
            const std::vector<std::string> complaints = log.lines();
            // `front()` is evaluated only on failure, when the list has at least one line.
            // Printing the first is enough to find the document's problem.
            EXPECT_TRUE(complaints.empty()) << complaints.front();
            ++built;
        }
    }
    // Takes out the sheets that this test added itself; the main sheet belongs to the fixture and
    // is removed in `TearDown`.
    for (const char* sheet : {"res/shop.plist", "res/card.plist", "res/tangram.plist"}) {
        engine::SpriteFrameCache::shared().removeSpriteFramesFromFile(sheet);
    }
    // Guards against passing with nothing built, which the skipped folders above would otherwise
    // allow.
    EXPECT_GE(built, 1u);
}

// Stands outside the fixture because it needs a harness with an offscreen GL backend, so it
// repeats the needed set-up and restores it at the end.
TEST(NodeMakerRenderTest, EveryElementTypeOnOneScreenDrawsWithoutErrors) {
    engine::testing::Harness harness({750, 1334}, engine::testing::Harness::Backend::OffscreenGL);
    // No renderer means that the machine offers no offscreen GL, which counts as a skip and not a
    // failure. The check comes before shared state is changed, so leaving here needs no restoring.
    if (harness.renderer() == nullptr) {
        GTEST_SKIP() << "no offscreen GL here";
    }
    const std::vector<std::string> saved = engine::FileUtils::shared().getSearchPaths();
    engine::FileUtils::shared().setSearchPaths(
        {kFixtures, TESSERA_BUILD_RESOURCE_DIR "/", TESSERA_SOURCE_DIR "/resources/"});
    engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
    {
        // The picture and the log capture live in this inner block, so both are gone before the
        // atlas is removed and the search paths are restored.
        fixtures::FramePicture box("fixture_box", 16, 16);
        engine::testing::LogCapture log;
        engine::Scene* scene = harness.runScene(engine::Scene::create());
        Node* all = tessera::makeNodeWithXml(scene, "all_elements.xml", nullptr);
        ASSERT_NE(all, nullptr);
        EXPECT_EQ(all->getChildrenCount(), 34u);
        // Building alone draws nothing, so ten frames are run before the log is read; errors
        // raised while drawing would otherwise go unseen.
        harness.step(engine::testing::Harness::kFrame, 10);
        for (const std::string& line : log.lines()) {
            // Only the game widgets of other subsystems may speak up.
            EXPECT_NE(line.find("CustomNodeMaker: no"), std::string::npos) << line;
        }
        // Swapping in an empty scene takes the elements off the screen while the picture they use
        // is still registered.
        harness.runScene(engine::Scene::create());
    }
    engine::SpriteFrameCache::shared().removeSpriteFramesFromFile("res/main.plist");
    engine::FileUtils::shared().setSearchPaths(saved);
}

} // namespace
