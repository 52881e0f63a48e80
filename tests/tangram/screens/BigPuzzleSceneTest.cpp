// The picture pages as a player reaches them: pushed the way home pushes them, the pages, the play button,
// the return from a solved puzzle with its figure and the reveal of a finished picture with its reward.
#include "tangram/BigPuzzleScene.h"

#include "TangramScreenFixture.h"

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"
#include "framework/widgets/FlatButton.h"

#include "bridge/AdManager.h"
#include "economy/Skin.h"
#include "shell/HomeScene.h"
#include "tangram/BigPictureDoneDialog.h"
#include "tangram/BigPuzzleWidget.h"
#include "tangram/PuzzlePageView.h"
#include "tangram/TangramImage.h"
#include "tangram/TangramPuzzleData.h"

#include <algorithm>
#include <fstream>

namespace tangramscreens {
namespace {

// Starts with the catalogue loaded, at least two pictures and the first-game flag off. Tests bring
// about progress with finish(), push the pages with open() and then read nodes by their ids.
class BigPuzzleSceneTest : public TangramScreenTest {
protected:
    void SetUp() override {
        TangramScreenTest::SetUp();
        Settings::set(Settings::kFirstTangram, false);
        TangramPuzzleStore::shared()->loadBigPuzzles(nullptr);
        // Many tests use picture 1 as the locked or next one, so a catalogue with a single picture
        // stops here with a clear failure.
        ASSERT_GE(pictures().size(), 2u);
        for (const auto& picture : pictures()) {
            picture->loadData(nullptr);
            ASSERT_NE(picture->getData(), nullptr);
        }
    }
    // Asks the store on each call instead of keeping the list, because a test may reset and reload
    // the catalogue.
    static const std::vector<engine::RefPtr<TangramBigPuzzle>>& pictures() {
        return TangramPuzzleStore::shared()->getBigPuzzles();
    }
    // Neither index is checked, and the data of the picture must already be loaded.
    static TangramPuzzleData* sub(size_t picture, size_t index) {
        return pictures()[picture]->getData()->getSubPuzzles()[index].get();
    }
    /// The first n small puzzles of the picture recorded as solved.
    static void finish(size_t picture, size_t n) {
        // n may be at most the number of puzzles in the picture. When it equals that number, the
        // picture itself becomes finished and the next one opens.
        for (size_t i = 0; i < n; ++i) {
            sub(picture, i)->setFinished(5, 0);
        }
    }
    /// Pushed as home pushes it.
    BigPuzzleScene* open() {
        auto* scene = tessera::pushSceneWithAnim<BigPuzzleScene>("trans/fade_in");
        // Long enough for the fade to end, so a test can tap right after open(). The returned
        // pointer may be null and is checked by the callers that depend on it.
        play(0.6f);
        return scene;
    }
    static std::string text(const engine::Node* scene, const char* id) {
        const auto* label = tessera::findChildById<engine::Label>(scene, id);
        return label != nullptr ? label->getString() : "<none>";
    }
    // A node that is missing counts as not shown, so a false result does not prove that it exists.
    static bool shown(const engine::Node* scene, const char* id) {
        const auto* node = tessera::findChildById<engine::Node>(scene, id);
        return node != nullptr && node->isVisible();
    }
    static std::string buttonText(const engine::Node* scene) {
        const auto* button = tessera::findChildById<tessera::FlatButton>(scene, "btn_play");
        return button != nullptr && button->getLabel() != nullptr ? button->getLabel()->getString() : "<none>";
    }
    // A page without a batch counts as 0 blocks, which lets the coming-soon page be compared like
    // the others.
    static size_t blocksOn(const BigPuzzleWidget* page) {
        return page->getBlockBatch() != nullptr ? page->getBlockBatch()->getChildrenCount() : 0;
    }
    // The number of blocks a page should draw when its first n puzzles are solved: one for each
    // cell of their pieces.
    static size_t cellsOf(size_t picture, size_t n) {
        size_t cells = 0;
        for (size_t i = 0; i < n; ++i) {
            for (const TangramShapeData& piece : sub(picture, i)->getPieces()) {
                cells += piece.cells.size();
            }
        }
        return cells;
    }
    // Drags pieces to their solutions until the game is over. A caller that uses the game
    // afterwards must hold a reference, since the return starts from here.
    void solve(TangramGameScene* game) {
        for (TangramShape* shape : game->getShapes()) {
            if (!game->isGameOver()) {
                dragTo(game, shape, solutionOf(shape));
            }
        }
    }
    // Looks at direct children and returns the first of the wanted type, or null when there is
    // none.
    template <typename T> static T* dialogOn(const engine::Node* scene) {
        for (engine::Node* child : scene->getChildren()) {
            if (auto* dialog = dynamic_cast<T*>(child)) {
                return dialog;
            }
        }
        return nullptr;
    }
    // During a transition this is not the incoming scene. Tests that need the pages earlier ask
    // tessera::getSceneOnScreen() instead.
    static engine::Scene* running() { return engine::Director::shared()->getRunningScene(); }
};

TEST_F(BigPuzzleSceneTest, TheDefaultPageFollowsTheStoredIndexAndTheProgress) {
    struct Case {
        const char* name;
        int stored;
        size_t finishedPictures;
        int page;
    };
    const int last = static_cast<int>(pictures().size()) - 1;
    // A stored index counts only if it names an open, unfinished picture; otherwise the first
    // unfinished one is taken. Stored 1 with nothing solved gives 0, stored 0 with the first
    // picture finished gives 1. When nothing is left to solve, the last picture is shown.
    const Case cases[] = {
        {"fresh player", 0, 0, 0},
        {"stored index at a locked picture", 1, 0, 0},
        {"stored index past the end", 99, 0, 0},
        {"negative stored index (damaged setting)", -3, 0, 0},
        {"second picture open", 1, 1, 1},
        {"first picture finished, stored there", 0, 1, 1},
        {"all finished", 0, pictures().size(), last},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)DbHelper::shared()->execSql("DELETE FROM tangram_small");
        (void)DbHelper::shared()->execSql("DELETE FROM tangram_big");
        // The rows are gone by now, but the counts in memory still hold the progress of the
        // previous case.
        TangramUserData::shared()->clearData();
        for (size_t p = 0; p < c.finishedPictures; ++p) {
            finish(p, pictures()[p]->getData()->getSubPuzzles().size());
        }
        // Written before the pages are opened, because they choose their page while they are being
        // built.
        Settings::set(Settings::kChallengePuzzleIndex, c.stored);
        BigPuzzleScene* scene = open();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getPageView()->getCurrentPageIndex(), c.page);
        // The corrected index is stored again, so 99 becomes 0 in the settings too. The default -9
        // matches no case, so a missing value fails.
        EXPECT_EQ(Settings::getInt(Settings::kChallengePuzzleIndex, -9), c.page);
        EXPECT_FALSE(scene->isFinishPending());
        (void)tessera::SceneStack::globalStack.popToRoot();
        // Puts a fresh plain scene on the emptied stack, so the next case does not start above the
        // pages of this one.
        harness.runScene(tessera::create<PlainScene>(static_cast<tessera::SceneState*>(nullptr)));
        frames(2);
    }
}

