/*
 * Parses skeleton text against the small atlas and checks the numbers that come out: bone
 * transforms, attachment corners, texture coordinates, durations and key interpolation. load()
 * hands the text and a newly parsed atlas to the parser; a Skeleton built from that data holds the
 * pose, and animations write to its bones either through an AnimationState or directly. World
 * values are then read from the bones or through corners(). No scene or frame clock is involved,
 * so expected values can be worked out by hand from the text.
 */
#include "engine/skeleton/SkeletonData.h"

#include "Fixtures.h"

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Atlas.h"
#include "engine/skeleton/Attachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/testing/Printers.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace engine;
using namespace engine::skeletal;

std::shared_ptr<Atlas> rigAtlas() {
    return Atlas::parse(fixtures::kAtlas, "", nullptr);
}

// Gives null when the text is rejected; the reason goes to `error` if the caller passes one.
std::shared_ptr<SkeletonData> load(const std::string& json, float scale = 1, std::string* error = nullptr) {
    return SkeletonData::createFromJson(json, rigAtlas(), scale, error);
}

// World corners of a region attachment in the order bottom-left, top-left, top-right,
// bottom-right, so [0] and [2] are opposite. The slot must exist and hold a region, since neither
// the lookup nor the cast is checked, and the bone's world transform must be up to date. The
// const_cast is there to call findSlot(); the slot is only read.
std::array<Vec2, 4> corners(const Skeleton& skeleton, const std::string& slotName) {
    const Slot* slot = const_cast<Skeleton&>(skeleton).findSlot(slotName);
    const auto* region = static_cast<const RegionAttachment*>(slot->attachment);
    float v[8];
    region->computeWorldVertices(skeleton.getBones()[static_cast<size_t>(slot->bone)], v);
    return {Vec2{v[0], v[1]}, Vec2{v[2], v[3]}, Vec2{v[4], v[5]}, Vec2{v[6], v[7]}};
}

TEST(SkeletonDataTest, BoneWorldTransformsFollowARotateTimeline) {
    std::string error;
    auto data = load(fixtures::kSkeleton, 1, &error);
    ASSERT_TRUE(data) << error;
    Skeleton skeleton(data);
    AnimationState state(data);
    ASSERT_NE(state.setAnimation(0, "swing", false), nullptr);
    // Order matters: update() moves the track time, apply() writes local bone values, and
    // updateWorldTransform() turns these into the world values read below.
    state.update(0.5f);
    state.apply(skeleton);
    skeleton.updateWorldTransform();

    // arm: setup 30 + half of 60; hand sits 50 along the arm and turns -60 from it.
    const Bone& arm = *skeleton.findBone("arm");
    const Bone& hand = *skeleton.findBone("hand");
    EXPECT_NEAR(arm.getWorldRotationX(), 60.0f, 1e-3f);
    EXPECT_NEAR(arm.worldX, 110.0f, 1e-3f);
    EXPECT_NEAR(arm.worldY, 50.0f, 1e-3f);
    // From the arm's origin (110, 50) at 60 degrees: 110 + 50 * cos 60 = 135 and 50 + 50 * sin 60
    // = 93.30. The hand's world angle is 60 - 60 = 0.
    EXPECT_NEAR(hand.worldX, 135.0f, 1e-3f);
    EXPECT_NEAR(hand.worldY, 93.30127f, 1e-3f);
    EXPECT_NEAR(hand.getWorldRotationX(), 0.0f, 1e-3f);
    EXPECT_NEAR(hand.getWorldScaleX(), 1.0f, 1e-5f);

    // The hand's quad: 8 x 16 centred 4 along the hand bone.
    std::array<Vec2, 4> quad = corners(skeleton, "hand");
    // The quad's centre is (139, 93.30); half of 8 x 16 on each side gives x 135..143 and y
    // 85.30..101.30.
    EXPECT_TRUE(quad[0].fuzzyEquals({135, 85.30127f}, 1e-3f)) << quad[0].x << "," << quad[0].y;
    EXPECT_TRUE(quad[2].fuzzyEquals({143, 101.30127f}, 1e-3f)) << quad[2].x << "," << quad[2].y;
}

