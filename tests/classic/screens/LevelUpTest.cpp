// The player-level chain on the real classic scene: one reward icon per level, each made at the previous one's
// "callback", each reward granted once, onDone once after the last; the flying experience with its touch shield.

#include "GameSceneFixture.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "framework/layout/Align.h"
#include "framework/widgets/ShallowTouches.h"

#include "classic/CollectItemAnimation.h"
#include "classic/FlyExpAnimation.h"
#include "classic/LevelManager.h"
#include "classic/LevelProgress.h"
#include "classic/LevelUpAnimation.h"
#include "economy/CoinManager.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using classictest::GameSceneTest;
using engine::testing::Harness;
using nlohmann::json;

// Looks at direct children only, in the order getChildren gives them. The cast accepts subclasses
// of T as well. The pointers hold no reference, so a test that lets frames run and then looks at a
// node again keeps it in a RefPtr.
template <typename T> std::vector<T*> childrenOf(const engine::Node* parent) {
    std::vector<T*> found;
    for (engine::Node* child : parent->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child)) {
            found.push_back(typed);
        }
    }
    return found;
}

// Each event is a JSON array with its name at index 0; an empty array or a name that is not a
// string throws. Order and repeats are kept, so the caller can compare the whole sequence. rfind
// with position 0 can match only at the start: "Level_clear" lets through both "Level_clear_5" and
// "Level_clear".
std::vector<std::string> eventNames(const json& events, const std::string& prefix) {
    std::vector<std::string> names;
    for (const json& e : events) {
        const std::string name = e.at(0).get<std::string>();
        if (name.rfind(prefix, 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

/// Level 4 with no experience: 3600 experience rises to 5 (unlocking the wood skin, the only one that level
/// allows once the seasonal one is unlocked) and then to 6 (no skin left: a rotate item).
class LevelUpTest : public GameSceneTest {
protected:
    void SetUp() override {
        // First: the skin store's reset unlocks what the level allows.
        setLevel4();
        GameSceneTest::SetUp();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/card.plist");
        SkinManager* skins = SkinManager::shared();
        skins->unlockSkin(skins->getChristmasSkin());
        viewUnlockedSkins();
        // Puts the level state back after the base set-up and the skin calls, so each test starts
        // at level 4 with a score of 0 whatever those did.
        setLevel4();
        // The returned calls are dropped on purpose: this empties the record of what set-up itself
        // caused.
        testing_jni::JavaSide::takeCalls();
    }

    static void setLevel4() {
        LevelManager* levels = LevelManager::shared();
        levels->curLevel = 4;
        levels->curLevelScore = 0;
        levels->curLevelConfig = 2;
        levels->saveData();
    }

    static Skin* wood() { return SkinManager::shared()->getSkinById(1); }
    static int rotates() { return CoinManager::shared()->getCount(kRotate); }
};

TEST_F(LevelUpTest, TwoLevelsPlayTwoRewardsOneAfterTheOthersCallback) {
    GameScene* game = enter();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(SkinManager::shared()->isLocked(wood()));
    const int rotatesBefore = rotates();
    int done = 0;
    // done is captured by reference, so it counts calls rather than just noting one. This lets the
    // test tell a missing onDone from a repeated one.
    LevelManager::shared()->addExp(3600, [&] { ++done; });

    std::vector<LevelUpAnimation*> shown = childrenOf<LevelUpAnimation>(game);
    // No frame has run yet, so the first icon must be made inside addExp itself. The fatal check
    // also guards front(), which must not be called on an empty vector.
    ASSERT_EQ(shown.size(), 1u) << "the second waits for the first's callback";
    // The reference keeps the node valid after it leaves the scene; the getParent check at the end
    // of the test depends on that.
    engine::RefPtr<LevelUpAnimation> first(shown.front());
    EXPECT_TRUE(first->skinReward);
    EXPECT_EQ(first->getLocalZOrder(), 500);
    // The reward is granted when its icon is made, not when it lands: the skin is already open
    // here. The rotate count and level 6 belong to the second rise, which has not begun.
    EXPECT_FALSE(SkinManager::shared()->isLocked(wood()));
    EXPECT_EQ(rotates(), rotatesBefore);
    EXPECT_EQ(LevelManager::shared()->curLevel, 5);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(classictest::shows(first->rewardIcon, "get/get_skin_1.png"), true);
    // It starts on the bar's chest.
    auto* bar = node<LevelProgress>(game, "level_progress");
    ASSERT_NE(bar, nullptr);
    harness.step();
    EXPECT_NEAR(first->rewardIcon->getPositionX(), bar->getChestWorldPosition().x, 0.5);
    EXPECT_NEAR(first->rewardIcon->getPositionY(), bar->getChestWorldPosition().y, 0.5);

    engine::RefPtr<LevelUpAnimation> second;
    // Polls frame by frame instead of advancing in one go, so the loop stops on the very frame the
    // second icon appears. Both must be children at once: had the first left earlier, the count
    // would never reach 2 and the check after the loop would fail once 5 simulated seconds were
    // up.
    for (float t = 0; t < 5 && !second; t += Harness::kFrame) {
        harness.step();
        shown = childrenOf<LevelUpAnimation>(game);
        if (shown.size() == 2) {
            second = shown.back();
        }
    }
    ASSERT_TRUE(second);
    EXPECT_EQ(first->getParent(), game) << "the first is still flying at its callback";
    EXPECT_FALSE(second->skinReward);
    EXPECT_TRUE(classictest::shows(second->rewardIcon, "level/img_rotate.png"));
    EXPECT_EQ(rotates(), rotatesBefore + 1);
    EXPECT_EQ(LevelManager::shared()->curLevel, 6);
    EXPECT_EQ(done, 0);

    harness.advance(6);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(rotates(), rotatesBefore + 1) << "each reward once";
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), nullptr);
    // Nothing is left over: the 3600 experience is used up exactly by the rises from 4 to 5 and
    // from 5 to 6.
    EXPECT_EQ(LevelManager::shared()->curLevelScore, 0);
    // Each rise reports a name with the level reached and then the plain name, in that order. The
    // parentheses around the expected vector keep the macro from splitting its braces at the
    // commas.
    EXPECT_EQ(eventNames(testing_jni::JavaSide::takeEvents(), "Level_clear"),
              (std::vector<std::string>{"Level_clear_5", "Level_clear", "Level_clear_6", "Level_clear"}));
    EXPECT_EQ(bar->getLevelLabel()->getString(), "6");
}

TEST_F(LevelUpTest, WithoutAClassicSceneEachRiseStillGrantsItsRewardAndTheChainGoesOnAtOnce) {
    ASSERT_EQ(GameScene::getCurrent(), nullptr);
    ASSERT_TRUE(SkinManager::shared()->isLocked(wood()));
    const int rotatesBefore = rotates();
    int done = 0;
    LevelManager::shared()->addExp(3600, [&] { ++done; });
    // With no icon to wait for, the whole chain runs inside addExp, so the count is 1 before any
    // frame has passed.
    EXPECT_EQ(done, 1);
    EXPECT_EQ(LevelManager::shared()->curLevel, 6);
    EXPECT_FALSE(SkinManager::shared()->isLocked(wood()));
    EXPECT_EQ(rotates(), rotatesBefore + 1);
    EXPECT_EQ(LevelUpAnimation::show(), nullptr);
    // Lets a second pass to show that nothing was left scheduled that would call onDone again.
    harness.advance(1);
    EXPECT_EQ(done, 1);
}

TEST_F(LevelUpTest, FlyingExperienceArrivesAfterItsDelayAndShieldsUntilTheChainEnds) {
    GameScene* game = enter();
    ASSERT_NE(game, nullptr);
    // A stand-in for the game-over dialog, which holds its own bar.
    engine::Node* dialog = engine::Node::create();
    game->addChild(dialog, 500);
    const engine::Vec2 from(375, 700);
    auto* fly = tessera::make<FlyExpAnimation>(dialog, 3600, from);
    ASSERT_NE(fly, nullptr);
    engine::RefPtr<FlyExpAnimation> keep(fly);
    EXPECT_EQ(childrenOf<engine::Sprite>(fly).size(), 6u);
    auto* bar = node<LevelProgress>(game, "level_progress");
    const engine::Vec2 head = bar->getHeadWorldPosition();
    // The start points are scattered around from: x within 215 to 535 and y within 600 to 800.
    // Each trail is therefore checked against the angle from its own start to the bar's head, not
    // one shared angle.
    for (engine::Sprite* trail : childrenOf<engine::Sprite>(fly)) {
        const engine::Vec2 start = trail->getPosition();
        EXPECT_LE(std::fabs(start.x - from.x), 160);
        EXPECT_LE(std::fabs(start.y - from.y), 100);
        EXPECT_NEAR(trail->getRotation(), trailRotation(start, head), 1e-4);
        EXPECT_EQ(trail->getOpacity(), 0);
    }
    EXPECT_EQ(childrenOf<tessera::ShallowTouches>(fly).size(), 1u);

    int frames = 0;
    // The level leaves 4 only when the experience is added, so the frame count measures the delay.
    // The limit of 200 frames ends the loop if that never happens.
    while (LevelManager::shared()->curLevel == 4 && frames < 200) {
        harness.step();
        ++frames;
    }
    // Time is counted in whole frames here, hence a tolerance of one and a half frames around 1.08
    // seconds.
    EXPECT_NEAR(static_cast<float>(frames) * Harness::kFrame, 1.08f, 1.5f * Harness::kFrame);
    harness.advance(3);
    EXPECT_EQ(childrenOf<engine::Sprite>(fly).size(), 0u) << "the trails have landed and gone";
    EXPECT_EQ(childrenOf<tessera::ShallowTouches>(fly).size(), 1u) << "the second level-up is still running";
    harness.advance(4);
    // The shield outlives the trails because it waits for the end of the level chain, not for the
    // landing.
    EXPECT_TRUE(childrenOf<tessera::ShallowTouches>(fly).empty());
    EXPECT_EQ(fly->getParent(), dialog) << "the emptied node stays";
}

// The plain scene has no level bar to fly to. Creation then yields null and leaves no child
// behind, yet the 300 is credited at once, starting from the score of 0 set in SetUp, and one log
// entry names the class.
TEST_F(LevelUpTest, WithoutABarTheExperienceIsStillAdded) {
    engine::testing::LogCapture log;
    auto* fly = tessera::make<FlyExpAnimation>(scene.get(), 300, engine::Vec2(100, 100));
    EXPECT_EQ(fly, nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(LevelManager::shared()->curLevelScore, 300);
    EXPECT_EQ(log.count("FlyExpAnimation"), 1u);
}

TEST_F(LevelUpTest, ACollectedItemFliesToItsCounterAndShowsTheAmount) {
    // Neither a classic nor a tangram scene: the picture stays where it is.
    engine::Sprite* loose = engine::Sprite::createWithFrameOrFile("level/img_rotate.png");
    scene->addChild(loose);
    CollectItemAnimation::show(loose, kRotate, 3, 0);
    EXPECT_EQ(loose->getParent(), scene.get());

    GameScene* game = enter();
    ASSERT_NE(game, nullptr);
    engine::Sprite* picture = engine::Sprite::createWithFrameOrFile("level/img_rotate.png");
    game->addChild(picture);
    picture->setPosition(375, 700);
    // Taken before the flight starts, because the picture is removed on arrival and its parent is
    // read after that.
    engine::RefPtr<engine::Sprite> keep(picture);
    CollectItemAnimation::show(picture, kRotate, 3, 0.2f);
    auto* animation = dynamic_cast<CollectItemAnimation*>(picture->getParent());
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->getParent(), game);
    EXPECT_EQ(animation->getLocalZOrder(), 500);
    // The picture now has a new parent, so its local position proves nothing. Comparing world
    // positions shows that the move did not make it jump.
    EXPECT_EQ(picture->convertToWorldSpace(tessera::getCenter(picture)),
              game->convertToWorldSpace(engine::Vec2(375, 700)))
        << "it keeps its place on screen";
    engine::RefPtr<CollectItemAnimation> keepAnimation(animation);
    // This time includes the 0.2 second delay passed to show. The amount is looked for while the
    // animation is still in the scene; after a further 1.5 seconds both are gone.
    harness.advance(1.45f);
    engine::Label* amount = nullptr;
    for (engine::Node* child : animation->getChildren()) {
        amount = amount != nullptr ? amount : dynamic_cast<engine::Label*>(child);
    }
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getString(), "+ 3");
    harness.advance(1.5f);
    EXPECT_EQ(picture->getParent(), nullptr) << "the picture has arrived and gone";
    EXPECT_EQ(animation->getParent(), nullptr);
}

// The expected values fit 90 plus the arctangent of dy/dx in degrees: (10, 0) gives 90 + 0 = 90,
// (0, -10) gives 90 - 90 = 0 and (-10, 10) gives 90 - 45 = 45. Equal points have no direction, as
// the quotient would be 0/0, so that case must return exactly 0.
TEST(FlyExpTrailTest, ATrailStartingAtItsTargetIsNotTurned) {
    EXPECT_EQ(trailRotation({10, 10}, {10, 10}), 0.0f);
    EXPECT_NEAR(trailRotation({0, 0}, {10, 0}), 90.0f, 1e-4);
    EXPECT_NEAR(trailRotation({0, 0}, {0, -10}), 0.0f, 1e-4);
    EXPECT_NEAR(trailRotation({0, 0}, {-10, 10}), 45.0f, 1e-4);
}

} // namespace