TEST_F(BigPuzzleSceneTest, ADamagedCatalogueLeavesOnlyTheComingSoonPage) {
    const std::string folder = engine::FileUtils::shared().getWritablePath() + "damaged/";
    ASSERT_TRUE(engine::FileUtils::shared().createDirectory(folder));
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the store reads it.
    std::ofstream(folder + "data.bin") << "not an archive";
    // Taken before the folder is added, so that the list can be put back exactly as it was.
    const std::vector<std::string> paths = engine::FileUtils::shared().getSearchPaths();
    // The folder goes in front, so its data.bin is found before the packaged one.
    engine::FileUtils::shared().addSearchPath(folder, true);
    // SetUp has already loaded the good catalogue; without the reset the damaged file would not be
    // read.
    TangramPuzzleStore::shared()->resetForTesting();
    Settings::set(Settings::kChallengePuzzleIndex, 2);
    BigPuzzleScene* scene = nullptr;
    {
        engine::testing::LogCapture log;
        scene = open();
    }
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(pictures().empty());
    EXPECT_EQ(scene->getPageView()->getCurrentPageIndex(), 0);
    ASSERT_NE(scene->getCurrentPage(), nullptr);
    EXPECT_EQ(scene->getCurrentPage()->getPicture(), nullptr);
    EXPECT_FALSE(shown(scene, "btn_play"));
    // The stage number comes from the page index plus one, so it is there even without a picture.
    EXPECT_EQ(text(scene, "label_big"), "STAGE 1");
    // The paths have to be restored before the reset and the reload, otherwise the damaged file
    // would be read again.
    engine::FileUtils::shared().setSearchPaths(paths);
    TangramPuzzleStore::shared()->resetForTesting();
    TangramPuzzleStore::shared()->loadBigPuzzles(nullptr);
}