TEST(SkeletonDataTest, SetupPoseOfNestedBones) {
    auto data = load(fixtures::kSkeleton);
    ASSERT_TRUE(data);
    // No updateWorldTransform() call follows, so construction itself must leave world values for
    // the setup pose.
    Skeleton skeleton(data);
    const Bone& hand = *skeleton.findBone("hand");
    EXPECT_NEAR(hand.worldX, 110.0f + 50.0f * std::cos(30.0f * 3.14159265f / 180), 1e-3f);
    // 50 + 50 * sin 30 = 75. Angles add up along the chain, so the hand points at 30 - 60 = -30.
    EXPECT_NEAR(hand.worldY, 75.0f, 1e-3f);
    EXPECT_NEAR(hand.getWorldRotationX(), -30.0f, 1e-3f);
}

TEST(SkeletonDataTest, ScaleMultipliesLengthsButNotAngles) {
    auto data = load(fixtures::kSkeleton, 2);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    const Bone& hand = *skeleton.findBone("hand");
    // Scale 2 puts the root at (200, 100), the arm at (220, 100) and the hand 100 along the arm,
    // so its y is 100 + 50 = 150.
    EXPECT_NEAR(hand.worldX, 220.0f + 100.0f * std::cos(30.0f * 3.14159265f / 180), 1e-3f);
    EXPECT_NEAR(hand.worldY, 150.0f, 1e-3f);
    EXPECT_NEAR(hand.getWorldRotationX(), -30.0f, 1e-3f);
    std::array<Vec2, 4> quad = corners(skeleton, "body");
    // The body grows to 32 x 16 around (200, 100): 200 - 16 = 184 and 100 - 8 = 92.
    EXPECT_TRUE(quad[0].fuzzyEquals({184, 92}, 1e-3f));
    EXPECT_TRUE(quad[2].fuzzyEquals({216, 108}, 1e-3f));
}

TEST(SkeletonDataTest, TrimmedRegionCoversOnlyItsPackedPart) {
    auto data = load(fixtures::kSkeleton);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // The glow slot has no setup attachment, so corners() would have no region to read without
    // this call.
    ASSERT_TRUE(skeleton.setAttachment("glow", "glow"));
    // 20 x 20 on the root at (100, 50); the packed 10 x 10 starts 4 right and 6 up of its corner.
    std::array<Vec2, 4> quad = corners(skeleton, "glow");
    // The untrimmed square's corner is (100 - 10, 50 - 10) = (90, 40); the offset (4, 6) moves it
    // to (94, 46).
    EXPECT_TRUE(quad[0].fuzzyEquals({94, 46}, 1e-4f));
    EXPECT_TRUE(quad[2].fuzzyEquals({104, 56}, 1e-4f));
}

TEST(SkeletonDataTest, TurnedRegionMapsCornersToTheTurnedPicture) {
    auto data = load(fixtures::kSkeleton);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    const auto* hand = static_cast<const RegionAttachment*>(skeleton.findSlot("hand")->attachment);
    const auto* body = static_cast<const RegionAttachment*>(skeleton.findSlot("body")->attachment);
    // Corners: bottom-left, top-left, top-right, bottom-right; v runs down the page.
    const std::array<float, 8> kBody = {0, 8.0f / 64, 0, 0, 16.0f / 64, 0, 16.0f / 64, 8.0f / 64};
    // The region covers x 16..32 and y 0..8 of the page. Going up the upright picture means going
    // left on the page, so its bottom-left sits at (32, 8) and its top-left at (16, 8).
    const std::array<float, 8> kHand = {32.0f / 64, 8.0f / 64, 16.0f / 64, 8.0f / 64, 16.0f / 64, 0, 32.0f / 64, 0};
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_FLOAT_EQ(body->getUVs()[i], kBody[i]) << i;
        EXPECT_FLOAT_EQ(hand->getUVs()[i], kHand[i]) << i;
    }
}

