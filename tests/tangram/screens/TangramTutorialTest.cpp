// The guided first tangram game: its tip, finger and outlines, the one piece it lets move, its finish into the
// picture pages and every way out of it, with the skin and the scene stack as they were.
#include "tangram/TangramTutorial.h"
#include "support/KeepFrame.h"

#include "TangramScreenFixture.h"

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"

#include "shell/BackConfirmDialog.h"
#include "tangram/BigPuzzleScene.h"
#include "tangram/BigPuzzleWidget.h"

#include <cstdlib>

namespace tangramscreens {
namespace {

class TangramTutorialTest : public TangramScreenTest {
protected:
    using TangramScreenTest::TangramScreenTest;
    void SetUp() override {
        TangramScreenTest::SetUp();
        tessera::loadStrings();
    }
    /// The first packaged puzzle: the first small puzzle of picture 1.
    static TangramPuzzleData* firstPuzzle() {
        TangramPuzzleStore* store = TangramPuzzleStore::shared();
        if (store->getBigPuzzles().empty()) {
            store->loadBigPuzzles(nullptr);
        }
        if (store->getBigPuzzles().empty()) {
            return nullptr;
        }
        TangramBigPuzzle* big = store->getBigPuzzles().front().get();
        big->loadData(nullptr);
        return big->getData() != nullptr && !big->getData()->getSubPuzzles().empty()
                   ? big->getData()->getSubPuzzles().front().get()
                   : nullptr;
    }
    /// Pushed as home pushes it, from the plain scene standing in for home.
    TangramTutorial* openTutorial() {
        TangramPuzzleData* puzzle = firstPuzzle();
        if (puzzle == nullptr) {
            return nullptr;
        }
        auto* tutorial = tessera::pushSceneWithAnim<TangramTutorial>("trans/big_pic_to_tangram", puzzle);
        play(1);
        return tutorial;
    }
    static engine::Scene* running() { return engine::Director::shared()->getRunningScene(); }
    [[nodiscard]] static TangramShape* guided(const TangramTutorial* tutorial) {
        const int i = tutorial->getGuidedIndex();
        return i < 0 ? nullptr : tutorial->getShapes()[static_cast<size_t>(i)];
    }
    /// Every guided piece to its place, in the order the finger shows them.
    void solve(TangramTutorial* tutorial) {
        for (int n = 0; n < 20 && guided(tutorial) != nullptr; ++n) {
            TangramShape* shape = guided(tutorial);
            dragTo(tutorial, shape, solutionOf(shape));
        }
    }
    /// Frames until the running scene is a `T`, at most 8 s.
    template <typename T> T* runUntil() {
        for (int i = 0; i < 8 * 60 && dynamic_cast<T*>(running()) == nullptr; ++i) {
            frames(1);
        }
        return dynamic_cast<T*>(running());
    }
    template <typename T> static T* dialogOn(const engine::Node* scene) {
        for (engine::Node* child : scene->getChildren()) {
            if (auto* dialog = dynamic_cast<T*>(child)) {
                return dialog;
            }
        }
        return nullptr;
    }
    /// A player who chose a skin other than the default one.
    static Skin* chooseSkin() {
        SkinManager* skins = SkinManager::shared();
        if (skins->getSkins().size() < 2) {
            return nullptr;
        }
        Skin* chosen = skins->getSkins()[1];
        skins->setPermanent(chosen);
        return chosen;
    }
    void TearDown() override {
        SkinManager::shared()->setPermanent(SkinManager::shared()->getDefaultSkin());
        TangramScreenTest::TearDown();
    }
};

TEST_F(TangramTutorialTest, TheTipTheFingerAndTheOutlineGuideTheFirstPiece) {
    TangramTutorial* tutorial = openTutorial();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_EQ(running(), tutorial);
    const engine::RefPtr<TangramTutorial> keep(tutorial);

    for (const char* id : {"btn_back", "btn_restart", "btn_addcoin", "btn_hint", "hint_num"}) {
        const auto* node = tessera::findChildById<engine::Node>(tutorial, id);
        EXPECT_TRUE(node == nullptr || !node->isVisible()) << id;
    }
    auto* tips = tessera::findChildById<engine::Label>(tutorial, "tutorial_tips");
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->getParent(), tessera::findChildById<engine::Node>(tutorial, "content"));
    EXPECT_EQ(tips->getString(), tessera::L_STR("TUTORIAL_TIPS"));
    EXPECT_NE(tips->getString(), "TUTORIAL_TIPS");
    EXPECT_FLOAT_EQ(tips->getFontSize(), 48);
    EXPECT_EQ(tips->getTextColor(), engine::Color4B(255, 236, 200, 255));
    EXPECT_TRUE(tips->isShadowEnabled());
    EXPECT_EQ(tips->getShadowColor(), engine::Color4B(40, 20, 5, 255));
    EXPECT_EQ(tips->getShadowOffset(), engine::Size(0, -2));
    EXPECT_FLOAT_EQ(tips->getDimensions().width, 620);
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    EXPECT_EQ(tips->getPosition(), engine::Vec2(visible.width / 2, visible.height / 2 + 400));
    EXPECT_EQ(tips->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));

