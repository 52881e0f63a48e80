/*
 * Plays transition documents through TransitionCustom and checks where both scenes stand, when the
 * incoming one takes over, and that input is off in between. A test writes its XML into a "trans"
 * folder below the harness's writable path, start() loads it and hands it to the director, and the
 * harness then moves the clock. While a change plays, the running scene is the transition itself;
 * the incoming scene becomes the running one on the frame after the finish. The same steps cover
 * documents that never finish, the two sliding transitions and the packaged documents.
 */
#include "framework/scene/TransitionCustom.h"

#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Printers.h"

#include "framework/scene/DialogBase.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/scene/TransitionPopOut.h"
#include "framework/scene/TransitionPushIn.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using engine::Scene;
using engine::Vec2;

/// In slides from (-100, 0) to the origin in 0.2 s and then finishes; out moves by (0, 50) over 0.5 s.
constexpr const char* kSlide = R"(<Transition>
    <SceneIn pos="-100,0"><Target><Sequence>
        <MoveTo duration="0.2" pos="0,0"/><CallFunc func="finish"/>
    </Sequence></Target></SceneIn>
    <SceneOut><Target><MoveBy duration="0.5" offset="0,50"/></Target></SceneOut>
</Transition>)";

class TransitionCustomTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = harness.getWritablePath().string() + "/res/";
        std::filesystem::create_directories(m_root + "trans");
        // The test folder is listed ahead of the resources, so both the documents written here and
        // the packaged ones are found under "trans/".
        engine::FileUtils::shared().setSearchPaths({m_root, TESSERA_SOURCE_DIR "/resources/"});
        outgoing = harness.runScene(Scene::create());
        incoming = Scene::create();
    }
    void TearDown() override { engine::FileUtils::shared().setSearchPaths(m_paths); }

    // Takes the short name without folder or extension. Two tests write the same name again for
    // each case, so they rely on the document being read anew for each transition.
    void writeDocument(const std::string& name, const std::string& xml) {
        ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile(xml, m_root + "trans/" + name + ".xml"));
    }
    /// Hands the transition to the director and steps the frame in which it starts.
    tessera::TransitionCustom* start(const std::string& name) {
        tessera::TransitionCustom* transition = tessera::TransitionCustom::create(incoming.get(), resolve(name));
        EXPECT_NE(transition, nullptr);
        engine::Director::shared()->replaceScene(transition);
        // No time passes in this frame, so the starting positions set by the document can still be
        // checked.
        harness.step(0);
        return transition;
    }
    /// Test documents by their short name; packaged ones ("trans/...") as they are.
    [[nodiscard]] static std::string resolve(const std::string& name) {
        // rfind with position 0 tests for a prefix: "slide" becomes "trans/slide", while
        // "trans/fade_in" is left alone.
        return name.rfind("trans/", 0) == 0 ? name : "trans/" + name;
    }
    [[nodiscard]] static Scene* running() { return engine::Director::shared()->getRunningScene(); }
    [[nodiscard]] static bool inputEnabled() { return engine::Director::shared()->getEventDispatcher()->isEnabled(); }

    std::vector<std::string> m_paths = engine::FileUtils::shared().getSearchPaths();
    std::string m_root;
    engine::testing::Harness harness;
    // Not owned. A test that looks at this scene after the change has to hold its own reference.
    Scene* outgoing = nullptr;
    // Held here because the incoming scene has no other lasting owner until a transition takes it.
    engine::RefPtr<Scene> incoming;
};

