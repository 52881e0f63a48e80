// The null backend: batching and draw-call counts, and node logic that needs no pixels.
#include "RenderFixtures.h"

#include "engine/action/ActionInterval.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace fixtures;

// Builds small scenes on the null backend and checks the draw calls of a stepped frame, along with
// node behaviour such as running state and particle life.
class BatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene is run before a test adds to it, so nodes added later start running at once.
        // The stencil checks depend on this.
        scene = engine::Scene::create();
        harness.runScene(scene.get());
    }
    // The key identifies the texture in the shared cache: two calls with "a" must give the same
    // texture, or the batch node test would see its last sprite refused.
    engine::Texture* texture(const std::string& key) {
        engine::RefPtr<engine::Image> image = makeImage(8, 8, quadrants);
        return engine::TextureCache::shared().addImage(image.get(), key);
    }
    // Steps the harness first, so the count belongs to a frame drawn after the latest change to
    // the scene.
    unsigned drawCalls() {
        harness.step();
        return harness.renderer()->getDrawCalls();
    }

    // Declared before scene, so the scene reference is dropped while the harness still exists.
    engine::testing::Harness harness{{750, 1334}, engine::testing::Harness::Backend::Null};
    engine::RefPtr<engine::Scene> scene;
};

TEST_F(BatchTest, DrawCallsFollowTextureChanges) {
    engine::Texture* a = texture("a");
    engine::Texture* b = texture("b");
    struct Case {
        const char* name;
        std::function<void(engine::Node*)> build;
        unsigned calls;
    };
    const Case kCases[] = {
        {"200 sprites of one texture",
         [&](engine::Node* root) {
             for (int i = 0; i < 200; ++i) {
                 root->addChild(engine::Sprite::createWithTexture(a));
             }
         },
         1},
        {"alternating textures",
         [&](engine::Node* root) {
             // Neighbours always differ (a, b, a, b), so nothing can be joined and 10 sprites cost
             // 10 calls. Sorting by texture would give 2 but change the drawing order.
             for (int i = 0; i < 10; ++i) {
                 root->addChild(engine::Sprite::createWithTexture(i % 2 == 0 ? a : b));
             }
         },
         10},
        {"a layer between two runs",
         [&](engine::Node* root) {
             root->addChild(engine::Sprite::createWithTexture(a));
             // The layer ends the first run. The sprites on either side share a texture but cannot
             // be joined across it, hence 1 + 1 + 1 calls.
             root->addChild(engine::ColorLayer::create({1, 2, 3, 255}, 10, 10));
             root->addChild(engine::Sprite::createWithTexture(a));
         },
         3},
        {"batch node of 100",
         [&](engine::Node* root) {
             auto* batch = engine::SpriteBatchNode::createWithTexture(a, 100);
             for (int i = 0; i < 100; ++i) {
                 batch->addChild(engine::Sprite::createWithTexture(a));
             }
             root->addChild(batch);
         },
         1},
        {"invisible sprites",
         [&](engine::Node* root) {
             auto* s = engine::Sprite::createWithTexture(a);
             s->setVisible(false);
             root->addChild(s);
         },
         0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The count covers the whole scene, so what the previous case added has to go first.
        scene->removeAllChildren();
        c.build(scene.get());
        EXPECT_EQ(drawCalls(), c.calls);
    }
}

TEST_F(BatchTest, BatchNodeRefusesOtherTexturesAndNodes) {
    engine::testing::LogCapture log;
    // Of the three children added, one has another texture and one is no sprite. Both are refused
    // with one log entry apiece, which leaves a count of 1.
    auto* batch = engine::SpriteBatchNode::createWithTexture(texture("a"));
    batch->addChild(engine::Sprite::createWithTexture(texture("b")));
    batch->addChild(engine::Node::create());
    batch->addChild(engine::Sprite::createWithTexture(texture("a")));
    EXPECT_EQ(batch->getChildrenCount(), 1u);
    EXPECT_EQ(log.count("SpriteBatchNode"), 2u);
}

TEST_F(BatchTest, ClippingSplitsBatchesAndItsStencilRuns) {
    engine::Texture* a = texture("a");
    auto* clip = engine::ClippingNode::create(engine::Node::create());
    clip->addChild(engine::Sprite::createWithTexture(a));
    scene->addChild(engine::Sprite::createWithTexture(a));
    scene->addChild(clip);
    scene->addChild(engine::Sprite::createWithTexture(a));
    // The stencil is handed to create and not added as a child, yet it must start running together
    // with the clipping node, or actions on it would stand still.
    EXPECT_TRUE(clip->getStencil()->isRunning());

    // An empty stencil gets its picture later; actions on it run.
    clip->getStencil()->addChild(engine::Sprite::createWithTexture(a));
    // Moves 100 in one second, so half a second gives about 50. The check for more than 40 leaves
    // room for the size of the frame steps.
    clip->getStencil()->runAction(engine::MoveBy::create(1.0f, {100, 0}));
    // All four sprites use the same texture, so the split into four calls comes from the clipping
    // alone.
    EXPECT_EQ(drawCalls(), 4u) << "before, stencil, content, after";
    harness.advance(0.5f);
    EXPECT_GT(clip->getStencil()->getPositionX(), 40.0f);

    auto* replacement = engine::Node::create();
    // The clipping node is already running, so a new stencil has to start at once, and it has to
    // stop when the clipping node leaves the scene.
    clip->setStencil(replacement);
    EXPECT_TRUE(replacement->isRunning());
    clip->removeFromParent();
    EXPECT_FALSE(replacement->isRunning());
}

// With 100 particles a second living 0.25 seconds, about 25 are alive at a time, below the limit
// of 50. The tests' waiting times follow from these values and from the duration of 0.5, so change
// them together.
const char* kParticles = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>maxParticles</key><integer>50</integer>
<key>duration</key><real>0.5</real>
<key>particleLifespan</key><real>0.25</real>
<key>emissionRate</key><real>100</real>
<key>angle</key><real>90</real>
<key>speed</key><real>100</real>
<key>startParticleSize</key><real>8</real>
<key>finishParticleSize</key><real>-1</real>
<key>startColorRed</key><real>1</real><key>startColorAlpha</key><real>1</real>
<key>emitterType</key><integer>0</integer>
<key>textureFileName</key><string>dot.png</string>
<key>blendFuncSource</key><integer>770</integer>
<key>blendFuncDestination</key><integer>1</integer>
</dict></plist>)";