    // The outline: the first piece the hints would show, one tinted cell each with its mask and stroke.
    ASSERT_EQ(tutorial->getHintOutlines().size(), 1u);
    const int index = tutorial->getGuidedIndex();
    ASSERT_GE(index, 0);
    auto* outline = dynamic_cast<TutorialShadow*>(tutorial->getHintOutlines().front());
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(outline->getTag(), index);
    EXPECT_EQ(outline->getLocalZOrder(), 90);
    TangramShape* shape = guided(tutorial);
    const IVec2 cell = solutionOf(shape);
    const TangramMetrics& m = tutorial->getMetrics();
    EXPECT_EQ(outline->getPosition(),
              m.origin + engine::Vec2(static_cast<float>(cell.x), static_cast<float>(cell.y)) * m.cell +
                  engine::Vec2(outline->getContentSize().width / 2, outline->getContentSize().height / 2));
    ASSERT_EQ(outline->getChildren().size(), 1u);
    const engine::Node* batch = outline->getChildren().front();
    ASSERT_EQ(batch->getChildren().size(), shape->getShapeData()->cells.size());
    const uint32_t rgb = TANGRAM_SHAPE_COLORS[static_cast<size_t>(index) % 20];
    for (const engine::Node* block : batch->getChildren()) {
        EXPECT_EQ(block->getColor(), engine::Color3B(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                                     static_cast<uint8_t>(rgb)));
        ASSERT_EQ(block->getChildren().size(), 2u);
        EXPECT_EQ(block->getChildren()[0]->getOpacity(), 102);
        EXPECT_EQ(block->getChildren()[1]->getOpacity(), 153);
    }

    // The finger's loop, from a fresh start under the manual clock.
    auto* finger = tessera::findChildById<engine::Sprite>(tutorial, "tutorial_finger");
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->getParent(), tutorial);
    EXPECT_EQ(finger->getLocalZOrder(), 1001);
    EXPECT_EQ(finger->getAnchorPoint(), engine::Vec2(0, 1));
    const engine::Vec2 from(100, 200);
    const engine::Vec2 to(400, 800);
    tutorial->showFinger(true, from, to);
    EXPECT_TRUE(finger->isVisible());
    frames(7); // 0.1 s faded in, then waiting
    EXPECT_EQ(finger->getOpacity(), 255);
    EXPECT_EQ(finger->getPosition(), from);
    frames(18 + 30); // 0.3 s waited, half of the move
    EXPECT_GT(finger->getPosition().x, from.x);
    EXPECT_LT(finger->getPosition().x, to.x);
    frames(31); // at the outline, fading out
    EXPECT_EQ(finger->getPosition(), to);
    frames(20); // faded out, back at the piece
    EXPECT_EQ(finger->getOpacity(), 0);
    EXPECT_EQ(finger->getPosition(), from);
    frames(36); // the wait is over: the next loop fades in again
    EXPECT_GT(finger->getOpacity(), 0);
    tutorial->showFinger(false, from, to);
    EXPECT_FALSE(finger->isVisible());
}