TEST_F(TransitionCustomTest, DocumentAnimatesBothScenesAndFinishHandsOverOnTheNextFrame) {
    writeDocument("slide", kSlide);
    // The director lets go of the outgoing scene at the end of the change, and its visibility and
    // running state are read after that.
    const engine::RefPtr<Scene> keepOutgoing(outgoing);
    engine::RefPtr<tessera::TransitionCustom> transition(start("slide"));
    EXPECT_EQ(running(), transition.get());
    EXPECT_EQ(incoming->getPosition(), Vec2(-100, 0)) << "the document's state wins over the default place";
    EXPECT_FALSE(inputEnabled());

    // Half of the 0.2 s move brings the incoming scene from -100 to -50. The outgoing one has done
    // 0.1 of its 0.5 s and so 10 of its 50 units.
    harness.advance(0.1f);
    EXPECT_NEAR(incoming->getPositionX(), -50, 1);
    EXPECT_NEAR(outgoing->getPositionY(), 10, 1);
    // At 0.2 s the "finish" call is reached. The outgoing move has 0.3 s left, but the finish ends
    // the change at once, hides the outgoing scene and puts the incoming one at the origin.
    harness.advance(0.1f);
    EXPECT_TRUE(transition->isFinished()) << "finish came before the outgoing actions ended";
    EXPECT_FALSE(outgoing->isVisible());
    EXPECT_EQ(incoming->getPosition(), Vec2(0, 0));
    // A finished transition is still the running scene; it takes one more frame for the director
    // to switch and for input to come back.
    harness.step();
    EXPECT_EQ(running(), incoming.get());
    EXPECT_FALSE(outgoing->isRunning()) << "its unfinished move was not waited for";
    EXPECT_TRUE(inputEnabled());
}

