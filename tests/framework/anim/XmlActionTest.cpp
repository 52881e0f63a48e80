/*
 * Builds actions from XML snippets and files, runs them on a node and checks the state it ends in.
 * A snippet is parsed to JSON first; from there makeAction builds a single action, while
 * runActionWithJson sets the state attributes of the document at once, finds the targets and
 * starts their actions. The calls ending in WithXml read the document from a file and can adapt it
 * before it runs. The fixture gives a test one node in a running scene, and time passes only when
 * the harness is advanced. Loops that run several cases on that node reset what they check first.
 */
#include "framework/anim/XmlAction.h"

#include "engine/action/ActionEase.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/Printers.h"

#include "framework/layout/XmlToJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::Vec2;
using tessera::ActionCallbacks;

nlohmann::json doc(const std::string& xml) {
    return tessera::xmlDataToJson(xml, nullptr);
}

class XmlActionTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = harness.runScene(engine::Scene::create());
        node = Node::create();
        scene->addChild(node);
    }
    void TearDown() override { engine::FileUtils::shared().setSearchPaths(m_paths); }

    /// Writes anim/<name>.xml into a search path of its own.
    void writeDocument(const std::string& name, const std::string& xml) {
        // The document goes under the harness's writable path. Only the search path is global, and
        // TearDown removes it by restoring the saved list.
        const std::string root = harness.getWritablePath().string() + "/res/";
        std::filesystem::create_directories(root + "anim");
        // A failed assertion leaves this helper only; the calling test carries on.
        ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile(xml, root + "anim/" + name + ".xml"));
        engine::FileUtils::shared().addSearchPath(root, true);
    }

    /// Runs one action element on the node and lets `seconds` pass.
    void runElement(const std::string& xml, float seconds, const ActionCallbacks& callbacks = {}) {
        // The element needs a root around it, because a run starts the children of an Action or
        // ActionSet. Actions already on the node keep running, so a caller that loops stops them
        // first.
        tessera::runActionWithJson(node, doc("<Action>" + xml + "</Action>"), callbacks);
        harness.advance(seconds);
    }

    // Saved while the fixture is constructed, before a test can add a path of its own.
    std::vector<std::string> m_paths = engine::FileUtils::shared().getSearchPaths();
    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(XmlActionTest, EachActionTypeReachesItsEndState) {
    struct Case {
        const char* name;
        const char* xml;
        std::function<void(Node*)> check;
    };
    // The expected values build on the state set in the loop below: from (100,100) a MoveBy of
    // 5,-5 ends at (105,95), and from 10 degrees a RotateBy of 30 ends at 40. An opacity of 300
    // keeps its low 8 bits: 300 - 256 = 44.
    const Case cases[] = {
        {"FadeIn", R"(<FadeIn duration="0.5"/>)", [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeOut", R"(<FadeOut duration="0.5"/>)", [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"FadeTo keeps the low 8 bits", R"(<FadeTo duration="0.5" opacity="300"/>)",
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 44); }},
        {"Scale value wins over x and y", R"(<Scale duration="0.5" value="2" x="3" y="4"/>)",
         [](Node* n) {
             EXPECT_FLOAT_EQ(n->getScaleX(), 2);
             EXPECT_FLOAT_EQ(n->getScaleY(), 2);
         }},
        {"Scale x alone scales y to 1", R"(<Scale duration="0.5" x="3"/>)",
         [](Node* n) {
             EXPECT_FLOAT_EQ(n->getScaleX(), 3);
             EXPECT_FLOAT_EQ(n->getScaleY(), 1);
         }},
        {"MoveTo", R"(<MoveTo duration="0.5" pos="10,20"/>)",
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(10, 20)); }},
        {"MoveBy", R"(<MoveBy duration="0.5" offset="5,-5"/>)",
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(105, 95)); }},
        {"Place", R"(<Place pos="7,8"/>)", [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(7, 8)); }},
        {"RotateBy", R"(<RotateBy duration="0.5" angle="30"/>)",
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 40); }},
        {"RotateTo", R"(<RotateTo duration="0.5" angle="90"/>)",
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 90); }},
        {"Hide", R"(<Hide/>)", [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"TintTo ignores alpha", R"(<TintTo duration="0.5" color="#00102030"/>)",
         [](Node* n) { EXPECT_EQ(n->getColor(), engine::Color3B(0x10, 0x20, 0x30)); }},
        {"ResizeTo", R"(<ResizeTo duration="0.5" size="40,30"/>)",
         [](Node* n) { EXPECT_EQ(n->getContentSize(), engine::Size(40, 30)); }},
        {"BezierTo ends at its end point", R"(<BezierTo duration="0.5" c1="0,200" c2="200,200" end="300,100"/>)",
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(300, 100)); }},
        {"Spawn runs together",
         R"(<Spawn><MoveTo duration="0.5" pos="1,2"/><FadeTo duration="0.5" opacity="9"/></Spawn>)",
         [](Node* n) {
             EXPECT_EQ(n->getPosition(), Vec2(1, 2));
             EXPECT_EQ(n->getOpacity(), 9);
         }},
        {"Delay then Show", R"(<Sequence><Hide/><Delay duration="0.4"/><Show/></Sequence>)",
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A leftover action would mix with the next case. Colour and content size are not reset,
        // since one case alone reads each of them.
        node->stopAllActions();
        node->setPosition(100, 100);
        node->setRotation(10);
        node->setOpacity(128);
        node->setScale(1);
        node->setVisible(true);
        // Each case lasts 0.5 s at most, so 0.6 s is past its end.
        runElement(c.xml, 0.6f);
        c.check(node);
    }
}