TEST_F(BigPuzzleSceneTest, TheInfoBlockAndTheButtonShowThePageState) {
    // One finished picture and one with three solved puzzles give the states needed here: page 0
    // finished, page 1 open, page 2 locked.
    finish(0, pictures()[0]->getData()->getSubPuzzles().size());
    finish(1, 3);
    Settings::set(Settings::kChallengePuzzleIndex, 1);
    BigPuzzleScene* scene = open();
    ASSERT_NE(scene, nullptr);
    struct Case {
        const char* name;
        int page;
        std::string stage;
        std::string button;
        bool name_shown, level_shown, brackets_shown, play_shown;
        std::string level;
    };
    const std::string count = std::to_string(pictures()[1]->getCount());
    // The coming-soon page follows the last picture, so its index equals the number of pictures.
    // Its text fields are left empty because they are not compared.
    const Case cases[] = {
        {"unlocked, unfinished", 1, "STAGE 2", "START", false, true, false, true, "3/" + count},
        {"finished", 0, "STAGE 1", "CONTINUE", true, false, true, true, ""},
        {"locked", 2, "STAGE 3", "CONTINUE", true, false, false, true, ""},
        {"coming soon", static_cast<int>(pictures().size()), "", "", false, false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With just two pictures, index 2 would be the coming-soon page and not a locked one.
        if (c.page == 2 && pictures().size() < 3) {
            continue;
        }
        scene->getPageView()->setCurrentPageIndex(c.page);
        // The handler is called directly after the index is set; it stores the index and refreshes
        // the nodes checked below.
        scene->onPageChanged();
        EXPECT_EQ(Settings::getInt(Settings::kChallengePuzzleIndex, -1), c.page);
        EXPECT_EQ(shown(scene, "btn_play"), c.play_shown);
        EXPECT_EQ(shown(scene, "label_name"), c.name_shown);
        EXPECT_EQ(shown(scene, "label_level"), c.level_shown);
        EXPECT_EQ(shown(scene, "brackets"), c.brackets_shown);
        if (!c.play_shown) {
            continue;
        }
        EXPECT_EQ(text(scene, "label_big"), c.stage);
        EXPECT_EQ(buttonText(scene), c.button);
        if (c.level_shown) {
            EXPECT_EQ(text(scene, "label_level"), c.level);
        }
        if (c.brackets_shown) {
            const auto* name = tessera::findChildById<engine::Label>(scene, "label_name");
            EXPECT_EQ(name->getString(), pictures()[0]->getName());
            // The brackets leave 120 beside the name but do not shrink below 220: a name 60 wide
            // gives 180 and so 220, one 200 wide gives 320.
            EXPECT_GE(tessera::findChildById<engine::Node>(scene, "brackets")->getContentSize().width,
                      std::max(220.0f, name->getContentSize().width + 120));
        }
        if (c.page == 2) {
            // A locked picture does not give away its name.
            EXPECT_EQ(text(scene, "label_name"), "LOCKED");
        }
    }
}

TEST_F(BigPuzzleSceneTest, PagesDrawTheirSolvedPuzzlesOnlyAndTheComingSoonPageNoBlocks) {
    // Three solved puzzles out of more, so a page that drew the whole picture would have too many
    // blocks.
    finish(0, 3);
    BigPuzzleScene* scene = open();
    ASSERT_NE(scene, nullptr);
    BigPuzzleWidget* page = scene->getCurrentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(blocksOn(page), cellsOf(0, 3));
    // The geometry of one block: the picture's cell, a little low, scaled from the 72-point art.
    const TangramImage* image = pictures()[0]->getData()->getImage();
    const float w = BigPuzzleWidget::getBlockWidth(image);
    // The picture is 630 wide whatever its number of columns. With 35 columns a block is 18 wide,
    // and its scale is 18 / 72 = 0.25.
    EXPECT_FLOAT_EQ(w, 630.0f / static_cast<float>(image->getWidth()));
    const engine::Node* block = page->getBlockBatch()->getChildren().front();
    EXPECT_FLOAT_EQ(block->getScale(), w / 72);
    const engine::Vec2 origin = BigPuzzleWidget::getOrigin(image);
    // Reverses the placement to recover the column: with blocks 18 wide, a centre 63 to the right
    // of the origin gives (63 - 9) / 18 = 3. The row also adds back the shift of 10 art points,
    // which is 2.5 at this size. Both results must be whole numbers.
    const float col = (block->getPositionX() - origin.x - w / 2) / w;
    const float row = (block->getPositionY() + 10 * w / 72 - origin.y - w / 2) / w;
    EXPECT_NEAR(col, std::round(col), 1e-3);
    EXPECT_NEAR(row, std::round(row), 1e-3);
    // Lower rows are drawn over higher ones: row 0 gets 1000, row 7 gets 993.
    EXPECT_EQ(block->getLocalZOrder(), 1000 - static_cast<int>(std::round(row)));
    EXPECT_EQ(block->getChildrenCount(), 1u) << "its mask";

    // The coming-soon page: a frame and the notice, no blocks, no play button.
    scene->getPageView()->setCurrentPageIndex(static_cast<ssize_t>(pictures().size()));
    // The index was set without scrolling there, so the page is built explicitly before it is
    // examined.
    scene->getPageView()->ensureVisiblePage();
    scene->onPageChanged();
    BigPuzzleWidget* soon = scene->getCurrentPage();
    ASSERT_NE(soon, nullptr);
    EXPECT_EQ(soon->getPicture(), nullptr);
    EXPECT_TRUE(soon->isDrawn());
    EXPECT_EQ(blocksOn(soon), 0u);
    EXPECT_FALSE(shown(scene, "btn_play"));
}

TEST_F(BigPuzzleSceneTest, StartPushesTheFirstUnsolvedPuzzleWithThisSceneBelow) {
    finish(0, 2);
    BigPuzzleScene* scene = open();
    ASSERT_NE(scene, nullptr);
    harness.tapNode(tessera::findChildById<engine::Node>(scene, "btn_play"));
    play(1);
    TangramGameScene* game = TangramGameScene::getCurrent();
    ASSERT_NE(game, nullptr);
    // Puzzles 0 and 1 are solved, which makes index 2 the first one open.
    EXPECT_EQ(game->getPuzzle(), sub(0, 2));
    ASSERT_NE(tessera::SceneStack::globalStack.top(), nullptr);
    // The stack entry is asked for its scene, so the test checks the type of the result and not
    // whether it is the same object.
    engine::Scene* below = tessera::SceneStack::globalStack.top()->restore();
    EXPECT_NE(dynamic_cast<BigPuzzleScene*>(below), nullptr);
}

TEST_F(BigPuzzleSceneTest, ARefusedTutorialPushesNothingAndKeepsTheFirstGameGuided) {
    // With the flag set, the play button starts the guided first game, which is the path tested
    // here.
    Settings::set(Settings::kFirstTangram, true);
    BigPuzzleScene* scene = open();
    ASSERT_NE(scene, nullptr);
    ASSERT_NE(scene->getCurrentPage(), nullptr);
    TangramPuzzleData* selected = scene->getCurrentPage()->getSelected();
    ASSERT_NE(selected, nullptr);
    // A puzzle without pieces: the tutorial refuses it.
    std::vector<TangramShapeData> pieces;
    // Swapping empties the puzzle without copying its pieces. The puzzle belongs to the shared
    // catalogue, so the second swap returns them before the checks, whatever those find.
    pieces.swap(selected->getPieces());
    engine::testing::LogCapture log;
    harness.tapNode(tessera::findChildById<engine::Node>(scene, "btn_play"));
    play(1);
    pieces.swap(selected->getPieces());
    EXPECT_EQ(running(), scene);
    // The default is false, so the flag must really still be stored as true.
    EXPECT_TRUE(Settings::getBool(Settings::kFirstTangram, false));
    EXPECT_TRUE(log.contains("tutorial"));
}

TEST_F(BigPuzzleSceneTest, ContinueOnAFinishedPictureScrollsToTheFirstUnfinished) {
    finish(0, pictures()[0]->getData()->getSubPuzzles().size());
    // With the first picture finished the pages would not stay on index 0 when opened, so the test
    // opens them on 1 and then goes back by hand.
    Settings::set(Settings::kChallengePuzzleIndex, 1);
    BigPuzzleScene* scene = open();
    scene->getPageView()->setCurrentPageIndex(0);
    scene->onPageChanged();
    ASSERT_EQ(buttonText(scene), "CONTINUE");
    harness.tapNode(tessera::findChildById<engine::Node>(scene, "btn_play"));
    // Time for the scroll to reach the target page.
    play(1.2f);
    EXPECT_EQ(running(), scene) << "nothing is pushed";
    EXPECT_EQ(scene->getPageView()->getCurrentPageIndex(), 1);
    EXPECT_EQ(Settings::getInt(Settings::kChallengePuzzleIndex, -1), 1);
}

TEST_F(BigPuzzleSceneTest, BackReturnsToTheSceneBelowAndAnEmptyStackSaysSo) {
    // A player who chose another skin: the pages use the default one, leaving them brings the choice back.
    SkinManager* skins = SkinManager::shared();
    ASSERT_GE(skins->getSkins().size(), 2u);
    // Index 1 is merely expected to be another skin than the default; the next line checks that,
    // since otherwise the test would prove nothing.
    Skin* chosen = skins->getSkins()[1];
    ASSERT_NE(chosen, skins->getDefaultSkin());
    skins->setPermanent(chosen);
    BigPuzzleScene* scene = open();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(skins->getActiveSkin(), skins->getDefaultSkin());
    harness.tapNode(tessera::findChildById<engine::Node>(scene, "btn_back"));
    play(1);
    EXPECT_NE(dynamic_cast<PlainScene*>(running()), nullptr);
    EXPECT_EQ(skins->getActiveSkin(), chosen);
    // The skin manager outlives the test, so the choice is undone for the tests that follow.
    skins->setPermanent(skins->getDefaultSkin());

    scene = open();
    (void)tessera::SceneStack::globalStack.popToRoot();
    // Created after the stack has been emptied, so it catches the message caused by the back key.
    engine::testing::LogCapture log;
    // The first half used the button on the screen; this goes through the back key.
    harness.pressBack();
    play(1);
    EXPECT_TRUE(log.contains("the scene stack is empty"));
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr) << "with nothing below, the pages go home";
}

