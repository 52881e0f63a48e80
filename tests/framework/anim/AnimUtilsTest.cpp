/*
 * Checks the tessera animation helpers by running their actions in a scene driven by the harness
 * and reading positions, rotations and frames after fixed stretches of simulated time. The fixture
 * starts an empty scene before each test and clears the shared sprite frame cache after it, so a
 * frame filed by one test cannot satisfy a lookup in the next. Tests that need no scene, or need
 * it to be absent, stand outside the fixture.
 */
#include "framework/anim/AnimUtils.h"

#include "engine/action/ActionInterval.h"
#include "engine/action/Animate.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Printers.h"
#include "engine/ui/ScrollView.h"

#include "framework/anim/BezierToWithRotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::Vec2;

class AnimUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { scene = harness.runScene(engine::Scene::create()); }
    void TearDown() override { engine::SpriteFrameCache::shared().removeSpriteFrames(); }

    /// Files 4x4 frames side by side under the given names.
    void addFrames(const std::vector<std::string>& names) {
        // The texture is 16 pixels wide and x moves 4 per name, so at most four names get a
        // rectangle inside it. A failed ASSERT here leaves this helper but not the calling test,
        // which then goes on without the frames.
        engine::RefPtr<engine::Image> image(new engine::Image());
        // Drops the reference that came with new, so that the RefPtr alone owns the image; the
        // texture below is treated the same way.
        image->release();
        std::vector<uint8_t> pixels(16 * 16 * 4, 255);
        ASSERT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), 16, 16, engine::PixelFormat::RGBA8888));
        engine::RefPtr<engine::Texture> texture(new engine::Texture());
        texture->release();
        ASSERT_TRUE(texture->initWithImage(image.get()));
        float x = 0;
        for (const std::string& name : names) {
            engine::SpriteFrameCache::shared().addSpriteFrame(
                engine::SpriteFrame::createWithTexture(texture.get(), engine::Rect(x, 0, 4, 4)), name);
            x += 4;
        }
    }

    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
};

TEST_F(AnimUtilsTest, CreateAnimationTakesNumberedFramesFromTheCache) {
    addFrames({"coin_01.png", "coin_02.png", "coin_03.png"});
    engine::Animation* animation = tessera::createAnimation("coin_%02d.png", 1, 3, 0.1f);
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->getFrames().size(), 3u);
    EXPECT_EQ(animation->getFrames().at(2), engine::SpriteFrameCache::shared().getSpriteFrameByName("coin_03.png"));
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(animation->getLoops(), 1u);

    engine::Sprite* sprite = engine::Sprite::create();
    scene->addChild(sprite);
    sprite->runAction(engine::Animate::create(animation));
    // Three frames of 0.1 s end at 0.3 s, so at 0.35 s the animation is over and its last frame
    // must still be showing.
    harness.advance(0.35f);
    EXPECT_TRUE(sprite->isFrameDisplayed(engine::SpriteFrameCache::shared().getSpriteFrameByName("coin_03.png")));
}

TEST_F(AnimUtilsTest, CreateAnimationWithoutFramesIsEmptyNotNull) {
    addFrames({"coin_1.png", "coin_3.png"});
    engine::testing::LogCapture log;
    struct Case {
        const char* name;
        const char* pattern;
        int first, last;
        size_t frames;
    };
    // The count is what is left after skipping: 1 to 3 looks up coin_1, coin_2 and coin_3 and
    // finds two. The refused patterns would make printf-style formatting take the number for a
    // string pointer, or read a second argument that was not passed.
    const Case cases[] = {
        {"last before first", "coin_%d.png", 3, 1, 0},
        {"a missing frame is left out", "coin_%d.png", 1, 3, 2},
        {"a string conversion is refused", "coin_%s.png", 1, 3, 0},
        {"two conversions are refused", "coin_%d_%d.png", 1, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Animation* animation = tessera::createAnimation(c.pattern, c.first, c.last, 0.1f);
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->getFrames().size(), c.frames);
    }
    EXPECT_TRUE(log.contains("no sprite frame 'coin_2.png'"));

    // An empty animation can still be played, cloned and reversed.
    engine::Sprite* sprite = engine::Sprite::create();
    scene->addChild(sprite);
    // First 1 and last 0 make an empty range, so the action has no time to fill and the single
    // step further down is enough to finish it.
    engine::Animate* animate = engine::Animate::create(tessera::createAnimation("x%d", 1, 0, 0.1f));
    ASSERT_NE(animate, nullptr);
    EXPECT_NE(animate->clone(), nullptr);
    EXPECT_NE(animate->reverse(), nullptr);
    sprite->runAction(animate);
    harness.step();
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimUtilsTest, FlutterAndShakeGoThereAndBackAndStayFinite) {
    Node* node = Node::create();
    scene->addChild(node);
    // The 0.5 s is the time for one way: x reaches 10 after it and is back at 0 after another 0.5
    // s.
    engine::ActionInterval* flutter = tessera::flutterAction(0.5f, Vec2(10, 0));
    ASSERT_NE(flutter, nullptr);
    EXPECT_TRUE(std::isfinite(flutter->getDuration()));
    EXPECT_NE(engine::Sequence::create(flutter->clone(), engine::DelayTime::create(1)), nullptr)
        << "finite, so it fits in a sequence";
    node->runAction(flutter);
    harness.advance(0.5f);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3f);
    harness.advance(0.5f);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3f);

    node->runAction(tessera::shakeAction(0.25f, 15));
    harness.advance(0.25f);
    EXPECT_NEAR(node->getRotation(), 15, 1e-3f);
    harness.advance(0.25f);
    EXPECT_NEAR(node->getRotation(), 0, 1e-3f);
}