TEST_F(BatchTest, ParticlesEmitThenFinishAndRemoveThemselves) {
    std::string dir = harness.getWritablePath().string() + "/";
    // The picture must exist before create runs: a particle file whose texture cannot be found
    // gives null.
    ASSERT_TRUE(writePng(dir + "dot.png", 4, 4, quadrants));
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile(kParticles, dir + "burst.plist"));
    engine::ParticleSystem* burst = engine::ParticleSystem::create(dir + "burst.plist");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getBlendFunc(), engine::BlendFunc::additive());
    burst->setAutoRemoveOnFinish(true);
    scene->addChild(burst);
    // After 0.2 seconds at 100 a second about 20 particles exist, so more than 10 is a loose lower
    // bound.
    harness.advance(0.2f);
    EXPECT_GT(burst->getParticleCount(), 10u);
    EXPECT_LE(burst->getParticleCount(), 50u);
    EXPECT_EQ(drawCalls(), 1u) << "all particles in one call";
    // The total is now at least 0.55 seconds, past the duration of 0.5. Emission has stopped, but
    // late particles may still be alive.
    harness.advance(0.35f);
    EXPECT_FALSE(burst->isActive());
    // Longer than the 0.25 seconds a particle lives, so the last ones are gone and the system can
    // remove itself.
    harness.advance(0.3f);
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "removed once stopped and empty";
}

