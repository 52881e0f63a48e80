// A new player's first tangram game, as home opens it at level 10: the guided puzzle played by touches, the
// finish into picture 1, back home with the chosen skin; then a relaunch on the same folder, where the pages
// open instead and START gives the normal game.
#include "TangramScreenFixture.h"
#include "tests/support/Relaunch.h"

#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"
#include "framework/widgets/FlatButton.h"

#include "classic/LevelManager.h"
#include "tangram/BigPuzzleScene.h"
#include "tangram/BigPuzzleWidget.h"
#include "tangram/PuzzlePageView.h"
#include "tangram/TangramTutorial.h"

#include <cstdlib>
#include <unistd.h>

namespace tangramscreens {
namespace {

// Both switch and payload: when set, this process is the second one, and the value is the writable
// folder it reuses. The scenario skips when it is set and the relaunch test skips when it is not,
// so a full run of the binary executes just the first. TangramScreenEnvironment reads the same
// name from its own literal, so the two must change together.
constexpr const char* kRelaunchDir = "TESSERA_TANGRAM_RELAUNCH_DIR";

// A missing label gives a text no caller expects, so the comparison fails with a readable message
// instead of a null dereference.
std::string labelText(const engine::Node* scene, const char* id) {
    const auto* label = tessera::findChildById<engine::Label>(scene, id);
    return label != nullptr ? label->getString() : "<none>";
}
engine::Scene* running() {
    return engine::Director::shared()->getRunningScene();
}

/// What home's tangram button does on a fresh install: the first puzzle of picture 1, guided.
TangramTutorial* startTangramAsHomeDoes() {
    TangramPuzzleStore* store = TangramPuzzleStore::shared();
    store->loadBigPuzzles(nullptr);
    if (store->getBigPuzzles().empty()) {
        return nullptr;
    }
    TangramBigPuzzle* first = store->getBigPuzzles().front().get();
    first->loadData(nullptr);
    if (first->getData() == nullptr || first->getData()->getSubPuzzles().empty()) {
        return nullptr;
    }
    auto* tutorial = tessera::pushSceneWithAnim<TangramTutorial>("trans/big_pic_to_tangram",
                                                                 first->getData()->getSubPuzzles().front().get());
    // The flag is cleared once the push has succeeded; a start that fails leaves it as it was.
    if (tutorial != nullptr) {
        Settings::set(Settings::kFirstTangram, false);
    }
    return tutorial;
}

class TutorialScenarioTest : public TangramScreenTest {
protected:
    void SetUp() override {
        // GoogleTest still calls TearDown after a skip here, and the base TearDown dereferences
        // the server that only the base SetUp creates. TearDown therefore repeats this condition.
        if (std::getenv(kRelaunchDir) != nullptr) {
            GTEST_SKIP() << "the first process runs the scenario";
        }
        TangramScreenTest::SetUp();
        tessera::loadStrings();
    }
    void TearDown() override {
        if (std::getenv(kRelaunchDir) == nullptr) {
            SkinManager::shared()->setPermanent(SkinManager::shared()->getDefaultSkin());
            TangramScreenTest::TearDown();
        }
    }
    template <typename T> T* runUntil() {
        // At most 480 frames of 1/60 s, and none if the scene is already running. The cast after
        // the loop turns a timeout into null.
        for (int i = 0; i < 8 * 60 && dynamic_cast<T*>(running()) == nullptr; ++i) {
            frames(1);
        }
        return dynamic_cast<T*>(running());
    }
};

TEST_F(TutorialScenarioTest, AtLevelTenTheGuidedGameEndsInPictureOneAndHomeKeepsTheChosenSkin) {
    ASSERT_TRUE(Settings::getBool(Settings::kFirstTangram, true));
    LevelManager::shared()->updateData(json{{"cur_level", 10}, {"cur_level_score", 0}});
    ASSERT_EQ(LevelManager::shared()->curLevel, 10);
    SkinManager* skins = SkinManager::shared();
    // Has to follow the level update: the skin picked below needs level 10 and must already be
    // unlocked.
    skins->verifySkinUnlock();
    Skin* chosen = nullptr;
    for (Skin* skin : skins->getSkins()) {
        // A skin without the value counts as 0 and is passed over; with several matches the last
        // one wins.
        if (skin->getInt("unlockLevel", 0) == 10) {
            chosen = skin;
        }
    }
    ASSERT_NE(chosen, nullptr);
    ASSERT_FALSE(skins->isLocked(chosen));
    skins->setPermanent(chosen);

    TangramTutorial* tutorial = startTangramAsHomeDoes();
    ASSERT_NE(tutorial, nullptr);
    play(1);
    ASSERT_EQ(running(), tutorial);
    // Holds the scene through the finish, when it may leave the stack while the test still uses
    // the pointer.
    const engine::RefPtr<TangramTutorial> keep(tutorial);
    // The guided game shows the default skin although another was made permanent; the chosen one
    // is expected again after the way back.
    EXPECT_EQ(skins->getActiveSkin(), skins->getDefaultSkin());
    EXPECT_FALSE(Settings::getBool(Settings::kFirstTangram, true));

    // Another piece does not move; the guided one a cell off goes home.
    TangramShape* first = tutorial->getShapes()[static_cast<size_t>(tutorial->getGuidedIndex())];
    TangramShape* other = first == tutorial->getShapes()[0] ? tutorial->getShapes()[1] : tutorial->getShapes()[0];
    const engine::Vec2 otherAt = other->getPosition();
    dragTo(tutorial, other, solutionOf(other));
    EXPECT_EQ(other->getPosition(), otherAt);
    dragTo(tutorial, first, solutionOf(first) + IVec2{1, 0});
    play(0.5f);
    EXPECT_EQ(first->getPosition(), first->getHomePosition());

    // Each placed piece moves the guide on, so the index is read afresh every pass, and it is
    // negative once no piece is left. The cap of 10 ends the loop if a piece never snaps.
    for (int n = 0; n < 10 && tutorial->getGuidedIndex() >= 0; ++n) {
        TangramShape* shape = tutorial->getShapes()[static_cast<size_t>(tutorial->getGuidedIndex())];
        dragTo(tutorial, shape, solutionOf(shape));
        EXPECT_TRUE(shape->isInContainer());
    }
    ASSERT_TRUE(tutorial->isGameOver());

    auto* pages = runUntil<BigPuzzleScene>();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getPageView()->getCurrentPageIndex(), 0);
    BigPuzzleWidget* page = pages->getCurrentPage();
    ASSERT_NE(page, nullptr);
    bool inserted = false;
    // Looked for before each frame, for up to 90 frames or 1.5 s, so the node counts even if it is
    // gone again later.
    for (int i = 0; i < 90 && !inserted; ++i) {
        inserted = page->getContainer()->getChildByName("result") != nullptr;
        frames(1);
    }
    EXPECT_TRUE(inserted);
    play(3);
    EXPECT_EQ(labelText(pages, "label_level"), "1/6");
    EXPECT_FALSE(Settings::getBool(Settings::kFirstTangram, true));