TEST_F(BigPuzzleSceneTest, UnlockingFadesTheLockAndEntersThePicture) {
    BigPuzzleScene* scene = open();
    BigPuzzleWidget* locked = dynamic_cast<BigPuzzleWidget*>(scene->getPageView()->getItem(1));
    ASSERT_NE(locked, nullptr);
    // Page 1 is not the current page, so its lock icon and text exist only after it has been
    // built.
    locked->ensureVisible();
    ASSERT_NE(locked->getLockIcon(), nullptr);
    EXPECT_EQ(locked->getLockText()->getString(), tessera::L_STR("COLLECT_KEYS_DESC"));
    EXPECT_FLOAT_EQ(locked->getLockIcon()->getScale(), 1);
    engine::Sprite* icon = locked->getLockIcon();
    // The argument switches to the second text and shrinks the icon from 1 to 0.4.
    locked->setLocked(true);
    EXPECT_EQ(locked->getLockIcon(), icon) << "a second call changes only the text and the scale";
    EXPECT_FLOAT_EQ(icon->getScale(), 0.4f);
    EXPECT_EQ(locked->getLockText()->getString(), tessera::L_STR("COLLECT_KEYS_CURRENT_DESC"));
    // The animation works on the current page, so the locked one has to be selected first.
    scene->getPageView()->setCurrentPageIndex(1);
    scene->runUnlockAnim();
    // The fade is over by this time, and opacity 0 shows that it ran to its end.
    play(0.35f);
    EXPECT_EQ(icon->getOpacity(), 0);
    play(1);
    EXPECT_NE(TangramGameScene::getCurrent(), nullptr) << "the unlock goes on into the picture";
}