TEST(SkeletonDataTest, MeshVerticesFollowOneOrSeveralBones) {
    // The plain mesh lists one x, y pair for each uv pair. The weighted one lists for each vertex
    // a bone count, then index, x, y and weight for each bone: its third vertex reads 2, then (0,
    // 0, 8, 0.5) and (1, 0, 8, 0.5).
    const char* json = R"({
      "bones": [ { "name": "root" }, { "name": "up", "parent": "root", "y": 10 } ],
      "slots": [ { "name": "m", "bone": "root", "attachment": "plain" } ],
      "skins": { "default": { "m": {
        "plain": { "type": "mesh", "path": "body", "uvs": [0, 1, 1, 1, 0, 0], "triangles": [0, 1, 2],
                   "vertices": [0, 0, 16, 0, 0, 8] },
        "weighted": { "type": "mesh", "path": "body", "uvs": [0, 1, 1, 1, 0, 0], "triangles": [0, 1, 2],
                      "vertices": [1, 0, 0, 0, 1, 1, 0, 16, 0, 1, 2, 0, 0, 8, 0.5, 1, 0, 8, 0.5] }
      } } }
    })";
    std::string error;
    auto data = load(json, 1, &error);
    ASSERT_TRUE(data) << error;
    Skeleton skeleton(data);
    const auto* plain = static_cast<const MeshAttachment*>(skeleton.findSlot("m")->attachment);
    ASSERT_EQ(plain->getType(), AttachmentType::Mesh);
    EXPECT_EQ(plain->getTriangles().size(), 3u);
    // Mesh uvs are fractions of the region, so (1, 1) becomes the body's far corner, pixel (16, 8)
    // of the 64 x 64 page.
    EXPECT_FLOAT_EQ(plain->getUVs()[2], 16.0f / 64);
    EXPECT_FLOAT_EQ(plain->getUVs()[3], 8.0f / 64);

    ASSERT_TRUE(skeleton.setAttachment("m", "weighted"));
    const auto* weighted = static_cast<const MeshAttachment*>(skeleton.findSlot("m")->attachment);
    std::vector<float> out;
    // Weighted vertices can name several bones, so the whole skeleton is passed besides the slot's
    // own bone.
    weighted->computeWorldVertices(skeleton, skeleton.getBones()[0], out);
    ASSERT_EQ(out.size(), 6u);
    // Half on the root at (0, 8) and half on "up" at (0, 8) + (0, 10).
    EXPECT_NEAR(out[4], 0.0f, 1e-5f);
    // 0.5 * 8 + 0.5 * (10 + 8) = 13.
    EXPECT_NEAR(out[5], 13.0f, 1e-5f);
}

TEST(SkeletonDataTest, DurationIsTheLastKeyOfAnyTimeline) {
    const char* json = R"({ "bones": [ { "name": "root" } ],
      "animations": { "a": { "bones": { "root": { "rotate": [ { "time": 0.5, "angle": 10 } ] } },
                             "events": [ { "time": 1.25, "name": "boom" } ] },
                      "empty": {} } })";
    auto data = load(json);
    ASSERT_TRUE(data);
    // The event at 1.25 s outlasts the rotate key at 0.5 s. An animation without timelines lasts 0
    // s, and an unknown name gives null.
    EXPECT_FLOAT_EQ(data->findAnimation("a")->getDuration(), 1.25f);
    EXPECT_FLOAT_EQ(data->findAnimation("empty")->getDuration(), 0.0f);
    EXPECT_EQ(data->findAnimation("none"), nullptr);
}

