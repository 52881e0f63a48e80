/*
 * Runs skeleton nodes inside a scene and checks playback, listeners, skins, bounds, load failures
 * and data sharing. The fixture writes an atlas, a skeleton and a page picture to the harness's
 * writable folder, then starts a scene; makeRig() loads those files into a node under it. Time
 * moves through harness.advance(), which drives the node's tracks, and the tests read the
 * resulting pose, listener calls or captured log lines. The last test takes its files from the
 * source tree and brings its own harness.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include "Fixtures.h"

#include "engine/base/RefPtr.h"
#include "engine/render/RenderFixtures.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace engine;
using namespace engine::skeletal;

class SkeletonAnimationTest : public ::testing::Test {
protected:
    // The files must be on disk before makeRig() runs, and the picture must carry the page name
    // and the 64 x 64 size that the atlas text states.
    SkeletonAnimationTest() {
        write("rig.atlas", fixtures::kAtlas);
        write("rig.json", fixtures::kSkeleton);
        EXPECT_TRUE(fixtures::writePng(path("rig.png"), 64, 64, fixtures::quadrants));
        scene = harness.runScene(Scene::create());
    }

    std::string path(const std::string& name) const { return (harness.getWritablePath() / name).string(); }

    // The stream is a temporary that dies at the end of the statement, so the text is flushed and
    // closed before a loader opens the file.
    void write(const std::string& name, const std::string& text) const { std::ofstream(path(name)) << text; }

    // Gives null when loading fails, so callers assert on the result before using it.
    SkeletonAnimation* makeRig() {
        SkeletonAnimation* node = SkeletonAnimation::createWithJsonFile(path("rig.json"), path("rig.atlas"));
        if (node != nullptr) {
            scene->addChild(node);
        }
        return node;
    }

    engine::testing::Harness harness;
    Scene* scene = nullptr;
};

TEST_F(SkeletonAnimationTest, AnimatesFromTheFrameClock) {
    SkeletonAnimation* rig = makeRig();
    ASSERT_NE(rig, nullptr);
    rig->setAnimation(0, "swing", false);
    // swing adds 60 degrees over 1 s to the arm's 30, so 0.5 s gives 30 + 30 = 60. The root is not
    // turned, so world and local angle agree.
    harness.advance(0.5f);
    EXPECT_NEAR(rig->getSkeleton()->findBone("arm")->getWorldRotationX(), 60.0f, 1e-3f);
    // At half speed the next 0.5 s counts as 0.25 s: swing stands at 0.75 s, and 30 + 45 = 75.
    rig->setTimeScale(0.5f);
    harness.advance(0.5f);
    EXPECT_NEAR(rig->getSkeleton()->findBone("arm")->getWorldRotationX(), 75.0f, 1e-3f);
}

TEST_F(SkeletonAnimationTest, NodeOffTheSceneDoesNotAdvance) {
    SkeletonAnimation* rig = makeRig();
    ASSERT_NE(rig, nullptr);
    // Holds the node while it has no parent, so that it can be added again.
    RefPtr<SkeletonAnimation> keep(rig);
    rig->setAnimation(0, "swing", false);
    rig->removeFromParentAndCleanup(false);
    harness.advance(0.5f);
    EXPECT_NEAR(rig->getSkeleton()->findBone("arm")->rotation, 30.0f, 1e-3f);
    scene->addChild(rig);
    // Time spent off the scene is not made up: 0.5 s of swing gives 60, where counting both halves
    // would give 90.
    harness.advance(0.5f);
    EXPECT_NEAR(rig->getSkeleton()->findBone("arm")->rotation, 60.0f, 1e-3f);
}

TEST_F(SkeletonAnimationTest, CompletionListenerHearsEachTrackAndEachLoop) {
    SkeletonAnimation* rig = makeRig();
    ASSERT_NE(rig, nullptr);
    std::vector<std::pair<int, std::string>> heard;
    rig->setCompleteListener(
        [&](TrackEntry* entry) { heard.emplace_back(entry->getTrackIndex(), entry->getAnimationName()); });
    rig->setAnimation(1, "swing", true);
    rig->setAnimation(2, "hop", false);
    // hop ends at 0.4 s and swing loops at 1 s and 2 s, which sets the expected order. The extra
    // 0.05 s keeps the second loop clear of rounding at the 2 s mark.
    harness.advance(2.05f);
    EXPECT_EQ(heard, (std::vector<std::pair<int, std::string>>{{2, "hop"}, {1, "swing"}, {1, "swing"}}));

    // A replaced listener is not called again.
    heard.clear();
    int replaced = 0;
    rig->setCompleteListener([&](TrackEntry*) { ++replaced; });
    // From 2.05 s to 3.05 s swing passes one loop end, at 3 s; hop does not loop and stays silent.
    harness.advance(1.0f);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(replaced, 1);
}

TEST_F(SkeletonAnimationTest, ListenerMayRemoveTheNode) {
    SkeletonAnimation* rig = makeRig();
    ASSERT_NE(rig, nullptr);
    int calls = 0;
    // Both tracks finish at 0.4 s, inside one advance. The first call takes the node out of the
    // scene, yet the second track must still report, so the node has to outlive its own removal
    // until both calls are done.
    rig->setCompleteListener([&](TrackEntry*) {
        ++calls;
        rig->removeFromParent();
    });
    rig->setAnimation(0, "hop", false);
    rig->setAnimation(1, "hop", false);
    harness.advance(0.5f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(SkeletonAnimationTest, SkinAndAttachmentChanges) {
    SkeletonAnimation* rig = makeRig();
    ASSERT_NE(rig, nullptr);
    Skeleton& skeleton = *rig->getSkeleton();
    // Reads the region's name, not the attachment's, since the two can differ: gold's "body" is
    // drawn from region "glow". The slot must exist; its attachment may be null.
    auto regionOf = [&](const char* slot) -> std::string {
        const Attachment* a = skeleton.findSlot(slot)->attachment;
        return a == nullptr ? "" : a->getRegion()->name;
    };
    EXPECT_EQ(regionOf("body"), "body");
    EXPECT_TRUE(rig->setSkin("gold"));
    EXPECT_EQ(regionOf("body"), "glow");
    // Slots the skin lacks fall back to the default skin.
    EXPECT_EQ(regionOf("hand"), "hand");
    EXPECT_TRUE(rig->setAttachment("hand", "fist"));
    EXPECT_EQ(regionOf("hand"), "body");
    EXPECT_TRUE(rig->setAttachment("hand", ""));
    EXPECT_EQ(regionOf("hand"), "");
    EXPECT_TRUE(rig->setSkin(""));
    EXPECT_EQ(regionOf("body"), "body");

    // Capture starts after the valid changes, so the three lines belong to the three refused
    // names. A refused skin leaves the current one in place.
    engine::testing::LogCapture log;
    EXPECT_FALSE(rig->setSkin("silver"));
    EXPECT_FALSE(rig->setAttachment("hand", "claw"));
    EXPECT_FALSE(rig->setAttachment("tail", "hand"));
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(regionOf("body"), "body");
}

TEST_F(SkeletonAnimationTest, BoundsCoverTheShownAttachments) {
    SkeletonAnimation* rig = makeRig();
    ASSERT_NE(rig, nullptr);
    rig->setAttachment("hand", "");
    // The 16 x 8 body is centred on the root at (100, 50): 100 - 8 = 92 and 50 - 4 = 46. The glow
    // slot starts with no attachment and adds nothing.
    EXPECT_EQ(rig->getSkeletonBounds(), Rect(92, 46, 16, 8));
    rig->setAttachment("body", "");
    EXPECT_EQ(rig->getSkeletonBounds(), Rect::zero());
}

TEST_F(SkeletonAnimationTest, FilesThatCannotBeLoadedGiveNullAndOneLogLine) {
    write("broken.json", "{ \"bones\": [ ");
    write("broken.atlas", "p.png\nr\nbounds: 1\n");
    write("lost.atlas", "lost.png\nsize: 4,4\nr\nbounds: 0,0,4,4\n");
    // claw has no path, so its own name is looked up in the atlas, where it is absent.
    write("strange.json", R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root" } ],
                               "skins": { "default": { "s": { "claw": {} } } } })");
    struct Case {
        const char* name;
        const char* skeleton;
        const char* atlas;
        // Text the single log line must contain, so a reader can tell which file or region failed.
        const char* mentions;
    };
    const Case kCases[] = {
        {"missing skeleton", "none.json", "rig.atlas", "none.json"},
        {"missing atlas", "rig.json", "none.atlas", "none.atlas"},
        {"malformed skeleton", "broken.json", "rig.atlas", "broken.json"},
        {"malformed atlas", "rig.json", "broken.atlas", "broken.atlas"},
        {"missing page image", "rig.json", "lost.atlas", "lost.png"},
        {"region not in the atlas", "strange.json", "rig.atlas", "claw"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the counts apart.
        engine::testing::LogCapture log;
        EXPECT_EQ(SkeletonAnimation::createWithJsonFile(path(c.skeleton), path(c.atlas)), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(c.mentions)) << log.lines()[0];
    }
}

TEST_F(SkeletonAnimationTest, BinarySkeletonsFailWithOneLogLine) {
    engine::testing::LogCapture log;
    EXPECT_EQ(SkeletonAnimation::createWithBinaryFile(path("rig.skel"), path("rig.atlas")), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("rig.skel"));
}

TEST_F(SkeletonAnimationTest, NodesFromTheSameFilesShareTheirData) {
    SkeletonAnimation* a = makeRig();
    SkeletonAnimation* b = makeRig();
    ASSERT_TRUE(a && b);
    // Compares addresses, so two copies with equal contents would not pass.
    EXPECT_EQ(&a->getSkeletonData(), &b->getSkeletonData());
    // Each node poses its own skeleton.
    a->setAnimation(0, "swing", false);
    // The arm of a reaches 60 while that of b stays at 30: playing one node must not write into
    // the shared data.
    harness.advance(0.5f);
    EXPECT_NE(a->getSkeleton()->findBone("arm")->rotation, b->getSkeleton()->findBone("arm")->rotation);
}

} // namespace

namespace {

TEST(SkeletonDemoTest, PackagedDemoLoadsAndPlaysEveryAnimation) {
    engine::testing::Harness harness;
    engine::Scene* scene = harness.runScene(engine::Scene::create());
    std::string base = std::string(TESSERA_SOURCE_DIR) + "/resources/spine/demo_rig";
    engine::SkeletonAnimation* rig = engine::SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas");
    ASSERT_NE(rig, nullptr);
    scene->addChild(rig);
    EXPECT_TRUE(rig->setSkin("gold"));
    // Each animation replaces the one before it on track 0 and gets 0.5 s of its own.
    for (const char* name : {"idle", "wave", "blink", "animation"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(rig->findAnimation(name), nullptr);
        EXPECT_NE(rig->setAnimation(0, name, false), nullptr);
        harness.advance(0.5f);
    }
    EXPECT_GT(rig->getSkeletonBounds().size.width, 24.0f);
}

} // namespace