TEST_F(TangramTutorialTest, OnlyTheGuidedPieceMovesAndOnlyOntoItsPlace) {
    TangramTutorial* tutorial = openTutorial();
    ASSERT_NE(tutorial, nullptr);
    const engine::RefPtr<TangramTutorial> keep(tutorial);
    ASSERT_GE(tutorial->getShapes().size(), 3u);

    // A piece other than the guided one is not picked up.
    TangramShape* first = guided(tutorial);
    ASSERT_NE(first, nullptr);
    TangramShape* other = nullptr;
    for (TangramShape* s : tutorial->getShapes()) {
        other = other == nullptr && s != first ? s : other;
    }
    const engine::Vec2 otherAt = other->getPosition();
    dragTo(tutorial, other, solutionOf(other));
    EXPECT_FALSE(other->isInContainer());
    EXPECT_EQ(other->getPosition(), otherAt);

    // One cell off its place: home again, and while it flies there a touch picks nothing.
    dragTo(tutorial, first, solutionOf(first) + IVec2{1, 0});
    EXPECT_FALSE(first->isInContainer());
    // Dropped off again; the flight home takes 0.2 s, and a touch on the piece during it picks nothing.
    const engine::Vec2 off = fingerFor(tutorial, first, solutionOf(first) + IVec2{0, 1});
    harness.touchDown(first->getPosition());
    harness.touchMove(off);
    engine::steadyclock::setForTesting(engine::steadyclock::now() + 0.5);
    harness.touchUp(off);
    ASSERT_TRUE(first->isReturning());
    harness.touchDown(first->getPosition());
    EXPECT_EQ(tutorial->getSelectedShape(), nullptr);
    harness.touchUp(first->getPosition());
    play(0.6f);
    EXPECT_EQ(first->getPosition(), first->getHomePosition());
    EXPECT_EQ(guided(tutorial), first);

    // On its place it stays, and the finger moves on to the next piece and its outline.
    dragTo(tutorial, first, solutionOf(first));
    EXPECT_TRUE(first->isInContainer());
    TangramShape* second = guided(tutorial);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(tutorial->getHintOutlines().size(), 2u);

    // A quick drag from the drawer onto its place snaps too.
    const engine::Vec2 start = second->getPosition();
    const engine::Vec2 end = fingerFor(tutorial, second, solutionOf(second));
    harness.touchDown(start);
    harness.touchMove(end);
    harness.touchUp(end);
    play(0.3f);
    EXPECT_TRUE(second->isInContainer());
    EXPECT_NE(guided(tutorial), second);
}

TEST_F(TangramTutorialTest, HiddenButtonsSkipAMissingCoinCounter) {
    TangramTutorial* tutorial = openTutorial();
    ASSERT_NE(tutorial, nullptr);
    const engine::RefPtr<TangramTutorial> keep(tutorial);
    // With a counter named as the layout element will name it, that one is hidden too.
    auto* hud = engine::Node::create();
    hud->setName("coinHud");
    tutorial->addChild(hud);
    tutorial->hiddenBtnUI();
    EXPECT_FALSE(hud->isVisible());
}

TEST_F(TangramTutorialTest, FromHomeTheFinishRecordsEveryGuideAsAHintAndOpensThePicturesOverHome) {
    Skin* chosen = chooseSkin();
    ASSERT_NE(chosen, nullptr);
    TangramTutorial* tutorial = openTutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(SkinManager::shared()->getActiveSkin(), SkinManager::shared()->getDefaultSkin());
    const engine::RefPtr<TangramTutorial> keep(tutorial);
    const engine::RefPtr<TangramPuzzleData> puzzle(tutorial->getPuzzle());
    const size_t pieces = tutorial->getShapes().size();
    json calls = JavaSide::takeCalls();
    solve(tutorial);
    ASSERT_TRUE(tutorial->isGameOver());
    EXPECT_EQ(tutorial->getHintOutlines().size(), pieces);

    auto* pages = runUntil<BigPuzzleScene>();
    ASSERT_NE(pages, nullptr);
    BigPuzzleWidget* page = pages->getCurrentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getPicture(), puzzle->getBigPuzzle());
    bool inserted = false;
    for (int i = 0; i < 60 && !inserted; ++i) {
        inserted = page->getContainer()->getChildByName("result") != nullptr;
        frames(1);
    }
    EXPECT_TRUE(inserted) << "the figure went into the page";
    for (const json& call : JavaSide::takeCalls()) {
        calls.push_back(call);
    }
    EXPECT_TRUE(argsOf(calls, "showAd").empty()) << calls.dump();
    EXPECT_TRUE(argsOf(calls, "showBannerAd").empty() || dynamic_cast<BigPuzzleScene*>(running()) != nullptr);
    bool finish = false;
    for (const json& event : JavaSide::eventsIn(calls)) {
        if (event.at(0) == "Game_bv_finish") {
            finish = true;
            EXPECT_EQ(event.at(1).value("hint", -1), static_cast<int>(pieces)) << event.dump();
        }
    }
    EXPECT_TRUE(finish);
    EXPECT_TRUE(puzzle->isFinished());
    EXPECT_EQ(pieces, 4u) << "the first packaged puzzle";

    // Home's state is still below: the pages' back goes there, with the chosen skin.
    play(3);
    harness.tapNode(tessera::findChildById<engine::Node>(pages, "btn_back"));
    EXPECT_NE(runUntil<PlainScene>(), nullptr);
    EXPECT_EQ(SkinManager::shared()->getActiveSkin(), chosen);
}