    harness.tapNode(tessera::findChildById<engine::Node>(pages, "btn_back"));
    EXPECT_NE(runUntil<PlainScene>(), nullptr) << "home";
    EXPECT_EQ(skins->getActiveSkin(), chosen);

    // Queued writes must be on disk before the second process opens the same folder. The launch
    // also has to happen inside the test, since TearDown clears the settings.
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    EXPECT_EQ(testsupport::runThisBinary("TutorialRelaunch.OpensThePagesAndTheNormalGame",
                                         {{kRelaunchDir, engine::FileUtils::shared().getWritablePath()}}),
              0);
}

// A plain test, not one on the fixture: the fixture's SetUp clears the settings and deletes the
// puzzle rows that this process is here to read back.
TEST(TutorialRelaunch, OpensThePagesAndTheNormalGame) {
    if (std::getenv(kRelaunchDir) == nullptr) {
        GTEST_SKIP() << "runs as the second process of the tutorial scenario";
    }
    // Replaces the search paths from the environment's relaunch branch, which lack the build
    // folder; the writable path set there stays.
    engine::FileUtils::shared().setSearchPaths({TESSERA_BUILD_RESOURCE_DIR "/", TESSERA_SOURCE_DIR "/resources/"});
    for (const char* sheet : {"res/main.plist", "res/tangram.plist", "res/shop.plist"}) {
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }
    ASSERT_TRUE(CoinManager::setStoreKey("Test-store-key16"));
    JavaSide::setConfig(json::parse(R"({"adsReady": true, "adSdkInited": true, "bannerHeight": 150})"));
    tessera::loadStrings();
    engine::testing::Harness harness;
    harness.runScene(tessera::create<PlainScene>(static_cast<tessera::SceneState*>(nullptr)));
    // Home's tangram button once the first game is behind: the pages.
    EXPECT_FALSE(Settings::getBool(Settings::kFirstTangram, true));
    ASSERT_NE(tessera::pushSceneWithAnim<BigPuzzleScene>("trans/fade_in"), nullptr);
    harness.advance(1);
    auto* pages = dynamic_cast<BigPuzzleScene*>(running());
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getPageView()->getCurrentPageIndex(), 0);
    EXPECT_EQ(labelText(pages, "label_level"), "1/6");
    harness.tapNode(tessera::findChildById<engine::Node>(pages, "btn_play"));
    harness.advance(1.5f);
    auto* game = TangramGameScene::getCurrent();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(dynamic_cast<TangramTutorial*>(game), nullptr);
    const TangramBigPuzzle* first = TangramPuzzleStore::shared()->getBigPuzzles().front().get();
    ASSERT_NE(first->getData(), nullptr);
    // Index 1, because the first process finished puzzle 0 and play continues with the next one.
    EXPECT_EQ(game->getPuzzle(), first->getData()->getSubPuzzles().at(1).get()) << "the second puzzle";
    for (const char* id : {"btn_back", "btn_restart", "btn_hint"}) {
        const auto* node = tessera::findChildById<engine::Node>(game, id);
        ASSERT_NE(node, nullptr) << id;
        EXPECT_TRUE(node->isVisible()) << id;
    }
    // _exit flushes no stdio buffers and runs no exit handlers, so the test output is flushed by
    // hand. The status is what the first process compares with 0. A failed ASSERT returns earlier
    // and leaves through the normal end of the test run.
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
}

} // namespace
} // namespace tangramscreens