TEST_F(BigPuzzleSceneTest, TheLastPuzzleOfAPictureRevealsItPaysTheRewardAndMovesOn) {
    const size_t count = pictures()[0]->getData()->getSubPuzzles().size();
    // One puzzle is left, so the play button opens exactly the one that completes the picture.
    finish(0, count - 1);
    const int coins = CoinManager::shared()->getCount(static_cast<VirtualItemType>(0));
    BigPuzzleScene* pages = open();
    ASSERT_NE(pages, nullptr);
    harness.tapNode(tessera::findChildById<engine::Node>(pages, "btn_play"));
    play(1);
    TangramGameScene* game = TangramGameScene::getCurrent();
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->getPuzzle(), sub(0, count - 1));
    // The return releases the game scene while this test still asks it whether the game is over.
    const engine::RefPtr<TangramGameScene> keep(game);
    // The result is dropped on purpose: the events counted later should start with the solving.
    JavaSide::takeCalls();
    solve(game);
    ASSERT_TRUE(game->isGameOver());
    // The flight ends in the game scene's return; the pages are built while it still runs.
    BigPuzzleScene* back = nullptr;
    // Looks at the scene on screen and not the running one, because the pages must be caught while
    // the transition still runs. Gives up after 360 frames.
    for (int i = 0; i < 6 * 60 && back == nullptr; ++i) {
        frames(1);
        engine::Scene* scene = tessera::getSceneOnScreen();
        back = dynamic_cast<BigPuzzleScene*>(scene);
    }
    ASSERT_NE(back, nullptr);
    // The picture is complete, but its reveal waits for the transition, so the name and the
    // brackets stay hidden until then.
    EXPECT_TRUE(back->isFinishPending());
    EXPECT_EQ(back->getNextIndex(), 1);
    EXPECT_FALSE(shown(back, "label_name"));
    EXPECT_FALSE(shown(back, "brackets"));
    BigPuzzleWidget* page = back->getCurrentPage();
    ASSERT_NE(page, nullptr);
    // The database already has the puzzle as solved, yet its blocks are held back so they do not
    // appear before the figure arrives.
    EXPECT_EQ(blocksOn(page), cellsOf(0, count - 1)) << "the puzzle just solved waits for its figure";
    const auto* badge = page->getContainer()->getChildByName("icon_finish");
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isVisible());
    // The figure moves into the page at 0.4 s, while the transition still runs.
    play(0.45f);
    EXPECT_NE(running(), back) << "the return lasts longer than the figure's wait";
    const engine::Node* figure = page->getContainer()->getChildByName("result");
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getLocalZOrder(), 1000);
    play(0.8f);
    // About 1.25 s after the pages appeared the figure has landed, and the blocks of the last
    // puzzle are added under it.
    EXPECT_EQ(blocksOn(page), cellsOf(0, count));
    // The transition has ended: the reveal runs and the dialog follows 3.3 s later.
    ASSERT_EQ(running(), back);
    EXPECT_NE(back->getRevealClip(), nullptr);
    harness.tapNode(tessera::findChildById<engine::Node>(back, "btn_back"));
    EXPECT_EQ(running(), back) << "touches are blocked during the reveal";
    play(3.3f);
    auto* dialog = dialogOn<BigPictureDoneDialog>(back);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(shown(back, "label_name"));
    // The clip belongs to the reveal and is gone once the dialog is there, while the badge it
    // prepared for stays.
    EXPECT_EQ(back->getRevealClip(), nullptr);
    EXPECT_TRUE(badge->isVisible());
    // The figure outlives the opening of the dialog, so its removal is checked after a further
    // wait.
    play(2);
    EXPECT_EQ(page->getContainer()->getChildByName("result"), nullptr) << "the figure faded and went";
    const std::vector<std::string> names = eventNames(JavaSide::takeCalls());
    EXPECT_EQ(std::count(names.begin(), names.end(), "Ad_big_finish_show"), 1);

    harness.tapNode(tessera::findChildById<engine::Node>(dialog, "btn_collect"));
    play(1.2f);
    // Collecting without a video pays 100. The dialog has closed by now, and the move to the next
    // page is still to come.
    EXPECT_EQ(CoinManager::shared()->getCount(static_cast<VirtualItemType>(0)), coins + 100);
    EXPECT_EQ(dialogOn<BigPictureDoneDialog>(back), nullptr);
    // The scroll to the next picture starts after the dialog has left, hence the second wait.
    play(2);
    EXPECT_EQ(back->getPageView()->getCurrentPageIndex(), 1);
    EXPECT_EQ(Settings::getInt(Settings::kChallengePuzzleIndex, -1), 1);
    EXPECT_EQ(buttonText(back), "START");
    EXPECT_EQ(text(back, "label_level"), "0/" + std::to_string(pictures()[1]->getCount()));
}