TEST_F(BatchTest, ParticleFilesThatDoNotLoadGiveNull) {
    engine::testing::LogCapture log;
    std::string dir = harness.getWritablePath().string() + "/";
    std::string noTexture = kParticles;
    // The 7 is the length of "dot.png". The result is still a well-formed particle file, so its
    // picture is the one thing it lacks.
    noTexture.replace(noTexture.find("dot.png"), 7, "gone.png");
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile(noTexture, dir + "orphan.plist"));
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile("<plist><dict>", dir + "broken.plist"));
    EXPECT_EQ(engine::ParticleSystem::create(dir + "missing.plist"), nullptr);
    EXPECT_EQ(engine::ParticleSystem::create(dir + "broken.plist"), nullptr);
    EXPECT_EQ(engine::ParticleSystem::create(dir + "orphan.plist"), nullptr);
}

TEST_F(BatchTest, ResetRestartsAStoppedSystem) {
    std::string dir = harness.getWritablePath().string() + "/";
    ASSERT_TRUE(writePng(dir + "dot.png", 4, 4, quadrants));
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile(kParticles, dir + "burst.plist"));
    engine::ParticleSystem* burst = engine::ParticleSystem::create(dir + "burst.plist");
    ASSERT_NE(burst, nullptr);
    scene->addChild(burst);
    // Stopped before any time has passed, so the wait below must not emit anything. The system
    // also has to stay in the scene while stopped and empty, so that it can be restarted.
    burst->stopSystem();
    harness.advance(0.5f);
    EXPECT_EQ(burst->getParticleCount(), 0u);
    burst->resetSystem();
    harness.advance(0.1f);
    EXPECT_TRUE(burst->isActive());
    EXPECT_GT(burst->getParticleCount(), 0u);
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "auto-remove is off by default";
}

} // namespace

namespace {

// A sprite keeps its last quad between frames: every change to what the quad is made from must show in the
// next one, exactly as a sprite made fresh in that state draws it.
TEST(SpriteQuadTest, EveryChangeShowsInTheNextQuad) {
    using engine::Sprite;
    struct Case {
        const char* what;
        std::function<void(Sprite*)> change;
    };
    const std::vector<Case> cases = {
        {"flip x", [](Sprite* s) { s->setFlippedX(true); }},
        {"flip y", [](Sprite* s) { s->setFlippedY(true); }},
        {"rect", [](Sprite* s) { s->setTextureRect({2, 2, 4, 4}); }},
        {"rotated rect", [](Sprite* s) { s->setTextureRect({0, 0, 4, 8}, true, {8, 4}); }},
        {"offset", [](Sprite* s) { s->setOffsetPosition({1, -1}); }},
        {"content size", [](Sprite* s) { s->setContentSize({16, 12}); }},
        {"texture re-made larger",
         [](Sprite* s) {
             // This change goes through the texture and calls no setter on the sprite, so the
             // sprite has to notice it by itself. Its 8 by 8 rect now covers a quarter of the
             // picture instead of all of it.
             engine::RefPtr<engine::Image> image = makeImage(16, 16, quadrants);
             ASSERT_TRUE(s->getTexture()->initWithImage(image.get()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::RefPtr<engine::Image> image = makeImage(8, 8, quadrants);
        // A key of its own for each case keeps a texture that one case re-makes from reaching the
        // others.
        engine::RefPtr<engine::Texture> texture(
            engine::TextureCache::shared().addImage(image.get(), std::string("quad cache ") + c.what));
        ASSERT_NE(texture, nullptr);
        // The getLocalQuad call that follows makes the sprite store a quad before the change.
        // Without it both sprites would build their first quad afterwards, and a stale one could
        // not be detected.
        engine::RefPtr<Sprite> kept(Sprite::createWithTexture(texture.get(), {0, 0, 8, 8}));
        (void)kept->getLocalQuad();
        c.change(kept.get());
        // Gets the same rect and the same change but has no earlier quad, so its result serves as
        // the expected value.
        engine::RefPtr<Sprite> fresh(Sprite::createWithTexture(texture.get(), {0, 0, 8, 8}));
        c.change(fresh.get());
        // The texture case re-makes the shared texture a second time; harmless, it is the same size again.
        const Sprite::Quad want = fresh->getLocalQuad();
        const Sprite::Quad got = kept->getLocalQuad();
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(got.corners[i].position, want.corners[i].position) << "corner " << i;
            EXPECT_EQ(got.corners[i].texCoord, want.corners[i].texCoord) << "corner " << i;
        }
    }
}

} // namespace