TEST_F(TransitionCustomTest, DrawingOrderComesFromTheRootAttribute) {
    struct Case {
        const char* name;
        const char* attribute;
        // An absent attribute counts as true. Once it is present, "true" and "True" turn it on,
        // while "false" and an unknown word such as "yes" turn it off.
        bool onTop;
    };
    const Case cases[] = {
        {"absent", "", true}, {"true", R"( isInSceneOnTop="true")", true}, {"True", R"( isInSceneOnTop="True")", true},
        {"false", R"( isInSceneOnTop="false")", false}, {"not a flag", R"( isInSceneOnTop="yes")", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeDocument("order", std::string("<Transition") + c.attribute +
                                   R"(><SceneIn><Target><CallFunc func="finish"/></Target></SceneIn></Transition>)");
        // The transition is only created and not run, since the flag is already known from loading
        // the document.
        tessera::TransitionCustom* transition = tessera::TransitionCustom::create(incoming.get(), "trans/order");
        ASSERT_NE(transition, nullptr);
        EXPECT_EQ(transition->isInSceneOnTop(), c.onTop);
    }
}

TEST_F(TransitionCustomTest, TheLastSceneInCounts) {
    writeDocument("twice", R"(<Transition>
        <SceneIn pos="1,1"><Target><CallFunc func="finish"/></Target></SceneIn>
        <SceneIn pos="2,2"><Target><CallFunc func="finish"/></Target></SceneIn>
    </Transition>)");
    start("twice");
    // Both elements are read in order and the later one replaces the earlier, so the scene starts
    // at (2, 2) and not at (1, 1).
    EXPECT_EQ(incoming->getPosition(), Vec2(2, 2));
}

TEST_F(TransitionCustomTest, DocumentsThatCannotFinishChangeScenesOnTheNextFrame) {
    struct Case {
        const char* name;
        // Null means that no file is written, which gives the case of a missing document.
        const char* xml;
    };
    const Case cases[] = {
        {"missing", nullptr},
        {"no SceneIn", R"(<Transition><SceneOut><Target><MoveBy duration="1" offset="1,0"/></Target></SceneOut></Transition>)"},
        {"SceneIn without finish", R"(<Transition><SceneIn><Target><MoveBy duration="5" offset="1,0"/></Target></SceneIn></Transition>)"},
        {"wrong root", R"(<Action><SceneIn><Target><CallFunc func="finish"/></Target></SceneIn></Action>)"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own name, so the log check below also proves that the message tells
        // which document was at fault.
        const std::string name = "broken" + std::to_string(index++);
        if (c.xml != nullptr) {
            writeDocument(name, c.xml);
        }
        engine::testing::LogCapture log;
        // The previous case's incoming scene is running by now and serves as the outgoing one, so
        // each case needs a new scene to change to.
        incoming = Scene::create();
        start(name);
        EXPECT_FALSE(inputEnabled());
        // Two frames are enough even for the document with a 5 s move: without a "finish" its
        // actions are not waited for.
        harness.step(engine::testing::Harness::kFrame, 2);
        EXPECT_EQ(running(), incoming.get());
        EXPECT_TRUE(inputEnabled());
        EXPECT_TRUE(log.contains(name));
    }
}

// A "finish" that is written but never reached: the change still ends, when nothing moves any more or at the
// latest half a second after the documents' longest action, and says so once.
TEST_F(TransitionCustomTest, AFinishNeverReachedStillEndsTheChange) {
    struct Case {
        const char* name;
        const char* xml;
        bool outgoingSpins; // an action of the outgoing scene's own that never ends
        // The change must still be going on at this time; 0 skips that check, as for the document
        // that has nothing to play. Together with endedBy it encloses the expected end. In the
        // first case the unknown target's sequence never runs, so all is still when the 0.5 s move
        // ends, between 0.45 and 0.55 s.
        float stillRunningAt;
        float endedBy;
    };
    const Case cases[] = {
        {"under a target that does not exist",
         R"(<Transition><SceneIn><Target nodeId="nope"><Sequence><Delay duration="0.3"/><CallFunc func="finish"/>
            </Sequence></Target></SceneIn>
            <SceneOut><Target><MoveBy duration="0.5" offset="0,50"/></Target></SceneOut></Transition>)",
         false, 0.45f, 0.55f},
        {"after an empty first target",
         R"(<Transition><SceneIn><Target/><Target><CallFunc func="finish"/></Target></SceneIn></Transition>)", false, 0,
         0.05f},
        {"while the outgoing scene keeps moving",
         R"(<Transition><SceneIn><Target nodeId="nope"><Sequence><Delay duration="0.3"/><CallFunc func="finish"/>
            </Sequence></Target></SceneIn></Transition>)",
         true, 0.75f, 0.85f},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "unreached" + std::to_string(index++);
        writeDocument(name, c.xml);
        outgoing = harness.runScene(Scene::create());
        if (c.outgoingSpins) {
            // With this spin the scenes never come to rest, so only the time limit can end the
            // change: the document's longest action, 0.3 s, plus 0.5 s makes 0.8 s, between the
            // checks at 0.75 and 0.85 s.
            outgoing->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 90)));
        }
        incoming = Scene::create();
        engine::testing::LogCapture log;
        start(name);
        if (c.stillRunningAt > 0) {
            harness.advance(c.stillRunningAt);
            EXPECT_NE(running(), incoming.get());
            EXPECT_FALSE(inputEnabled());
        }
        harness.advance(c.endedBy - c.stillRunningAt);
        // One more frame for the director to put the incoming scene in charge after the change has
        // ended.
        harness.step();
        EXPECT_EQ(running(), incoming.get());
        EXPECT_TRUE(inputEnabled());
        // Exactly one message: the check for a missed finish must not report again on later
        // frames.
        EXPECT_EQ(log.count("never reached"), 1u);
    }
}

/// A dialog with nothing in it, for carrying across a scene change.
class Carried : public tessera::DialogBase {
public:
    Carried() = default;
};