TEST_F(BigPuzzleSceneTest, AfterAShortReturnTheFigureStillArrivesAndTheButtonRisesAgain) {
    // A return of 0.2 s: the outgoing scene is gone before the figure's 0.4 s wait is over.
    const std::string folder = engine::FileUtils::shared().getWritablePath() + "short_return/";
    ASSERT_TRUE(engine::FileUtils::shared().createDirectory(folder + "trans"));
    // Has the same relative path as the transition used for the return. The sequence waits 0.2 s
    // and then calls finish, which ends the transition.
    std::ofstream(folder + "trans/tangram_to_big_pic.xml") << R"(<?xml version="1.0" encoding="UTF-8"?>
<Transition isInSceneOnTop="false">
    <SceneIn pos="0,0"><Target><Sequence><Delay duration="0.2"/><CallFunc func="finish"/></Sequence></Target></SceneIn>
</Transition>)";
    // In front of the packaged resources, so the short transition is found first.
    engine::FileUtils::shared().addSearchPath(folder, true);
    BigPuzzleScene* pages = open();
    // The resting height is read before the game starts, since the button of the returning pages
    // begins below the screen.
    const float restY = tessera::findChildById<engine::Node>(pages, "btn_play")->getPositionY();
    harness.tapNode(tessera::findChildById<engine::Node>(pages, "btn_play"));
    play(1);
    TangramGameScene* game = TangramGameScene::getCurrent();
    ASSERT_NE(game, nullptr);
    const engine::RefPtr<TangramGameScene> keep(game);
    solve(game);
    BigPuzzleScene* back = nullptr;
    for (int i = 0; i < 6 * 60 && back == nullptr; ++i) {
        frames(1);
        back = dynamic_cast<BigPuzzleScene*>(tessera::getSceneOnScreen());
    }
    ASSERT_NE(back, nullptr);
    // One puzzle of the picture is solved, so no reveal is due and the button may come back.
    EXPECT_FALSE(back->isFinishPending());
    auto* button = tessera::findChildById<engine::Node>(back, "btn_play");
    // This is the top edge of the button: with a height of 100 and an anchor of 0.5, a centre at
    // -50 puts it at exactly 0.
    EXPECT_LE(button->getPositionY() + button->getContentSize().height * (1 - button->getAnchorPoint().y), 0.0f)
        << "below the screen";
    // At 0.3 s the transition of 0.2 s is over, while the figure's own wait of 0.4 s would still
    // be running.
    play(0.3f);
    ASSERT_EQ(running(), back);
    BigPuzzleWidget* page = back->getCurrentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->getContainer()->getChildByName("result"), nullptr) << "taken in as the puzzle left";
    play(1.2f);
    // At 1.5 s the button is still on its way up, and 0.3 s later it has arrived. Together the two
    // checks show a movement and not a jump.
    EXPECT_LT(button->getPositionY(), restY);
    play(0.3f);
    EXPECT_FLOAT_EQ(button->getPositionY(), restY);
    // Three seconds after the return in total, enough for the figure to fade.
    play(1.2f);
    EXPECT_EQ(page->getContainer()->getChildByName("result"), nullptr) << "faded and removed";
    EXPECT_EQ(text(back, "label_level"), "1/" + std::to_string(pictures()[0]->getCount()));
}