TEST_F(AnimUtilsTest, ShakeScreenWaitsShakesAndReturns) {
    // Delay 0.2 s, two repetitions, 4 points sideways. The scene is at -4 by 0.23 s and at +4 by
    // 0.29 s; the second swing takes 0.06 s because it covers twice the distance.
    tessera::shakeScreen(0.2f, 2, Vec2(4, 0));
    harness.advance(0.2f);
    EXPECT_NEAR(scene->getPositionX(), 0, 1e-3f);
    harness.advance(0.03f);
    EXPECT_NEAR(scene->getPositionX(), -4, 1e-3f);
    harness.advance(0.06f);
    EXPECT_NEAR(scene->getPositionX(), 4, 1e-3f);
    harness.advance(0.5f);
    EXPECT_NEAR(scene->getPositionX(), 0, 1e-3f) << "each repetition ends where it began";
    EXPECT_EQ(scene->getActionByTag(tessera::kShakeScreenTag), nullptr);
}

TEST_F(AnimUtilsTest, ShakeScreenAgainRestartsFromTheOrigin) {
    tessera::shakeScreen(0, 5, Vec2(0, 6));
    harness.advance(0.03f);
    ASSERT_NEAR(scene->getPositionY(), -6, 1e-3f);
    tessera::shakeScreen(0.5f, 1, Vec2(0, 6));
    // Checked before any time passes: the jump happens inside the call. Without it the new shake
    // would take y = -6 for its start and return there instead of to 0.
    EXPECT_EQ(scene->getPosition(), Vec2()) << "the old shake stops and the scene jumps back";
    harness.advance(0.4f);
    EXPECT_EQ(scene->getPosition(), Vec2()) << "the new one waits for its delay";
    harness.advance(0.13f);
    EXPECT_NEAR(scene->getPositionY(), -6, 1e-3f);
}

TEST(AnimUtilsNoSceneTest, ShakeScreenWithoutARunningSceneDoesNothing) {
    engine::testing::Harness harness;
    // The director is shared, so a scene left running from elsewhere would turn this into an
    // ordinary shake; the ASSERT rules that out.
    ASSERT_EQ(engine::Director::shared()->getRunningScene(), nullptr);
    tessera::shakeScreen(0, 3, Vec2(5, 5));
    harness.step();
}

TEST_F(AnimUtilsTest, ResetParentKeepsTheScreenPositionAndTheActions) {
    Node* from = Node::create();
    from->setPosition(100, 50);
    from->setScale(2);
    scene->addChild(from);
    Node* to = Node::create();
    to->setPosition(-30, 20);
    scene->addChild(to);
    Node* node = Node::create();
    node->setPosition(10, 10);
    from->addChild(node);
    // A move by nothing: it gives the node a running action to count later without changing the
    // position under test.
    node->runAction(engine::MoveBy::create(1, Vec2(0, 0)));
    // Taken before the move as the reference. 100 + 2 * 10 and 50 + 2 * 10 give (120, 70), which
    // in the new parent at (-30, 20) becomes (150, 50).
    const Vec2 world = from->convertToWorldSpace(node->getPosition());

    tessera::resetParent(node, to);
    EXPECT_EQ(node->getParent(), to);
    EXPECT_EQ(to->convertToWorldSpace(node->getPosition()), world);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "removed without cleanup";

    Node* loose = Node::create();
    loose->setPosition(3, 4);
    tessera::resetParent(loose, to);
    EXPECT_EQ(loose->getParent(), to);
    EXPECT_EQ(loose->getPosition(), Vec2(3, 4)) << "a node without parent is only added";
}