TEST_F(XmlActionTest, ElementsThatMakeNoAction) {
    // Null also passes upwards: a sequence whose steps all fail, or a group with no steps, makes
    // no action either.
    const char* cases[] = {
        R"(<Scale duration="1"/>)",            // neither value, x nor y
        R"(<Wobble duration="1"/>)",           // not a type
        R"(<moveTo duration="1" pos="1,1"/>)", // types are case-sensitive
        R"(<MoveTo duration="1"/>)",           // no position
        R"(<CallFunc func="absent"/>)",
        R"(<Sequence><Wobble/><Scale/></Sequence>)",
        R"(<Spawn/>)",
    };
    for (const char* xml : cases) {
        SCOPED_TRACE(xml);
        EXPECT_EQ(tessera::makeAction(doc(xml), {}), nullptr);
    }
    // The name is known here but holds no function. Calling an empty std::function throws, so this
    // has to be caught while the action is built.
    const ActionCallbacks empty{{"empty", std::function<void()>()}};
    EXPECT_EQ(tessera::makeAction(doc(R"(<CallFunc func="empty"/>)"), empty), nullptr)
        << "an empty function must not be called";
}

TEST_F(XmlActionTest, RemoveSelfTakesTheNodeOffItsParent) {
    // Leaving the parent drops the parent's reference. Without this one the node could be
    // destroyed before the check reads it.
    engine::RefPtr<Node> keep(node);
    runElement("<RemoveSelf/>", 0.1f);
    EXPECT_EQ(node->getParent(), nullptr);
}

