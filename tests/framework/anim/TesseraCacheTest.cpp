/*
 * Checks the pools that hand out particle, spine and sprite nodes: when a node is reused, how it
 * is reset, and how pools grow, fail and are emptied. A pooled node is free once it has no parent;
 * when none is free, a new one is made. The registry behind the static calls belongs to the
 * process, so TearDown clears it and its callbacks, and checks that need an untouched registry or
 * log run only in a process of their own. Pool growth is counted on a small pool class defined
 * here, away from the registry.
 */
#include "framework/anim/TesseraCache.h"

#include "support/Relaunch.h"

#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"

#include "framework/anim/NodeCaches.h"
#include "framework/anim/ParticleCache.h"
#include "framework/anim/SpineAnimation.h"
#include "framework/fixtures/Pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kParticle = "particle/hud_spark.plist"; // lasts 0.3 s
constexpr const char* kSkeleton = "spine/demo_rig.json";
constexpr const char* kImage = "res/board_mask.png";
constexpr const char* kFrame = "cache_frame.png";

class TesseraCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/"});
        scene = harness.runScene(engine::Scene::create());
    }
    void TearDown() override {
        // The registry lives for the process: leave it empty and silent for the next test.
        TesseraCache::clearAll();
        // A test's callback may capture its local variables by reference. Left in place, it would
        // run after they are gone.
        TesseraCache::setParticleResetCallback({});
        TesseraCache::setSpineAnimationResetCallback({});
        TesseraCache::setSpriteResetCallback({});
        engine::FileUtils::shared().setSearchPaths(m_paths);
    }

    std::vector<std::string> m_paths = engine::FileUtils::shared().getSearchPaths();
    // Provides the sprite frame that kFrame names. Its texture is cached under the key
    // "fixture:cache_frame.png".
    fixtures::FramePicture frame{kFrame, 8, 8};
    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
};

TEST_F(TesseraCacheTest, NodeIsHandedOutAgainOnlyAfterLeavingItsParent) {
    engine::Sprite* first = TesseraCache::getSprite(kFrame);
    ASSERT_NE(first, nullptr);
    scene->addChild(first);
    // The first sprite still has a parent, so the pool has to make another.
    engine::Sprite* second = TesseraCache::getSprite(kFrame);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    scene->addChild(second);
    first->removeFromParent();
    harness.step(); // the pool's reference keeps it past the frame
    // The second sprite is still in the scene, so the first is the only free one.
    EXPECT_EQ(TesseraCache::getSprite(kFrame), first);
}

TEST_F(TesseraCacheTest, SpriteNamesAreFramesFirstThenImageFiles) {
    engine::Sprite* fromFrame = TesseraCache::getSprite(kFrame);
    ASSERT_NE(fromFrame, nullptr);
    EXPECT_EQ(fromFrame->getTexture(), engine::TextureCache::shared().getTextureForKey("fixture:cache_frame.png"));
    // No sprite frame has this name, so the lookup falls through to the image file.
    engine::Sprite* fromFile = TesseraCache::getSprite(kImage);
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->getTexture(), engine::TextureCache::shared().addImage(kImage));
}

TEST_F(TesseraCacheTest, PooledNodesComeBackReset) {
    tessera::SpineAnimation* spine = TesseraCache::getSpineAnimation(kSkeleton, "");
    ASSERT_NE(spine, nullptr);
    engine::ParticleSystem* particles = TesseraCache::getParticle(kParticle);
    ASSERT_NE(particles, nullptr);
    scene->addChild(spine);
    scene->addChild(particles);
    spine->setRotation(45);
    spine->setOpacity(10);
    // Longer than the 0.3 s effect. The check that it has stopped gives the later isActive a
    // meaning: the pool must have restarted it.
    harness.advance(0.5f); // the burst is over
    ASSERT_FALSE(particles->isActive());
    spine->removeFromParent();
    particles->removeFromParent();

    EXPECT_EQ(TesseraCache::getSpineAnimation(kSkeleton, ""), spine);
    EXPECT_EQ(spine->getRotation(), 0);
    EXPECT_EQ(spine->getOpacity(), 255);
    EXPECT_EQ(TesseraCache::getParticle(kParticle), particles);
    EXPECT_TRUE(particles->isActive());
    // Active with no particles yet: the effect starts from the beginning.
    EXPECT_EQ(particles->getParticleCount(), 0u);
}

TEST_F(TesseraCacheTest, ResetCallbackSeesEveryNodeHandedOut) {
    std::vector<engine::Node*> seen;
    auto record = [&](engine::Node* node) { seen.push_back(node); };
    TesseraCache::setParticleResetCallback(record);
    TesseraCache::setSpineAnimationResetCallback(record);
    TesseraCache::setSpriteResetCallback(record);
    // A braced list is evaluated from left to right, so the order of the calls is fixed and can be
    // compared with the order of the callbacks.
    std::vector<engine::Node*> handed = {TesseraCache::getParticle(kParticle),
                                         TesseraCache::getSpineAnimation(kSkeleton, ""),
                                         TesseraCache::getSprite(kFrame)};
    scene->addChild(handed.back());
    handed.push_back(TesseraCache::getSprite(kFrame)); // a second, the first being on screen
    EXPECT_EQ(seen, handed);
}

TEST_F(TesseraCacheTest, UnknownKindHasNoPool) {
    // Makes sure the registry exists, so that the null below comes from the unknown kind and not
    // from a missing registry.
    TesseraCache::shared();
    EXPECT_EQ(TesseraCache::getCachedObject({kFrame}, 3), nullptr);
    engine::testing::LogCapture log;
    TesseraCache::preloadCachedObject({kFrame}, 3, 1);
    EXPECT_TRUE(log.contains("no pool of kind 3"));
}