TEST_F(TransitionCustomTest, KeptDialogsTravelWithTheSceneDrawnOnTop) {
    struct Case {
        const char* name;
        const char* onTop;
        bool movesAtStart;
    };
    const Case cases[] = {{"incoming on top", "true", true}, {"outgoing on top", "false", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outgoing = harness.runScene(Scene::create());
        incoming = Scene::create();
        engine::RefPtr<Carried> kept(tessera::show<Carried>());
        // Shown in the same way but not marked as kept, so the pair shows that the mark alone
        // decides which dialog travels.
        engine::RefPtr<Carried> left(tessera::show<Carried>());
        kept->setKeepDuringTransition();
        writeDocument("carry", std::string(R"(<Transition isInSceneOnTop=")") + c.onTop +
                                   R"("><SceneIn><Target><Sequence><Delay duration="0.2"/><CallFunc func="finish"/>
                                   </Sequence></Target></SceneIn></Transition>)");
        start("carry");
        // The kept dialog has to stay visible throughout, so it goes with the upper scene: at the
        // start if that is the incoming one, otherwise only when the change ends.
        EXPECT_EQ(kept->getParent(), c.movesAtStart ? incoming.get() : outgoing);
        // The finish comes after 0.2 s, which leaves 0.1 s for the hand-over and for a dialog that
        // moves at the end.
        harness.advance(0.3f);
        EXPECT_EQ(kept->getParent(), incoming.get());
        EXPECT_EQ(left->getParent(), nullptr) << "an unkept dialog leaves with its scene";
        EXPECT_TRUE(kept->isRunning());
        kept->removeFromParent();
    }
}

TEST_F(TransitionCustomTest, ShowDuringATransitionLandsInTheIncomingScene) {
    writeDocument("slide", kSlide);
    start("slide");
    // The director's running scene is the transition now, so show has to look through it to the
    // scene that will stay.
    Carried* dialog = tessera::show<Carried>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), incoming.get());
}

TEST_F(TransitionCustomTest, PushInAndPopOutSlideBothScenesOneWindowWidth) {
    struct Case {
        const char* name;
        bool push;
        float startX;
        // Where the outgoing scene stands after half of the 0.5 s. Both scenes move together: for
        // the push the incoming one is then at 750 - 375 = 375, and for the pop the signs are
        // reversed.
        float halfway;
    };
    const Case cases[] = {{"push in", true, 750, -375}, {"pop out", false, -750, 375}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outgoing = harness.runScene(Scene::create());
        incoming = Scene::create();
        // The two classes are unrelated pointer types to the conditional operator, so one branch
        // is cast to the common base and the other converts to it.
        engine::TransitionScene* transition = c.push
                                                  ? static_cast<engine::TransitionScene*>(
                                                        tessera::TransitionPushIn::create(0.5f, incoming.get()))
                                                  : tessera::TransitionPopOut::create(0.5f, incoming.get());
        ASSERT_NE(transition, nullptr);
        EXPECT_TRUE(transition->isInSceneOnTop());
        engine::Director::shared()->replaceScene(transition);
        harness.step(0);
        EXPECT_EQ(incoming->getPositionX(), c.startX);
        harness.advance(0.25f);
        EXPECT_NEAR(outgoing->getPositionX(), c.halfway, 1);
        EXPECT_NEAR(incoming->getPositionX(), c.startX + c.halfway, 1);
        // The second half of the slide, plus one frame for the switch to the incoming scene.
        harness.advance(0.25f + engine::testing::Harness::kFrame);
        EXPECT_EQ(running(), incoming.get());
        EXPECT_EQ(incoming->getPosition(), Vec2(0, 0));
        EXPECT_TRUE(inputEnabled());
    }
}

TEST_F(TransitionCustomTest, PackagedDocumentsFinish) {
    const char* names[] = {"trans/home_game",        "trans/home_to_settings",  "trans/settings_to_home",
                           "trans/fade_in",          "trans/big_pic_to_tangram", "trans/tangram_to_big_pic",
                           "trans/tangram_to_home"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        outgoing = harness.runScene(Scene::create());
        incoming = Scene::create();
        engine::testing::LogCapture log;
        // The names already begin with "trans/", so start() uses them unchanged and they are found
        // in the resources folder.
        start(name);
        harness.advance(1.0f);
        EXPECT_EQ(running(), incoming.get());
        EXPECT_TRUE(inputEnabled());
        // The fallback would also bring the incoming scene up within the second, so the running
        // scene alone does not prove that a document reaches its own "finish".
        EXPECT_FALSE(log.contains("TransitionCustom")) << "it finished by itself, not through the fallback";
        // Whatever the document did to the scene on its way in, the page has to end at the origin
        // in full size, as it stays on screen like that.
        EXPECT_EQ(incoming->getPosition(), Vec2(0, 0));
        EXPECT_FLOAT_EQ(incoming->getScale(), 1);
    }
}

} // namespace
