// A whole picture played as a player plays it: the pages pushed as home pushes them, six puzzles solved by
// touches, each figure flown into the picture, the reveal and the reward collected, then a relaunch on the
// same folder that opens on the next picture with the first one complete.
#include "TangramScreenFixture.h"
#include "tests/support/Relaunch.h"

#include "engine/scene/SpriteBatchNode.h"
#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"
#include "framework/widgets/FlatButton.h"

#include "tangram/BigPictureDoneDialog.h"
#include "tangram/BigPuzzleScene.h"
#include "tangram/BigPuzzleWidget.h"
#include "tangram/PuzzlePageView.h"

#include <algorithm>
#include <cstdlib>

namespace tangramscreens {
namespace {

// Doubles as switch and argument: when it is set, this process is the second one, and its value is
// the writable folder of the first.
constexpr const char* kRelaunchDir = "TESSERA_TANGRAM_RELAUNCH_DIR";

std::string labelText(const engine::Node* scene, const char* id) {
    const auto* label = tessera::findChildById<engine::Label>(scene, id);
    return label != nullptr ? label->getString() : "<none>";
}
std::string playText(const engine::Node* scene) {
    const auto* button = tessera::findChildById<tessera::FlatButton>(scene, "btn_play");
    return button != nullptr && button->getLabel() != nullptr ? button->getLabel()->getString() : "<none>";
}

class BigPuzzleScenarioTest : public TangramScreenTest {
protected:
    // The skip comes before the base SetUp, so in the second process the fixture does not touch
    // the folder it was handed.
    void SetUp() override {
        if (std::getenv(kRelaunchDir) != nullptr) {
            GTEST_SKIP() << "the first process runs the scenario";
        }
        TangramScreenTest::SetUp();
    }
    // GoogleTest calls TearDown even after a skipped SetUp. The same condition keeps the base
    // class from tearing down what it did not set up.
    void TearDown() override {
        if (std::getenv(kRelaunchDir) == nullptr) {
            TangramScreenTest::TearDown();
        }
    }
    // Appends the latest batch to calls, so the counts at the end of the scenario cover the whole
    // play and not just its last step.
    void collect() {
        for (const json& call : JavaSide::takeCalls()) {
            calls.push_back(call);
        }
    }
    /// Frames until the pages are on screen and their entering transition has ended.
    BigPuzzleScene* waitForPages() {
        // Gives up after 480 frames and returns null, which the caller's ASSERT turns into a
        // failure. While a transition runs, the running scene is not the pages, so the cast
        // succeeds once it has ended.
        for (int i = 0; i < 8 * 60; ++i) {
            frames(1);
            collect();
            if (auto* pages = dynamic_cast<BigPuzzleScene*>(engine::Director::shared()->getRunningScene())) {
                return pages;
            }
        }
        return nullptr;
    }
    json calls = json::array();
};

TEST_F(BigPuzzleScenarioTest, SixPuzzlesByTouchFinishAPictureAndARelaunchKeepsIt) {
    // With the flag set, the play button would lead into the tutorial instead of the plain game.
    Settings::set(Settings::kFirstTangram, false);
    const int coins = CoinManager::shared()->getCount(static_cast<VirtualItemType>(0));
    // The starting amount is fixed here because the end of the scenario and the second process
    // both compare with 150, that is 50 plus the reward of 100.
    EXPECT_EQ(coins, 50);
    // Home's tangram button: the pages pushed with "trans/fade_in".
    ASSERT_NE(tessera::pushSceneWithAnim<BigPuzzleScene>("trans/fade_in"), nullptr);
    BigPuzzleScene* pages = waitForPages();
    ASSERT_NE(pages, nullptr);
    TangramBigPuzzle* first = TangramPuzzleStore::shared()->getBigPuzzles().front().get();
    const int count = first->getCount();
    ASSERT_EQ(count, 6);
    EXPECT_EQ(labelText(pages, "label_level"), "0/6");
    EXPECT_EQ(playText(pages), tessera::L_STR("START"));

    for (int round = 0; round < count; ++round) {
        SCOPED_TRACE(round);
        harness.tapNode(tessera::findChildById<engine::Node>(pages, "btn_play"));
        play(1);
        collect();
        TangramGameScene* game = TangramGameScene::getCurrent();
        ASSERT_NE(game, nullptr);
        // The play button has to pick the first unsolved puzzle, so the index follows the round.
        ASSERT_EQ(game->getPuzzle()->getIndex(), round);
        // Holds the game while the return replaces it, so the pointer and its shapes stay valid
        // until the round ends.
        const engine::RefPtr<TangramGameScene> keep(game);
        for (TangramShape* shape : game->getShapes()) {
            // The game may be over before the list of shapes runs out, and no further piece is
            // dragged then.
            if (!game->isGameOver()) {
                dragTo(game, shape, solutionOf(shape));
            }
        }
        ASSERT_TRUE(game->isGameOver());
        // The return builds a new scene, so the pointer from the previous round must be replaced
        // before the next tap.
        pages = waitForPages();
        ASSERT_NE(pages, nullptr);
        BigPuzzleWidget* page = pages->getCurrentPage();
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->getPicture(), first);
        EXPECT_NE(page->getContainer()->getChildByName("result"), nullptr) << "the figure is in the picture";
        // After the last puzzle the reveal takes over, and the loop below waits for that. In
        // earlier rounds the wait lets the label catch up, for example "1/6" after round 0.
        if (round + 1 < count) {
            play(2.6f);
            collect();
            EXPECT_EQ(labelText(pages, "label_level"), std::to_string(round + 1) + "/6");
        }
    }