TEST_F(TesseraCacheTest, ClearAllCreatesTheRegistryAndEmptiesEveryPool) {
    // The registry outlives tests: this check needs a process where nothing made it yet.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    // Without a registry the lookup returns null and does not create one, as the second lookup
    // below confirms.
    ASSERT_EQ(TesseraCache::getCachedObject({kFrame}, TesseraCache::kSprite), nullptr) << "a fresh process";
    // Clears only what exists: it leaves the registry unmade, unlike clearAll, after which the
    // same lookup gives a sprite.
    TesseraCache::clearAllCachedObjects();
    EXPECT_EQ(TesseraCache::getCachedObject({kFrame}, TesseraCache::kSprite), nullptr) << "made the registry";

    TesseraCache::clearAll();
    ASSERT_NE(TesseraCache::getCachedObject({kFrame}, TesseraCache::kSprite), nullptr);
}

TEST_F(TesseraCacheTest, ClearingEmptiesThePoolsItNames) {
    // Nodes kept alive here, so that a fresh node cannot reuse an old one's address.
    const engine::RefPtr<engine::Node> particle = TesseraCache::getParticle(kParticle);
    const engine::RefPtr<engine::Node> spine = TesseraCache::getSpineAnimation(kSkeleton, "");
    const engine::RefPtr<engine::Node> sprite = TesseraCache::getSprite(kFrame);
    TesseraCache::clearAll();
    EXPECT_NE(TesseraCache::getParticle(kParticle), particle.get());
    EXPECT_NE(TesseraCache::getSpineAnimation(kSkeleton, ""), spine.get());
    EXPECT_NE(TesseraCache::getSprite(kFrame), sprite.get());

    // A pool built outside the registry, to show that clearing one file drops that file's nodes
    // and leaves the other file's node in place.
    ParticleCacheImpl pool;
    const engine::RefPtr<engine::Node> spark = pool.get({kParticle});
    const engine::RefPtr<engine::Node> other = pool.get({"particle/coins_light.plist"});
    pool.clearCacheForFile(kParticle);
    EXPECT_NE(pool.get({kParticle}), spark.get());
    EXPECT_EQ(pool.get({"particle/coins_light.plist"}), other.get());
    pool.clear();
}

TEST_F(TesseraCacheTest, MissingResourceGivesNullAndLogsOnce) {
    // A missing resource is logged once per run.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    engine::testing::LogCapture log;
    EXPECT_EQ(TesseraCache::getSprite("none.png"), nullptr);
    EXPECT_EQ(TesseraCache::getSprite("none.png"), nullptr);
    // Asks for three nodes of a missing file, and the get after it tries again, yet a single log
    // line is expected for that name.
    TesseraCache::preload({"none.plist"}, TesseraCache::kParticle, 3);
    EXPECT_EQ(TesseraCache::getParticle("none.plist"), nullptr);
    EXPECT_EQ(log.count("cannot make a node of 'none.png'"), 1u);
    EXPECT_EQ(log.count("cannot make a node of 'none.plist'"), 1u);
    // A good resource in the same pool still works.
    EXPECT_NE(TesseraCache::getSprite(kFrame), nullptr);
}

// A pool of plain nodes that counts what it makes; "bad" cannot be made.
class CountingPool final : public CacheBase {
public:
    // Drops the nodes but leaves `made` as it is, so the count covers the pool's whole life.
    void clear() override { releaseAllPools(); }
    engine::Node* create(const Keys& keys) override {
        // Counted before the result is known, so failed attempts show up too. The next line reads
        // the first key, so an empty key list must be turned down before it gets here.
        ++made;
        return keys[0] == "bad" ? nullptr : engine::Node::create();
    }
    // The same rule of being free as in the tests above: a node in the scene is not handed out
    // again.
    bool isObjectValid(engine::Node* node) override { return node->getParent() == nullptr; }
    int made = 0;
};

TEST_F(TesseraCacheTest, PoolsGrowByOneOnlyWhenNoNodeIsFree) {
    CountingPool pool;
    pool.preload({"a"}, 2);
    EXPECT_EQ(pool.made, 2);
    // Adding each node to the scene takes it out of circulation, so the second get cannot return
    // the first node.
    for (int i = 0; i < 2; ++i) {
        scene->addChild(pool.get({"a"}));
    }
    EXPECT_EQ(pool.made, 2) << "both came from the preload";
    scene->addChild(pool.get({"a"}));
    EXPECT_EQ(pool.made, 3);

    pool.preload({"b"}, 0); // the empty pool only
    EXPECT_EQ(pool.made, 3);
    EXPECT_NE(pool.get({"b"}), nullptr);
    EXPECT_EQ(pool.made, 4) << "one for the empty pool, not one more for a missing pool";

    engine::testing::LogCapture quiet;
    EXPECT_EQ(pool.get({"bad"}), nullptr);
    // From 4 to 6: one attempt to fill the new pool for "bad", then one more because no free node
    // was found in it.
    EXPECT_EQ(pool.made, 6) << "the first preload and the one extra try";
    EXPECT_EQ(pool.get({}), nullptr);
}

TEST_F(TesseraCacheTest, StandAloneParticlePoolIsItsOwn) {
    // The same file is asked for in both caches. Different nodes show that they do not share a
    // pool.
    engine::ParticleSystem* own = ParticleCache::shared()->getParticle(kParticle);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(TesseraCache::getParticle(kParticle), own);
    // Once it has a parent the node is taken, so this cache too has to make another.
    scene->addChild(own);
    EXPECT_NE(ParticleCache::shared()->getParticle(kParticle), own);
    own->removeFromParent();
}

} // namespace