TEST_F(BigPuzzleSceneTest, TheRewardedVideoPaysThreeHundredOnceAndALateRewardNothing) {
    const int coins = CoinManager::shared()->getCount(static_cast<VirtualItemType>(0));
    auto* dialog = tessera::show<BigPictureDoneDialog>();
    ASSERT_NE(dialog, nullptr);
    // Keeps the dialog alive after it has closed, so the late reward meets an existing object and
    // the result does not depend on its destruction.
    const engine::RefPtr<BigPictureDoneDialog> keep(dialog);
    bool exited = false;
    // The callback writes to a local variable, so it must not run after this function has ended.
    dialog->setOnExitCallback([&exited] { exited = true; });
    play(0.5f);
    // A video still loading: the loading layer covers the dialog, so collecting cannot pay as well.
    JavaSide::set("adReady", json{{"15", false}});
    harness.tapNode(tessera::findChildById<engine::Node>(dialog, "btn_ad"));
    // If this tap got through to the dialog, the total would be 400 instead of 300.
    harness.tapNode(tessera::findChildById<engine::Node>(dialog, "btn_collect"));
    // Waits for the exit instead of a fixed time, because the video first has to load; it ends
    // after 180 frames at the latest.
    for (int i = 0; i < 3 * 60 && !exited; ++i) {
        frames(1);
    }
    EXPECT_TRUE(exited);
    play(1);
    EXPECT_EQ(CoinManager::shared()->getCount(static_cast<VirtualItemType>(0)), coins + 300);
    // Another video after the dialog left: the ad manager pays it, the dialog is no longer listening.
    AdManager::shared()->show(BigPictureDoneDialog::kAdUnitId);
    play(1);
    // Two videos at 300 each give 600, so the dialog that has left adds nothing to the second
    // payment.
    EXPECT_EQ(CoinManager::shared()->getCount(static_cast<VirtualItemType>(0)), coins + 600);
}

} // namespace
} // namespace tangramscreens