    // The reveal, then the reward.
    BigPictureDoneDialog* dialog = nullptr;
    // Polls for at most 300 frames. The dialog is added as a direct child of the pages, so
    // searching the children is enough.
    for (int i = 0; i < 5 * 60 && dialog == nullptr; ++i) {
        frames(1);
        for (engine::Node* child : pages->getChildren()) {
            dialog = dialog != nullptr ? dialog : dynamic_cast<BigPictureDoneDialog*>(child);
        }
    }
    ASSERT_NE(dialog, nullptr);
    play(0.5f);
    harness.tapNode(tessera::findChildById<engine::Node>(dialog, "btn_collect"));
    play(3.5f);
    collect();
    EXPECT_EQ(CoinManager::shared()->getCount(static_cast<VirtualItemType>(0)), 150);
    // Collecting moves on to the second picture, so the label below reads "0/6" for that one.
    EXPECT_EQ(pages->getPageView()->getCurrentPageIndex(), 1);
    EXPECT_EQ(labelText(pages, "label_level"), "0/6");
    EXPECT_EQ(playText(pages), tessera::L_STR("START"));

    std::vector<int> interstitials;
    // The first argument of showAd is what gets counted: six rounds give six calls with 4 and six
    // with 5.
    for (const json& args : argsOf(calls, "showAd")) {
        interstitials.push_back(args.at(0).get<int>());
    }
    EXPECT_EQ(std::count(interstitials.begin(), interstitials.end(), 4), 6);
    EXPECT_EQ(std::count(interstitials.begin(), interstitials.end(), 5), 6);
    const std::vector<std::string> names = eventNames(calls);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Game_bv_finish"), 6);
    // Sent once for the whole picture, in contrast to the event above, which comes with each
    // puzzle.
    EXPECT_EQ(std::count(names.begin(), names.end(), "BV_finish_big_1"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Ad_big_finish_show"), 1);

    // Work still queued for IO would be missing from the folder when the second process opens it.
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    // Runs one named test of this same binary on the same folder. The expected 0 is the exit code
    // that test passes to _exit.
    EXPECT_EQ(testsupport::runThisBinary("BigPuzzleRelaunch.OpensOnTheNextPictureWithTheFirstComplete",
                                         {{kRelaunchDir, engine::FileUtils::shared().getWritablePath()}}),
              0);
}

// A plain TEST without the screen fixture, so the search paths, sprite sheets and scene harness
// are set up by hand. It starts from what the first process left on disk.
TEST(BigPuzzleRelaunch, OpensOnTheNextPictureWithTheFirstComplete) {
    if (std::getenv(kRelaunchDir) == nullptr) {
        GTEST_SKIP() << "runs as the second process of the picture scenario";
    }
    engine::FileUtils::shared().setSearchPaths({TESSERA_BUILD_RESOURCE_DIR "/", TESSERA_SOURCE_DIR "/resources/"});
    for (const char* sheet : {"res/main.plist", "res/tangram.plist", "res/shop.plist"}) {
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }
    ASSERT_TRUE(CoinManager::setStoreKey("Test-store-key16"));
    JavaSide::setConfig(json::parse(R"({"adsReady": true, "adSdkInited": true, "bannerHeight": 150})"));
    engine::testing::Harness harness;
    // Gives the pages a scene below them, as home would be in the real application.
    harness.runScene(tessera::create<PlainScene>(static_cast<tessera::SceneState*>(nullptr)));
    ASSERT_NE(tessera::pushSceneWithAnim<BigPuzzleScene>("trans/fade_in"), nullptr);
    // Lets the transition end, since the cast below would fail while it is still the running
    // scene.
    harness.advance(1);
    auto* pages = dynamic_cast<BigPuzzleScene*>(engine::Director::shared()->getRunningScene());
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getPageView()->getCurrentPageIndex(), 1) << "the stored page";
    EXPECT_EQ(CoinManager::shared()->getCount(static_cast<VirtualItemType>(0)), 150);

    auto* firstPage = dynamic_cast<BigPuzzleWidget*>(pages->getPageView()->getItem(0));
    ASSERT_NE(firstPage, nullptr);
    // The pages open on index 1, so the first page is built explicitly before its blocks and badge
    // are examined.
    firstPage->ensureVisible();
    size_t cells = 0;
    // A block is drawn for each cell of a solved puzzle, so a complete picture has as many blocks
    // as its pieces have cells.
    for (const auto& puzzle : firstPage->getPicture()->getData()->getSubPuzzles()) {
        for (const TangramShapeData& piece : puzzle->getPieces()) {
            cells += piece.cells.size();
        }
    }
    ASSERT_NE(firstPage->getBlockBatch(), nullptr);
    EXPECT_EQ(firstPage->getBlockBatch()->getChildrenCount(), cells);
    const engine::Node* badge = firstPage->getContainer()->getChildByName("icon_finish");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(TangramUserData::shared()->getSavedDataByJson(),
              json::parse(R"({"finishedBigIds": [1], "currentBigId": 2, "maxCurrentSubIndex": 0})"));
    // _exit does not flush the stdio buffers, so the test output would be lost without these two
    // calls.
    std::fflush(stdout);
    std::fflush(stderr);
    // Ends the process without running static destructors and reports failed EXPECTs as 1. A
    // failed ASSERT returns earlier and leaves the exit code to GoogleTest.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
}

} // namespace
} // namespace tangramscreens
