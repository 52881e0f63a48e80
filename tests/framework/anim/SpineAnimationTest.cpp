/*
 * Checks how a spine node loads its skeleton, plays animations at random with pauses, reports
 * completions and passes its colour on, and how an action can start an animation. The fixture
 * points the file search at the packaged resources, runs an empty scene and builds spine nodes
 * into it. Tests then advance the harness clock and read the track entries of the inner skeleton
 * node, so timing is stepped, not waited for. The search paths are process-wide: they are saved
 * when the fixture is constructed and put back in TearDown.
 */
#include "framework/anim/SpineAnimation.h"

#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Printers.h"

#include "framework/anim/SpineAction.h"
#include "framework/anim/XmlAction.h"
#include "framework/layout/XmlToJson.h"
#include "framework/scene/NodeTemplates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using tessera::SpineAnimation;

// The packaged demo skeleton: "idle", "wave" and "blink" last 1 s each.
constexpr const char* kSkeleton = "spine/demo_rig.json";

class SpineAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/"});
        scene = harness.runScene(engine::Scene::create());
    }
    void TearDown() override { engine::FileUtils::shared().setSearchPaths(m_paths); }

    SpineAnimation* makeSpine() {
        SpineAnimation* spine = tessera::make<SpineAnimation>(scene, kSkeleton, "");
        EXPECT_NE(spine, nullptr);
        return spine;
    }
    // Null while nothing plays on the track. Several tests use that to show that no animation was
    // started.
    static engine::SkeletonAnimation::TrackEntry* current(SpineAnimation* spine, int track) {
        return spine->getSkeletonNode()->getCurrent(track);
    }

    /// Steps `seconds` in 0.05 s frames and returns the pauses between an animation's end (1 s after it
    /// started) and the start of the next one, in whole seconds.
    std::vector<int> pausesOver(SpineAnimation* spine, int track, float seconds) {
        std::vector<int> pauses;
        // The entry playing at the call counts as started at time 0, so call this right after the
        // first animation starts.
        const engine::SkeletonAnimation::TrackEntry* last = current(spine, track);
        float lastStart = 0;
        for (float t = 0; t < seconds; t += 0.05f) {
            harness.step(0.05f);
            const engine::SkeletonAnimation::TrackEntry* now = current(spine, track);
            // A null entry is skipped and `last` is kept, so a gap with nothing on the track does
            // not count as a start.
            if (now != last && now != nullptr) {
                // The entry may have begun within the frame, so its track time is taken off. Seen
                // at 3.05 s with track time 0.05, it started at 3.0; after a start at 0 that gives
                // 3.0 - 0 - 1 = a pause of 2. Rounding absorbs the frame error.
                const float start = t + 0.05f - now->getTrackTime();
                pauses.push_back(static_cast<int>(std::lround(start - lastStart - 1.0f)));
                lastStart = start;
                last = now;
            }
        }
        return pauses;
    }

    // Filled while the fixture is constructed, so it holds the paths from before SetUp replaces
    // them.
    std::vector<std::string> m_paths = engine::FileUtils::shared().getSearchPaths();
    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
};

TEST_F(SpineAnimationTest, InitDerivesTheAtlasAndRefusesOtherFiles) {
    SpineAnimation* spine = makeSpine();
    ASSERT_NE(spine, nullptr);
    ASSERT_EQ(spine->getChildrenCount(), 1u);
    EXPECT_EQ(spine->getChildren().at(0), spine->getSkeletonNode());

    engine::testing::LogCapture log;
    // Wrong extensions, a file that does not exist, and an extension without a name.
    const char* refused[] = {"spine/demo_rig.png", "spine/demo_rig.skel", "spine/missing.json", ".json"};
    for (const char* path : refused) {
        SCOPED_TRACE(path);
        EXPECT_EQ(tessera::make<SpineAnimation>(scene, path, ""), nullptr);
    }
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "nothing is left behind";
}