TEST(SkeletonDataTest, CurvesShapeTheStepBetweenKeys) {
    // Each form turns the root from 0 to 60 over 1 s; at t the curve (0.5, 0, 1, 1) gives the value
    // fraction of its parameter 0.5: x = 0.6875, y = 0.5.
    struct Case {
        const char* name;
        const char* version;
        // Pasted into the JSON as the inside of the first key, so each case can spell its curve in
        // its own form.
        const char* firstKey;
        float time;
        float angle;
    };
    // Half of 60 is 30 for the curved cases. In the number form the left-out c2 and c4 count as 0
    // and 1, which gives the same curve as the list. The absolute form states its handles in
    // seconds and degrees, so 60 stands where the list has 1. Past the last key its value holds.
    const Case kCases[] = {
        {"linear", "3.8.99", R"("time": 0, "angle": 0)", 0.25f, 15},
        {"stepped holds", "3.8.99", R"("time": 0, "angle": 0, "curve": "stepped")", 0.99f, 0},
        {"bezier list", "3.7.94", R"("time": 0, "angle": 0, "curve": [0.5, 0, 1, 1])", 0.6875f, 30},
        {"bezier numbers", "3.8.99", R"("time": 0, "angle": 0, "curve": 0.5, "c3": 1)", 0.6875f, 30},
        {"newer absolute bezier", "4.1.00", R"("value": 0, "curve": [0.5, 0, 1, 60])", 0.6875f, 30},
        {"at the last key", "3.8.99", R"("time": 0, "angle": 0)", 5, 60},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The last key carries both "angle" and "value", so one text serves both spellings.
        std::string json = std::string(R"({ "skeleton": { "spine": ")") + c.version +
                           R"(" }, "bones": [ { "name": "root" } ], "animations": { "turn": { "bones": { "root": {
                           "rotate": [ { )" +
                           c.firstKey + R"( }, { "time": 1, "angle": 60, "value": 60 } ] } } } } })";
        std::string error;
        auto data = load(json, 1, &error);
        ASSERT_TRUE(data) << error;
        Skeleton skeleton(data);
        data->findAnimation("turn")->apply(skeleton, c.time, false);
        EXPECT_NEAR(skeleton.getBones()[0].rotation, c.angle, 1e-3f);
    }
}

TEST(SkeletonDataTest, OlderRotationsTakeTheShortWayRound) {
    const char* json = R"({ "bones": [ { "name": "root" } ], "animations": { "wrap": { "bones": { "root": {
        "rotate": [ { "time": 0, "angle": 170 }, { "time": 1, "angle": -170 } ] } } } } })";
    auto data = load(json);
    ASSERT_TRUE(data);
    Skeleton skeleton(data);
    // The plain difference is -340 degrees; the short way is +20, so halfway is 170 + 10 = 180.
    // Blending the raw numbers would give 0.
    data->findAnimation("wrap")->apply(skeleton, 0.5f, false);
    EXPECT_NEAR(skeleton.getBones()[0].rotation, 180.0f, 1e-3f);
}

TEST(SkeletonDataTest, RejectsFilesThatAreNotSkeletons) {
    struct Case {
        const char* name;
        const char* json;
    };
    // A parent has to be listed before its child, and a second bone without a parent is refused.
    // Three uv pairs make vertices 0 to 2, so triangle index 3 is one too high; bone index 7 is
    // out of range with a single bone.
    const Case kCases[] = {
        {"not json", "{ bones: "},
        {"not an object", "[1, 2]"},
        {"no bones", R"({ "slots": [] })"},
        {"bone not an object", R"({ "bones": [ 3 ] })"},
        {"parent comes later",
         R"({ "bones": [ { "name": "root" }, { "name": "a", "parent": "b" }, { "name": "b", "parent": "root" } ] })"},
        {"second root", R"({ "bones": [ { "name": "root" }, { "name": "a" } ] })"},
        {"slot of unknown bone", R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "x" } ] })"},
        {"bad colour",
         R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root", "color": "fffzffff" } ] })"},
        {"region missing from atlas",
         R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root" } ],
            "skins": { "default": { "s": { "nope": {} } } } })"},
        {"mesh triangle out of range",
         R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root" } ],
            "skins": { "default": { "s": { "body": { "type": "mesh", "uvs": [0,0,1,0,1,1], "triangles": [0,1,3],
            "vertices": [0,0,1,0,1,1] } } } } })"},
        {"weights name a missing bone",
         R"({ "bones": [ { "name": "root" } ], "slots": [ { "name": "s", "bone": "root" } ],
            "skins": { "default": { "s": { "body": { "type": "mesh", "uvs": [0,0], "triangles": [],
            "vertices": [1, 7, 0, 0, 1] } } } } })"},
        {"timeline of unknown bone",
         R"({ "bones": [ { "name": "root" } ], "animations": { "a": { "bones": { "x": {} } } } })"},
        {"keys go backwards", R"({ "bones": [ { "name": "root" } ], "animations": { "a": { "bones": { "root": {
            "rotate": [ { "time": 1 }, { "time": 0.5 } ] } } } } })"},
        {"keys not a list",
         R"({ "bones": [ { "name": "root" } ], "animations": { "a": { "bones": { "root": { "rotate": 4 } } } } })"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so a reason left by one case cannot satisfy the next.
        std::string error;
        EXPECT_FALSE(load(c.json, 1, &error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