TEST_F(TangramTutorialTest, TheBackKeyAsksAndConfirmingGoesHomeWithTheChosenSkin) {
    Skin* chosen = chooseSkin();
    ASSERT_NE(chosen, nullptr);
    struct Case {
        const char* button;
        bool leaves;
    };
    for (const Case& c : {Case{"btn_cancel", false}, Case{"btn_yes", true}}) {
        SCOPED_TRACE(c.button);
        TangramTutorial* tutorial = dynamic_cast<TangramTutorial*>(running());
        if (tutorial == nullptr) {
            tutorial = openTutorial();
        }
        ASSERT_NE(tutorial, nullptr);
        const engine::RefPtr<TangramTutorial> keep(tutorial);
        harness.pressBack();
        play(0.6f);
        auto* dialog = dialogOn<BackConfirmDialog>(tutorial);
        ASSERT_NE(dialog, nullptr);
        harness.tapNode(tessera::findChildById<engine::Node>(dialog, c.button));
        play(1.5f);
        EXPECT_EQ(dynamic_cast<PlainScene*>(running()) != nullptr, c.leaves);
        EXPECT_EQ(running() == tutorial, !c.leaves);
        EXPECT_EQ(SkinManager::shared()->getActiveSkin(), c.leaves ? chosen : SkinManager::shared()->getDefaultSkin());
    }
}

TEST_F(TangramTutorialTest, OpenedFromThePicturesTheFinishReturnsToThemAndTheirBackGoesHome) {
    Skin* chosen = chooseSkin();
    ASSERT_NE(chosen, nullptr);
    ASSERT_NE(firstPuzzle(), nullptr);
    auto* pages = tessera::pushSceneWithAnim<BigPuzzleScene>("trans/fade_in");
    play(1);
    ASSERT_EQ(running(), pages);
    harness.tapNode(tessera::findChildById<engine::Node>(pages, "btn_play"));
    play(1);
    auto* tutorial = dynamic_cast<TangramTutorial*>(running());
    ASSERT_NE(tutorial, nullptr);
    EXPECT_FALSE(Settings::getBool(Settings::kFirstTangram, true));
    const engine::RefPtr<TangramTutorial> keep(tutorial);
    solve(tutorial);
    ASSERT_TRUE(tutorial->isGameOver());
    auto* back = runUntil<BigPuzzleScene>();
    ASSERT_NE(back, nullptr);
    play(3);
    harness.tapNode(tessera::findChildById<engine::Node>(back, "btn_back"));
    EXPECT_NE(runUntil<PlainScene>(), nullptr) << "one pages scene, not two";
    EXPECT_EQ(SkinManager::shared()->getActiveSkin(), chosen);
}

class TangramTutorialRenderTest : public TangramTutorialTest {
protected:
    TangramTutorialRenderTest() : TangramTutorialTest(engine::testing::Harness::Backend::OffscreenGL) {}
};

// Half way: the tip, one piece placed, the finger between the next piece and its outline.
TEST_F(TangramTutorialRenderTest, HalfWay) {
    if (harness.renderer() == nullptr) {
        GTEST_SKIP() << "no offscreen GL context on this machine";
    }
    TangramTutorial* tutorial = openTutorial();
    ASSERT_NE(tutorial, nullptr);
    const engine::RefPtr<TangramTutorial> keep(tutorial);
    TangramShape* first = guided(tutorial);
    ASSERT_NE(first, nullptr);
    dragTo(tutorial, first, solutionOf(first));
    TangramShape* next = guided(tutorial);
    ASSERT_NE(next, nullptr);
    play(0.5f); // the finger on its way to the next outline
    auto* finger = tessera::findChildById<engine::Sprite>(tutorial, "tutorial_finger");
    ASSERT_NE(finger, nullptr);
    engine::Image* frame = harness.captureFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_GT(frame->getWidth(), 0);
    testsupport::keepFrame(frame, "tangram_tutorial");
}

} // namespace
} // namespace tangramscreens