TEST_F(AnimUtilsTest, ResetParentIntoAScrolledScrollViewKeepsTheScreenPosition) {
    engine::ui::ScrollView* scroll = engine::ui::ScrollView::create();
    scroll->setContentSize({200, 200});
    scroll->setInnerContainerSize({200, 800});
    scroll->setPosition(50, 100);
    scene->addChild(scroll);
    scroll->setInnerContainerPosition(Vec2(0, -350));
    Node* node = Node::create();
    node->setPosition(120, 240);
    scene->addChild(node);

    tessera::resetParent(node, scroll);
    // The inner container's origin lies at (50, 100 - 350) = (50, -250) on screen, so the node at
    // (120, 240) becomes (120 - 50, 240 + 250) = (70, 490) inside it.
    EXPECT_EQ(node->getParent(), scroll->getInnerContainer());
    EXPECT_EQ(node->getPosition(), Vec2(70, 490)) << "the inner container's offset is taken out";
    EXPECT_EQ(node->convertToWorldSpace(Vec2()), Vec2(120, 240));
}

TEST(AnimUtilsPlainTest, BaseFileName) {
    // In these cases a name comes back when the path has both a slash and a dot, and the dot may
    // stand anywhere: res.d/readme yields readme, res/skins/readme yields nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"res/skins/a.png", "a.png"}, {"a.png", ""}, {"res/skins/", ""}, {"res/skins/readme", ""},
        {"res.d/readme", "readme"},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(tessera::baseFileName(path), expected);
    }
}

TEST(AnimUtilsPlainTest, Rgb2Lab) {
    // The result reuses the colour struct: r holds the lightness from 0 to 100, g and b the two
    // colour axes, which leave the 0 to 1 range (80.09 for red), and alpha passes through.
    const engine::Color4F white = tessera::rgb2lab({1, 1, 1, 1});
    EXPECT_NEAR(white.r, 100, 0.01f);
    EXPECT_NEAR(white.g, 0, 0.02f);
    EXPECT_NEAR(white.b, 0, 0.02f);
    EXPECT_FLOAT_EQ(white.a, 1);
    const engine::Color4F black = tessera::rgb2lab({0, 0, 0, 0.5f});
    EXPECT_NEAR(black.r, 0, 1e-4f);
    EXPECT_FLOAT_EQ(black.a, 0.5f);
    const engine::Color4F red = tessera::rgb2lab({1, 0, 0, 1});
    EXPECT_NEAR(red.r, 53.24f, 0.05f);
    EXPECT_NEAR(red.g, 80.09f, 0.1f);
    EXPECT_NEAR(red.b, 67.20f, 0.1f);
}

TEST_F(AnimUtilsTest, BezierWithRotationFollowsTheLineOfThePath) {
    Node* node = Node::create();
    scene->addChild(node);
    // A straight path up and to the right at 45 degrees: the node turns -45 (counter-clockwise).
    engine::BezierConfig line{Vec2(90, 90), Vec2(30, 30), Vec2(60, 60)};
    // The config lists the end point first, then the two control points. They sit at thirds of the
    // line, so the movement is even and half the time gives x = 45.
    node->runAction(tessera::BezierToWithRotation::create(1, line));
    harness.advance(0.5f);
    EXPECT_NEAR(node->getPosition().x, 45, 1e-3f);
    EXPECT_NEAR(node->getRotation(), -45, 1e-3f);
    harness.advance(0.6f);
    EXPECT_EQ(node->getPosition(), Vec2(90, 90));
    // This action has no reverse: callers get null and must check before using it.
    EXPECT_EQ(tessera::BezierToWithRotation::create(1, line)->reverse(), nullptr);
}

TEST_F(AnimUtilsTest, BezierWithRotationKeepsTheRotationWhereThePathHasNoDirection) {
    Node* node = Node::create();
    node->setPosition(10, 10);
    node->setRotation(33);
    scene->addChild(node);
    // Every point the same: the tangent is zero all along.
    engine::BezierConfig still{Vec2(10, 10), Vec2(10, 10), Vec2(10, 10)};
    node->runAction(tessera::BezierToWithRotation::create(1, still));
    harness.step(0);
    harness.advance(0.5f);
    EXPECT_FLOAT_EQ(node->getRotation(), 33);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));

    // The first control point on the start point: no direction at t = 0 only.
    node->setRotation(12);
    // The derivative at t = 0 is three times the first control point minus the start, here zero.
    // At t = 0.5 it is (30, 97.5), so there is a direction to turn to.
    engine::BezierConfig start{Vec2(10, 100), Vec2(10, 10), Vec2(50, 50)};
    auto* action = tessera::BezierToWithRotation::create(1, start);
    // Driven by hand to hit t = 0 exactly. startWithTarget has to come first, since it supplies
    // the node and its start position (10, 10). The harness is not stepped again, so the
    // half-finished earlier action cannot write the rotation.
    action->startWithTarget(node);
    action->update(0);
    EXPECT_FLOAT_EQ(node->getRotation(), 12);
    action->update(0.5f);
    EXPECT_FALSE(std::isnan(node->getRotation()));
    EXPECT_NE(node->getRotation(), 12);
}

} // namespace