TEST_F(SpineAnimationTest, RandomPausesFallBetweenTheBounds) {
    struct Case {
        int minDelay, maxDelay;
        std::set<int> expected;
    };
    // The upper bound is exclusive, so 2 to 5 gives 2, 3 or 4. Equal bounds give exactly that
    // value.
    const Case cases[] = {{2, 5, {2, 3, 4}}, {3, 3, {3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minDelay);
        // A fixed seed makes the draws repeatable. The set comparison below needs each expected
        // pause to turn up at least once.
        engine::seedRandomEngine(7);
        SpineAnimation* spine = makeSpine();
        spine->randomAnimation(1, {"idle", "wave", "blink"}, c.minDelay, c.maxDelay);
        ASSERT_NE(current(spine, 1), nullptr) << "the first animation starts at once";
        EXPECT_FALSE(current(spine, 1)->getLoop());
        const std::vector<int> pauses = pausesOver(spine, 1, 120);
        // The longest cycle is 1 s of animation plus a 4 s pause, so 120 s leaves room for more
        // than 20 starts after the first.
        ASSERT_GE(pauses.size(), 20u);
        EXPECT_EQ(std::set<int>(pauses.begin(), pauses.end()), c.expected);
        spine->removeFromParent();
    }
}

// setOnCompleteCallback and randomAnimation share one listener: whichever is called last owns it.
TEST_F(SpineAnimationTest, TheCompletionListenersReplaceEachOther) {
    SpineAnimation* spine = makeSpine();
    std::vector<std::string> completed;
    spine->setOnCompleteCallback([&](const std::string& name) { completed.push_back(name); });
    spine->setAnimation(0, "blink", false);
    harness.advance(1.2f);
    EXPECT_EQ(completed, std::vector<std::string>{"blink"});

    spine->randomAnimation(0, {"wave"}, 1, 1);
    // One second of "wave" and one of pause make a 2 s cycle, so several completions pass here
    // without reaching the old listener.
    harness.advance(5);
    EXPECT_EQ(completed.size(), 1u) << "random play took the listener over";

    spine->setOnCompleteCallback(nullptr);
    const auto* playing = current(spine, 0);
    harness.advance(5);
    EXPECT_EQ(current(spine, 0), playing) << "no random start after the listener was replaced";
}

// An empty name list must be turned down before random play takes the listener, or the later
// "idle" would not be counted.
TEST_F(SpineAnimationTest, NoNamesStartNothingAndKeepTheListener) {
    SpineAnimation* spine = makeSpine();
    int completions = 0;
    spine->setOnCompleteCallback([&](const std::string&) { ++completions; });
    {
        engine::testing::LogCapture log;
        spine->randomAnimation(0, {}, 2, 5);
        EXPECT_TRUE(log.contains("no animation names"));
    }
    EXPECT_EQ(current(spine, 0), nullptr);
    spine->setAnimation(0, "idle", false);
    harness.advance(1.2f);
    EXPECT_EQ(completions, 1);
}

TEST_F(SpineAnimationTest, CompletionsOnAnotherTrackStartNothing) {
    SpineAnimation* spine = makeSpine();
    spine->randomAnimation(1, {"wave"}, 1, 1);
    // With "wave" gone from track 1, only the end of "blink" on track 0 could set off another
    // random start.
    spine->getSkeletonNode()->clearTrack(1);
    spine->setAnimation(0, "blink", false);
    harness.advance(6);
    EXPECT_EQ(current(spine, 1), nullptr);
}

TEST_F(SpineAnimationTest, ColourTintsTheSkeletonAndTheNode) {
    SpineAnimation* spine = makeSpine();
    spine->setColor({10, 20, 30});
    EXPECT_EQ(spine->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(spine->getSkeletonNode()->getColor(), engine::Color3B(10, 20, 30));
}

TEST_F(SpineAnimationTest, ForceReleaseTextureDropsThePagesFromTheCache) {
    SpineAnimation* spine = makeSpine();
    // The cache is asked by the page's full path, not by the relative name. The check before the
    // release shows that loading had put it there.
    const std::string page = engine::FileUtils::shared().fullPathForFilename("spine/demo_rig.png");
    ASSERT_NE(engine::TextureCache::shared().getTextureForKey(page), nullptr);
    spine->forceReleaseTexture();
    EXPECT_EQ(engine::TextureCache::shared().getTextureForKey(page), nullptr);
}

TEST_F(SpineAnimationTest, SpineActionPlaysOnSkeletonNodesOnly) {
    SpineAnimation* spine = makeSpine();
    tessera::runActionWithJson(spine,
                               tessera::xmlDataToJson(R"(<Action><Sequence><Delay duration="0.1"/>
                                   <SpineAction track="2" name="wave" loop="true"/></Sequence></Action>)",
                                                      nullptr),
                               {});
    // The delay comes first in the sequence and no time has passed yet, so track 2 is still empty.
    EXPECT_EQ(current(spine, 2), nullptr);
    harness.advance(0.2f);
    ASSERT_NE(current(spine, 2), nullptr);
    EXPECT_EQ(current(spine, 2)->getAnimationName(), "wave");
    EXPECT_TRUE(current(spine, 2)->getLoop());

    // A node without a skeleton: the action has to finish in one step and do nothing.
    engine::Node* plain = engine::Node::create();
    scene->addChild(plain);
    plain->runAction(tessera::SpineAction::create(0, "wave", false));
    harness.step();
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u) << "done, and nothing else happened";

    auto* action = tessera::SpineAction::create(1, "idle", true);
    EXPECT_NE(action->clone(), nullptr);
    EXPECT_NE(action->reverse(), nullptr);
    // An ease or a repeat would be a wrapper of another type around the action, so the cast
    // succeeds only when neither was added.
    EXPECT_NE(dynamic_cast<tessera::SpineAction*>(tessera::makeAction(
                  tessera::xmlDataToJson(R"(<SpineAction name="x" repeat="3" ease="easeIn"/>)", nullptr), {})),
              nullptr)
        << "built as it is, neither eased nor repeated";
}

} // namespace