TEST_F(XmlActionTest, EveryEaseNameSelectsItsCurve) {
    using Curve = engine::ActionEase::Curve;
    const std::pair<const char*, Curve> names[] = {
        {"easeIn", Curve::RateIn},
        {"easeOut", Curve::RateOut},
        {"easeInOut", Curve::RateInOut},
        {"easeInSine", Curve::SineIn},
        {"easeOutSine", Curve::SineOut},
        {"easeInOutSine", Curve::SineInOut},
        {"easeInQuad", Curve::QuadIn},
        {"easeOutQuad", Curve::QuadOut},
        {"easeInOutQuad", Curve::QuadInOut},
        {"easeInCubic", Curve::CubicIn},
        {"easeOutCubic", Curve::CubicOut},
        {"easeInOutCubic", Curve::CubicInOut},
        {"easeInQuart", Curve::QuartIn},
        {"easeOutQuart", Curve::QuartOut},
        {"easeInOutQuart", Curve::QuartInOut},
        {"easeInQuint", Curve::QuintIn},
        {"easeOutQuint", Curve::QuintOut},
        {"easeInOutQuint", Curve::QuintInOut},
        {"easeInExpo", Curve::ExpoIn},
        {"easeOutExpo", Curve::ExpoOut},
        {"easeInOutExpo", Curve::ExpoInOut},
        {"easeInCirc", Curve::CircIn},
        {"easeOutCirc", Curve::CircOut},
        {"easeInOutCirc", Curve::CircInOut},
        {"easeInBack", Curve::BackIn},
        {"easeOutBack", Curve::BackOut},
        {"easeInOutBack", Curve::BackInOut},
        {"easeInElastic", Curve::ElasticIn},
        {"easeOutElastic", Curve::ElasticOut},
        {"easeInOutElastic", Curve::ElasticInOut},
        {"easeInBounce", Curve::BounceIn},
        {"easeOutBounce", Curve::BounceOut},
        {"easeInOutBounce", Curve::BounceInOut},
    };
    // Three plain curves plus in, out and in-out for ten families: 3 + 10 * 3 = 33. A row lost
    // from the table fails here.
    EXPECT_EQ(std::size(names), 33u);
    for (const auto& [name, curve] : names) {
        SCOPED_TRACE(name);
        const std::string xml = std::string(R"(<MoveBy duration="1" offset="1,0" ease=")") + name + R"("/>)";
        // The cast works only if the ease is the outermost action, which holds here because the
        // element has no repeat.
        auto* eased = dynamic_cast<engine::ActionEase*>(tessera::makeAction(doc(xml), {}));
        ASSERT_NE(eased, nullptr);
        EXPECT_EQ(eased->getCurve(), curve);
    }
    EXPECT_EQ(dynamic_cast<engine::ActionEase*>(
                  tessera::makeAction(doc(R"(<MoveBy duration="1" offset="1,0" ease="easeSideways"/>)"), {})),
              nullptr)
        << "an unknown name leaves the action without easing";
}

TEST_F(XmlActionTest, RateIsTheCurveParameterAndDefaultsTo0Point3) {
    struct Case {
        const char* rate;
        float expected;
    };
    // Half-way through a 1 s move, easeIn gives 0.5 to the power of the rate. Rate 3 gives 0.125,
    // so x is 12.5; without a rate, 0.5 to the power 0.3 is about 0.81, so x is about 81.
    const Case cases[] = {{R"( rate="3")", 100 * 0.125f}, {"", 100 * std::pow(0.5f, 0.3f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // The first move is only half done when its case ends and would push the node further
        // during the second.
        node->stopAllActions();
        node->setPosition(0, 0);
        runElement(std::string(R"(<MoveBy duration="1" offset="100,0" ease="easeIn")") + c.rate + "/>", 0.5f);
        EXPECT_NEAR(node->getPositionX(), c.expected, 0.01f);
    }
}

TEST_F(XmlActionTest, RepeatCounts) {
    struct Case {
        const char* repeat;
        const char* kind;
    };
    // Only -1 means forever. Counts of 1, 0 and other negative values leave the action unwrapped.
    const Case cases[] = {{"1", "plain"}, {"0", "plain"}, {"-2", "plain"}, {"-1", "forever"}, {"3", "three"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeat);
        const std::string xml =
            std::string(R"(<MoveBy duration="0.5" offset="10,0" ease="easeInSine" repeat=")") + c.repeat + R"("/>)";
        engine::Action* action = tessera::makeAction(doc(xml), {});
        ASSERT_NE(action, nullptr);
        // Copied to a string so that the comparisons below look at the text and not at pointers.
        const std::string kind = c.kind;
        if (kind == "plain") {
            EXPECT_NE(dynamic_cast<engine::ActionEase*>(action), nullptr);
        } else if (kind == "forever") {
            auto* forever = dynamic_cast<engine::RepeatForever*>(action);
            ASSERT_NE(forever, nullptr);
            EXPECT_NE(dynamic_cast<engine::ActionEase*>(forever->getInnerAction()), nullptr) << "eased, then repeated";
        } else {
            auto* repeat = dynamic_cast<engine::Repeat*>(action);
            ASSERT_NE(repeat, nullptr);
            // Three rounds of 0.5 s.
            EXPECT_FLOAT_EQ(repeat->getDuration(), 1.5f);
            EXPECT_NE(dynamic_cast<engine::ActionEase*>(repeat->getInnerAction()), nullptr) << "eased, then repeated";
        }
    }
}

TEST_F(XmlActionTest, NamedCallbacksFireInOrderAndUnknownOnesAreLeftOut) {
    std::vector<std::string> calls;
    const ActionCallbacks callbacks{{"first", [&] { calls.push_back("first"); }},
                                    {"second", [&] { calls.push_back("second"); }}};
    tessera::runActionWithJson(node, doc(R"(<Action><Sequence>
        <CallFunc func="first"/><CallFunc func="missing"/><Delay duration="0.5"/><CallFunc func="second"/>
    </Sequence></Action>)"),
                               callbacks);
    // Half of the delay: the first callback has fired and the second is still waiting. The unknown
    // one between them is dropped without ending the sequence.
    harness.advance(0.25f);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    // Now at 0.75 s, past the 0.5 s delay.
    harness.advance(0.5f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(XmlActionTest, ActionSetTargetsChildrenByIdAndSkipsMissingOnes) {
    Node* holder = Node::create();
    node->addChild(holder);
    Node* star = Node::create();
    star->setName("star");
    // The star is a grandchild of the node, so finding it by id needs a search deeper than the
    // direct children.
    holder->addChild(star);

    // A Target without a nodeId acts on the node itself; one whose id is not found is skipped and
    // the rest go on.
    tessera::runActionWithJson(node, doc(R"(<ActionSet pos="50,60">
        <Target nodeId="ghost"><MoveTo duration="0.1" pos="1,1"/></Target>
        <Target nodeId="star" pos="5,5" move="1,2" opacity="257"><MoveBy duration="0.2" offset="10,0"/></Target>
        <Target rotate="15"><FadeOut duration="0.2"/></Target>
    </ActionSet>)"),
                               {});
    // State attributes are applied during the call, so they can be checked before any time passes.
    // The star gets (5,5) + (1,2) = (6,7), and an opacity of 257 - 256 = 1.
    EXPECT_EQ(node->getPosition(), Vec2(50, 60));
    EXPECT_EQ(star->getPosition(), Vec2(6, 7)) << "move adds to pos";
    EXPECT_EQ(star->getOpacity(), 1) << "opacity keeps its low 8 bits";
    EXPECT_FLOAT_EQ(node->getRotation(), 15);
    harness.advance(0.3f);
    // The MoveBy starts from the position that the attributes set: 6 + 10 = 16.
    EXPECT_EQ(star->getPosition(), Vec2(16, 7));
    EXPECT_EQ(node->getOpacity(), 0) << "the child after the missing id still ran";
}

TEST_F(XmlActionTest, StopAllStopsWhatRanBeforeTheDocumentOnly) {
    // Started first and given no time to move, so x stays 0 only if the document stops it. The
    // document's own rotation must be started after that stop.
    node->runAction(engine::MoveBy::create(1, Vec2(100, 0)));
    tessera::runActionWithJson(node, doc(R"(<Action stopAll="true"><RotateBy duration="0.5" angle="90"/></Action>)"),
                               {});
    harness.advance(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
}

TEST_F(XmlActionTest, StateAttributes) {
    Node* child = Node::create();
    node->addChild(child);
    child->setOpacity(200);
    // The single scale sets both axes, then scaleY replaces it for y, giving 2 and 3.
    tessera::initNodeState(node, doc(R"(<A size="30,40" scale="2" scaleY="3" anchor="0.5,0.5" opacity="128"
                                           cascadeOpacity="true" visible="false"/>)"));
    EXPECT_EQ(node->getContentSize(), engine::Size(30, 40));
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3);
    EXPECT_EQ(node->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(node->isVisible());
    EXPECT_TRUE(child->isCascadeOpacityEnabled()) << "cascading reaches the descendants";
    // The child's own opacity of 200 is kept and combined with the parent's 128: 200 * 128 / 255
    // is 100 in whole numbers.
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
}

TEST_F(XmlActionTest, AnElementWithoutChildrenEndsTheRun) {
    // The second Target has attributes but no action. The run stops there, so the fade in the
    // third is not started, while the move in the first goes on.
    tessera::runActionWithJson(node, doc(R"(<ActionSet>
        <Target><MoveTo duration="0.1" pos="3,3"/></Target>
        <Target scale="2"/>
        <Target><FadeOut duration="0.1"/></Target>
    </ActionSet>)"),
                               {});
    harness.advance(0.2f);
    EXPECT_EQ(node->getPosition(), Vec2(3, 3)) << "what started keeps running";
    EXPECT_EQ(node->getOpacity(), 255) << "children after the empty one do not run";
}

TEST_F(XmlActionTest, AClippingNodeTakesTheStateAndItsStencilTheAction) {
    Node* stencil = Node::create();
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setName("clip");
    node->addChild(clip);
    // The two positions differ on purpose: pos must land on the clipping node at once, and the
    // move must shift only the stencil, from (0,0) to (40,0).
    tessera::runActionWithJson(node, doc(R"(<ActionSet>
        <Target nodeId="clip" pos="9,9"><MoveTo duration="0.1" pos="40,0"/></Target>
    </ActionSet>)"),
                               {});
    harness.advance(0.2f);
    EXPECT_EQ(clip->getPosition(), Vec2(9, 9));
    EXPECT_EQ(stencil->getPosition(), Vec2(40, 0));
}

TEST_F(XmlActionTest, NullNodesAndDocumentsDoNothing) {
    // In turn: no node, a null document, a root that is neither Action nor ActionSet, and a file
    // that does not exist. The unknown root must not apply its pos either, so the node stays at
    // the origin.
    tessera::runActionWithJson(nullptr, doc(R"(<Action><Hide/></Action>)"), {});
    tessera::runActionWithJson(node, nullptr, {});
    tessera::runActionWithJson(node, doc(R"(<Unknown pos="1,1"><Hide/></Unknown>)"), {});
    tessera::runActionWithXml(node, "anim/does_not_exist", ActionCallbacks{});
    harness.step();
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2());
    EXPECT_EQ(tessera::createActionWithXml("anim/does_not_exist", {}), nullptr);
}

TEST_F(XmlActionTest, DocumentsTakeParametersAndCallbacks) {
    // The ${...} placeholders are filled from the JSON object passed to the run, both in the
    // root's attributes and in those of nested steps.
    writeDocument("probe", R"(<Action pos="${start}"><Sequence>
        <MoveBy duration="${time}" offset="${step}"/><CallFunc func="done"/></Sequence></Action>)");
    int done = 0;
    tessera::runActionWithXml(node, "anim/probe", nlohmann::json{{"start", "10,10"}, {"time", "0.5"}, {"step", "5,0"}},
                              {{"done", [&] { ++done; }}});
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
    // Past the 0.5 s move, so the callback behind it has fired once.
    harness.advance(0.6f);
    EXPECT_EQ(node->getPosition(), Vec2(15, 10));
    EXPECT_EQ(done, 1);

    // The root is itself an action here, with no Action element around it, which is the form
    // createActionWithXml takes.
    writeDocument("root_action", R"(<Sequence><FadeOut duration="0.2"/><CallFunc func="done"/></Sequence>)");
    engine::Action* built = tessera::createActionWithXml("anim/root_action", {{"done", [&] { ++done; }}});
    ASSERT_NE(built, nullptr);
    // The built action is on no node, so stepping the harness must not fire its callback.
    harness.step();
    EXPECT_EQ(done, 1) << "built, not run";
}

// Does not use the fixture, because the harness has to be built anew for each frame size.
TEST(XmlActionScreenTest, MoveByTakesOffsetXOnTallScreens) {
    struct Case {
        float frameHeight;
        float expectedX;
    };
    // Both screens are 750 wide. At a height of 1334 the plain offset of 10 applies; at 1600
    // offsetX replaces it with 30.
    const Case cases[] = {{1334, 10}, {1600, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameHeight);
        engine::testing::Harness harness({750, c.frameHeight});
        ASSERT_FLOAT_EQ(tessera::getScreenHeight(), c.frameHeight);
        engine::Scene* scene = harness.runScene(engine::Scene::create());
        Node* node = Node::create();
        scene->addChild(node);
        tessera::runActionWithJson(
            node, doc(R"(<Action><MoveBy duration="0.1" offset="10,0" offsetX="30,0"/></Action>)"), {});
        harness.advance(0.2f);
        EXPECT_FLOAT_EQ(node->getPositionX(), c.expectedX);
    }
}

TEST_F(XmlActionTest, TranslateAdaptsTheSecondToLastMove) {
    // The middle move is empty in the file: it is the one that gets stretched, while the moves
    // before and after it keep their length.
    writeDocument("slide", R"(<Action pos="0,0"><Sequence>
        <MoveBy duration="0.1" offset="30,0"/><MoveBy duration="0.1" offset="0,0"/><MoveBy duration="0.1" offset="-20,0"/>
    </Sequence></Action>)");
    // From x = 100 the first move reaches 130, so the middle one becomes 400 - 130 = 270. The last
    // then goes back 20, past the target, to 380.
    tessera::runTranslateXActionWithXml(node, "anim/slide", Vec2(100, 50), Vec2(400, 0), {});
    EXPECT_EQ(node->getPosition(), Vec2(100, 50)) << "the root starts at from";
    // The first two moves end at 0.2 s, so this check falls on the border to the third, hence the
    // wider tolerance.
    harness.advance(0.2f);
    EXPECT_NEAR(node->getPositionX(), 400, 0.5f) << "the moves up to the adapted one end at to.x";
    harness.advance(0.15f);
    EXPECT_NEAR(node->getPositionX(), 380, 0.01f);

    // The slide lasts 0.3 s and has been given 0.35 s; stopping here makes sure that nothing of it
    // mixes with the second run.
    node->stopAllActions();
    // The file's offsets are all zero in y, so the middle move has to cover the whole way from 10
    // to 110.
    tessera::runTranslateYActionWithXml(node, "anim/slide", Vec2(0, 10), Vec2(0, 110), {});
    harness.advance(0.4f);
    EXPECT_NEAR(node->getPositionY(), 110, 0.01f) << "offsets of 30 and -20 in x, so y moves 100 in the adapted step";
}

TEST_F(XmlActionTest, ScaleAdaptsTheRootAndTheScaleSteps) {
    writeDocument("pop", R"(<Action scale="2"><Sequence>
        <Scale duration="0.1" x="3"/><Scale duration="0.1" value="5"/>
    </Sequence></Action>)");
    // The factor 0.5 applies to the root's scale, 2 * 0.5 = 1, and to a step's x and y: 3 * 0.5 =
    // 1.5, and 1 * 0.5 = 0.5 for the absent y. A step given by value keeps its 5.
    tessera::runScaleActionWithXml(node, "anim/pop", 0.5f, {});
    // Read before any time passes, so this is the root's attribute and not a step.
    EXPECT_FLOAT_EQ(node->getScale(), 1);
    harness.advance(0.1f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f) << "an absent y counts as 1";
    harness.advance(0.15f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 5) << "value wins and is not scaled";
}

TEST_F(XmlActionTest, PackagedDocumentsBuildActions) {
    engine::FileUtils::shared().addSearchPath(std::string(TESSERA_SOURCE_DIR) + "/resources/", true);
    const std::string folder = std::string(TESSERA_SOURCE_DIR) + "/resources/anim";
    size_t documents = 0;
    // Reads the folder itself, so a document added later is checked without a change here.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".xml") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        ++documents;
        const nlohmann::json document = tessera::xmlToJson("anim/" + entry.path().filename().string(), nullptr);
        ASSERT_TRUE(document.is_object());
        // A new target for each document keeps the actions of one from counting for the next.
        Node* target = Node::create();
        scene->addChild(target);
        // The nodes a document's steps name are the target's children, as in the scenes that run them.
        std::vector<Node*> named;
        // Only the direct children of the root are searched for ids. If two steps name the same
        // id, two children get that name, and the sums below count both.
        if (const auto steps = document.find("children"); steps != document.end() && steps->is_array()) {
            for (const nlohmann::json& step : *steps) {
                if (step.is_object() && step.contains("nodeId") && step["nodeId"].is_string()) {
                    Node* child = Node::create();
                    child->setName(step["nodeId"].get<std::string>());
                    target->addChild(child);
                    named.push_back(child);
                }
            }
        }
        // Actions may start on the target or on a named child, so both are added up, before and
        // after the run.
        size_t before = target->getNumberOfRunningActions();
        for (const Node* child : named) {
            before += child->getNumberOfRunningActions();
        }
        // The parser keeps the element's name under "type". It decides whether the document is run
        // as a whole or built as a single action.
        const std::string root = document.value("type", "");
        if (root == "Action" || root == "ActionSet") {
            tessera::runActionWithJson(target, document, {});
        } else {
            // A document whose root is one action, for createActionWithXml.
            engine::Action* action = tessera::makeAction(document, {});
            ASSERT_NE(action, nullptr);
            target->runAction(action);
        }
        size_t after = target->getNumberOfRunningActions();
        for (const Node* child : named) {
            after += child->getNumberOfRunningActions();
        }
        // At least one action must have started. A document whose steps were all turned down would
        // leave the sum unchanged.
        EXPECT_GT(after, before);
    }
    // Without this, an empty folder would pass, as the loop would check nothing.
    EXPECT_GT(documents, 0u);
}

} // namespace

// Found by fuzzing: an instant step repeated two billion times ran every loop within one frame.
TEST_F(XmlActionTest, HugeRepeatOfAnInstantStepEndsWithinAFrame) {
    // No duration at all, a duration far shorter than a frame, and a group made only of instant
    // steps. The first two use the largest 32-bit signed count.
    const char* kCases[] = {
        R"(<RotateBy angle="1" repeat="2147483647"/>)",
        R"(<RotateBy duration="0.000001" angle="1" repeat="2147483647"/>)",
        R"(<Sequence repeat="999999999"><Place pos="1,1"/><RotateBy angle="1"/></Sequence>)",
    };
    for (const char* xml : kCases) {
        SCOPED_TRACE(xml);
        // Each loop turns the node by 1 degree, so starting from 0 the rotation tells how many
        // loops ran.
        node->setRotation(0);
        runElement(xml, 0.1f);
        // The action must be over, not just slowed down and still running.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        // At most 1000 loops may have run, far fewer than the count asks for.
        EXPECT_LE(std::fabs(node->getRotation()), 1000.0f);
    }
}
