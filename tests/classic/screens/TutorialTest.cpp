// The classic tutorial on the real scene: the script of three placements played through touches under the
// stepped frame clock, its drop test, the rotate tool, SKIP, and what the player sees of the tray.

#include "GameSceneFixture.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"
#include "framework/widgets/FlatButton.h"

#include "classic/CellSprite.h"
#include "classic/Drawer.h"
#include "classic/Shape.h"
#include "classic/TutorialMask.h"
#include "classic/TutorialScene.h"

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using classictest::GameSceneTest;
using nlohmann::json;

std::vector<std::string> eventNames(const json& events, const std::string& prefix) {
    std::vector<std::string> names;
    for (const json& e : events) {
        const auto name = e.at(0).get<std::string>();
        if (name.rfind(prefix, 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// One placement of the script as the player meets it.
struct ScriptStep {
    std::set<int> board;
    std::string piece;
    /// Board time of the step after it starts; the tray is dealt and the guide shown later.
    float boardAt;
    float dealAt;
    float guideAt;
    /// Where the player drops the piece's top-left block.
    IVec2 target;
    /// Cells the hint marks stand on.
    std::set<int> marks;
    std::vector<int> rows;
    std::vector<int> cols;
};

const std::vector<ScriptStep>& scriptSteps() {
    static const std::vector<ScriptStep> steps = {
        {{40, 41, 42, 43, 45, 46, 47, 48, 49}, "1", 0.0f, 0.5f, 0.8f, {4, 4}, {44}, {4}, {}},
        {{4, 5, 14, 15, 24, 25, 34, 35, 45, 64, 65, 74, 75, 84, 85, 94, 95},
         "10-11",
         0.8f,
         0.8f,
         1.2f,
         {4, 4},
         {44, 54, 55},
         {},
         {4, 5}},
        {{4,  5,  6,  14, 15, 16, 24, 25, 26, 34, 35, 36, 40, 41, 42, 43, 45, 46, 47, 48, 49, 50, 51,
          52, 53, 55, 56, 57, 58, 59, 60, 61, 62, 63, 67, 68, 69, 74, 75, 76, 84, 85, 86, 94, 95, 96},
         "001-001-111",
         0.8f,
         0.8f,
         1.2f,
         {4, 4},
         {44, 54, 64, 65, 66},
         {4, 5, 6},
         {4, 5, 6}},
    };
    return steps;
}

class TutorialTest : public GameSceneTest {
protected:
    TutorialScene* enterTutorial() {
        auto* tutorial = tessera::create<TutorialScene>();
        EXPECT_NE(tutorial, nullptr);
        if (tutorial != nullptr) {
            harness.runScene(tutorial);
        }
        return tutorial;
    }

    static std::set<int> filledCells(const GameScene* game) {
        std::set<int> filled;
        for (int i = 0; i < GameScene::kCellCount; ++i) {
            if (game->boardModel.filled[static_cast<size_t>(i)]) {
                filled.insert(i);
            }
        }
        return filled;
    }

    static std::set<int> markedCells(const GameScene* game) {
        std::set<int> marked;
        for (const auto& mark : game->hintPool) {
            if (mark != nullptr && mark->isVisible()) {
                const IVec2 cell = game->metrics.getCellIndex(mark->getPosition());
                marked.insert(cell.x + 10 * cell.y);
            }
        }
        return marked;
    }

    static std::string middlePiece(const TutorialScene* tutorial) {
        std::string text;
        for (const ShapeSaveData& entry : tutorial->drawer->getShapeSaveData()) {
            text += std::to_string(entry.slot) + ":" + entry.cells + " ";
        }
        return text;
    }

    static bool fingerShown(const TutorialScene* tutorial) {
        return tutorial->getFinger() != nullptr && tutorial->getFinger()->isVisible();
    }

    /// Picks up the middle piece and drags it so that its top-left block lies over cell (moved by nudge inside
    /// it), then releases.
    void dragMiddleTo(TutorialScene* tutorial, IVec2 cell, engine::Vec2 nudge = {}) {
        engine::Vec2 finger = tutorial->drawer->getShapeWorldPosition(1);
        harness.touchDown(finger);
        harness.advance(0.3f);
        Shape* held = tutorial->selectedShape;
        ASSERT_NE(held, nullptr) << "the piece is picked up";
        const engine::Vec2 offset = held->getShapeAnchorPos() - finger;
        const engine::Vec2 from = finger;
        const engine::Vec2 to = tutorial->metrics.getCellCenter(cell) + nudge - offset;
        for (int i = 1; i <= 4; ++i) {
            finger = from + (to - from) * (static_cast<float>(i) / 4.0f);
            harness.touchMove(finger);
            harness.step();
        }
        harness.touchUp(finger);
        harness.step();
    }

    void tapRotateTool(TutorialScene* tutorial) {
        harness.tapNode(tutorial->rotateButton);
        harness.advance(0.6f); // past the button's click guard
    }

    /// In rotate mode: a quick tap on the middle piece turns it.
    void tapMiddlePiece(TutorialScene* tutorial) {
        harness.tap(tutorial->drawer->getShapeWorldPosition(1));
        harness.advance(0.3f);
    }
};

// The whole script through touches: each step's board, tray, marks and finger at their times, the drop the
// script wants, the lines it clears and its event; then the classic scene after "end". Nothing is stored.
TEST_F(TutorialTest, TheScriptPlayedThroughTouchesEndsOnANewClassicScene) {
    TutorialScene* tutorial = enterTutorial();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_NE(testing_jni::JavaSide::takeCalls().dump().find("hideBannerAd"), std::string::npos);
    settle();
    const std::string stateBefore = readFile(statePath());
    const std::string settingsBefore = readFile(engine::FileUtils::shared().getWritablePath() + "keyvalue.bin");
    std::string javaCalls;

    for (size_t n = 0; n < scriptSteps().size(); ++n) {
        SCOPED_TRACE("step " + std::to_string(n));
        const ScriptStep& step = scriptSteps()[n];
        ASSERT_EQ(tutorial->getStep(), static_cast<int>(n));
        // Seconds since the step began (the accepted drop, or the scene's entry).
        float elapsed = 0;
        if (step.boardAt > 0) {
            harness.advance(step.boardAt - 0.05f);
            EXPECT_NE(filledCells(tutorial), step.board) << "the board waits for the last clear";
            harness.advance(0.1f);
            elapsed = step.boardAt + 0.05f;
        }
        EXPECT_EQ(filledCells(tutorial), step.board);
        if (step.dealAt > elapsed) {
            harness.advance(step.dealAt - 0.05f - elapsed);
            EXPECT_NE(middlePiece(tutorial), "1:" + step.piece + " ") << "not dealt yet";
            harness.advance(0.1f);
            elapsed = step.dealAt + 0.05f;
        }
        EXPECT_EQ(middlePiece(tutorial), "1:" + step.piece + " ");

        // The guide, then the finger 0.2 s after it; until then the piece cannot be taken.
        harness.advance(step.guideAt + 0.1f - elapsed);
        EXPECT_EQ(markedCells(tutorial), step.marks);
        EXPECT_FALSE(fingerShown(tutorial));
        harness.touchDown(tutorial->drawer->getShapeWorldPosition(1));
        harness.step();
        EXPECT_EQ(tutorial->selectedShape, nullptr) << "refused before the finger shows";
        harness.touchUp(tutorial->drawer->getShapeWorldPosition(1));
        harness.advance(0.15f);
        EXPECT_TRUE(fingerShown(tutorial));

        if (n == 2) {
            // Not before a turn: the piece fits the gap only as "100-100-111".
            dragMiddleTo(tutorial, step.target);
            harness.advance(0.5f);
            EXPECT_EQ(tutorial->getStep(), 2);
            tapRotateTool(tutorial);
            EXPECT_TRUE(tutorial->drawer->rotateMode);
            tapMiddlePiece(tutorial);
            EXPECT_EQ(tutorial->drawer->getShapeByIndex(1)->data.rotation, 1);
        }
        javaCalls += testing_jni::JavaSide::takeCalls().dump();
        dragMiddleTo(tutorial, step.target);
        EXPECT_EQ(tutorial->getStep(), static_cast<int>(n) + 1);
        EXPECT_TRUE(filledCells(tutorial).empty()) << "every scripted drop clears the whole pattern";
        const json calls = testing_jni::JavaSide::takeCalls();
        javaCalls += calls.dump();
        EXPECT_EQ(eventNames(testing_jni::JavaSide::eventsIn(calls), "Tutorial_"),
                  std::vector<std::string>{"Tutorial_finish_step_" + std::to_string(n + 1)});
        EXPECT_TRUE(markedCells(tutorial).empty());
        EXPECT_FALSE(fingerShown(tutorial));
    }

    // Step 3 ends the tutorial after 1 s: nothing was stored on the way.
    harness.advance(0.9f);
    settle();
    javaCalls += testing_jni::JavaSide::takeCalls().dump();
    EXPECT_NE(javaCalls.find("Tutorial_finish_step_3"), std::string::npos);
    EXPECT_EQ(javaCalls.find("\"showAd\""), std::string::npos) << "no interstitial";
    EXPECT_EQ(readFile(statePath()), stateBefore);
    EXPECT_EQ(readFile(engine::FileUtils::shared().getWritablePath() + "keyvalue.bin"), settingsBefore);
    EXPECT_EQ(harness.director()->getRunningScene(), tutorial);
    harness.advance(3.0f);
    auto* classic = dynamic_cast<GameScene*>(harness.director()->getRunningScene());
    ASSERT_NE(classic, nullptr);
    EXPECT_FALSE(classic->isTutorial());
    EXPECT_EQ(GameScene::getCurrent(), classic);
    EXPECT_EQ(classic->drawer->getShapeCount(), 3);
}

/// The tutorial with its skip handler in reach, to tap it a second time past the button's own guard.
class SkippableTutorial : public TutorialScene {
public:
    using TutorialScene::onSkip;
};

TEST_F(TutorialTest, TheClassicScreenIsTrimmedAndSkipStandsOnTop) {
    TutorialScene* tutorial = enterTutorial();
    ASSERT_NE(tutorial, nullptr);
    for (const char* id : {"top_container", "bg_rotate_count", "rotate_count", "more_game"}) {
        auto* hidden = node(tutorial, id);
        ASSERT_NE(hidden, nullptr) << id;
        EXPECT_FALSE(hidden->isVisible()) << id;
    }
    auto* skip = node<tessera::FlatButton>(tutorial, "btn_skip");
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->getParent(), tutorial);
    EXPECT_EQ(skip->getLocalZOrder(), 30);
    ASSERT_NE(skip->getLabel(), nullptr);
    EXPECT_EQ(skip->getLabel()->getString(), "SKIP");
    EXPECT_EQ(tutorial->drawer->getParent(), tutorial) << "the tray lies above the mask";
    EXPECT_FALSE(tutorial->drawer->autoRefill);
    EXPECT_EQ(tutorial->getMask()->getOpacity(), 0);
}

// The drop test as a player's drops would meet it: pieces held with their top-left block over a cell.
TEST_F(TutorialTest, OnlyTheScriptedCellsTakeThePiece) {
    struct Drop {
        int step;
        std::string piece;
        int turns;
        IVec2 cell;
        bool accepted;
    };
    const std::vector<Drop> drops = {
        {0, "1", 0, {4, 4}, true},
        {0, "1", 0, {3, 3}, false}, // free, but not the scripted cell
        {0, "1", 0, {0, 4}, false}, // filled
        {1, "10-11", 0, {4, 4}, true},
        {1, "1", 0, {5, 5}, true},
        {1, "10-11", 0, {4, 3}, false}, // reaches the filled (5, 4)
        {1, "1", 0, {3, 4}, false},
        {2, "001-001-111", 1, {4, 4}, true},
        {2, "001-001-111", 2, {4, 4}, false},
        {2, "001-001-111", 3, {4, 4}, false},
        {3, "1", 0, {0, 0}, true}, // any free cell once the script is done
        {3, "1", 0, {0, 4}, false},
        {3, "1", 0, {10, 0}, false},
    };
    TutorialScene* tutorial = enterTutorial();
    ASSERT_NE(tutorial, nullptr);
    int shownStep = -1;
    for (const Drop& drop : drops) {
        SCOPED_TRACE(drop.piece + " at (" + std::to_string(drop.cell.x) + ", " + std::to_string(drop.cell.y) +
                     ") in step " + std::to_string(drop.step));
        if (drop.step != shownStep) {
            // Step 3 keeps the board of step 2.
            tutorial->showStep(drop.step == 3 ? 2 : drop.step);
            harness.advance(1.5f);
            if (drop.step == 3) {
                tutorial->showStep(3);
                tutorial->unschedule("end");
            }
            shownStep = drop.step;
        }
        engine::RefPtr<Shape> shape(tessera::create<Shape>(drop.piece, tutorial->metrics.cellSize));
        ASSERT_NE(shape, nullptr);
        shape->setScale(1); // as held on the board, not at the tray's size
        tutorial->addChild(shape.get());
        for (int i = 0; i < drop.turns; ++i) {
            shape->rotateShape();
            harness.advance(0.2f);
        }
        shape->setPosition(shape->getPosition() + tutorial->metrics.getCellCenter(drop.cell) -
                           shape->getShapeAnchorPos());
        tutorial->selectedShape = shape.get();
        EXPECT_EQ(tutorial->canPutDown(), drop.accepted);
        tutorial->selectedShape = nullptr;
        shape->removeFromParent();
    }
    EXPECT_FALSE(tutorial->canPutDown()) << "nothing held";
}

TEST_F(TutorialTest, TheUnturnedStepTwoPieceFitsNowhere) {
    TutorialScene* tutorial = enterTutorial();
    ASSERT_NE(tutorial, nullptr);
    tutorial->showStep(2);
    harness.advance(1.5f);
    engine::RefPtr<Shape> shape(tessera::create<Shape>(std::string("001-001-111"), tutorial->metrics.cellSize));
    shape->setScale(1);
    tutorial->addChild(shape.get());
    tutorial->selectedShape = shape.get();
    for (int x = -2; x < 10; ++x) {
        for (int y = -2; y < 10; ++y) {
            shape->setPosition(shape->getPosition() + tutorial->metrics.getCellCenter({x, y}) -
                               shape->getShapeAnchorPos());
            EXPECT_FALSE(tutorial->canPutDown()) << x << ", " << y;
        }
    }
    tutorial->selectedShape = nullptr;
}

// A refused drop through touches: the piece flies back and the step, the board and the guide stay.
TEST_F(TutorialTest, ARefusedDropKeepsTheStep) {
    TutorialScene* tutorial = enterTutorial();
    ASSERT_NE(tutorial, nullptr);
    harness.advance(1.1f);
    const std::set<int> board = filledCells(tutorial);
    testing_jni::JavaSide::takeCalls();
    dragMiddleTo(tutorial, {3, 3});
    harness.advance(0.5f);
    EXPECT_EQ(tutorial->getStep(), 0);
    EXPECT_EQ(filledCells(tutorial), board);
    EXPECT_EQ(markedCells(tutorial), std::set<int>{44});
    EXPECT_TRUE(fingerShown(tutorial));
    Shape* piece = tutorial->drawer->getShapeByIndex(1);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getPosition(), piece->homePosition);
    EXPECT_TRUE(eventNames(testing_jni::JavaSide::takeEvents(), "Tutorial_").empty());
}

// The step-1 corner clears two columns; its pop-up is the one of a single line.
TEST_F(TutorialTest, TheCornerOfStepOneScoresAsOneLine) {
    TutorialScene* tutorial = enterTutorial();
    ASSERT_NE(tutorial, nullptr);
    harness.advance(1.1f);
    dragMiddleTo(tutorial, {4, 4});
    harness.advance(1.5f);
    ASSERT_EQ(tutorial->getStep(), 1);
    dragMiddleTo(tutorial, {4, 4});
    ASSERT_EQ(tutorial->getStep(), 2);
    EXPECT_EQ(tutorial->score, 10 + 20);
    engine::Node* popUp = node(tutorial, "score_animation");
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(node(popUp, "combo_pic"), nullptr) << "shown as one line";
    EXPECT_EQ(tutorial->scoreLabel->getString(), "0") << "no count-up runs";
}

TEST_F(TutorialTest, TheRotateToolWorksOnlyInStepTwo) {
    const auto looksOn = [](const TutorialScene* t) {
        const engine::SpriteFrame* on =
            engine::SpriteFrameCache::shared().getSpriteFrameByName("game/btn_tools_on.png");
        return t->rotateButton->getBackground() != nullptr && t->rotateButton->getBackground()->getSpriteFrame() == on;
    };
    TutorialScene* tutorial = enterTutorial();
    ASSERT_NE(tutorial, nullptr);
    // The tool turns on without any rotate item (the classic scene would offer to buy some).
    (void)CoinManager::shared()->use(kRotate, CoinManager::shared()->getCount(kRotate));
    const int rotateItems = CoinManager::shared()->getCount(kRotate);
    ASSERT_EQ(rotateItems, 0);
    harness.advance(1.1f);
    tapRotateTool(tutorial);
    EXPECT_FALSE(tutorial->drawer->rotateMode);
    EXPECT_FALSE(looksOn(tutorial));

    tutorial->showStep(2);
    harness.advance(1.5f);
    engine::Sprite* finger = tutorial->getFinger();
    ASSERT_NE(finger, nullptr);
    const engine::Vec2 onButton = tutorial->rotateButton->convertToWorldSpace({50, 60}) + engine::Vec2(60, -60);
    const engine::Vec2 onPiece = tutorial->drawer->getShapeWorldPosition(1) + engine::Vec2(80, -80);
    EXPECT_EQ(finger->getPosition(), onButton);
    // The step says in words what the finger points at, between the board and the tray.
    const auto* tip = dynamic_cast<engine::Label*>(tutorial->getChildByName("tutorial_tip"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getString(), tessera::L_STR("TUTORIAL_ROTATE"));
    EXPECT_NE(tip->getString(), "TUTORIAL_ROTATE");
    EXPECT_LT(tip->getBoundingBox().getMaxY(), static_cast<float>(tutorial->metrics.boardTop - 700));
    EXPECT_GT(tip->getBoundingBox().getMinY(), tutorial->drawer->getShapeWorldPosition(1).y);

    tapRotateTool(tutorial);
    EXPECT_TRUE(tutorial->drawer->rotateMode);
    EXPECT_TRUE(looksOn(tutorial));
    EXPECT_EQ(finger->getPosition(), onPiece);

    // One turn: the finger slides towards the gap; a second: it points at the piece again.
    const engine::Vec2 towards = tutorial->metrics.getCellCenter({4, 6}) + engine::Vec2(60, 10);
    tapMiddlePiece(tutorial);
    ASSERT_EQ(tutorial->drawer->getShapeByIndex(1)->data.rotation, 1);
    harness.advance(1.0f);
    EXPECT_LT(finger->getPosition().distance(towards), onPiece.distance(towards) / 2);
    tapMiddlePiece(tutorial);
    ASSERT_EQ(tutorial->drawer->getShapeByIndex(1)->data.rotation, 2);
    harness.advance(1.0f);
    EXPECT_EQ(finger->getPosition(), onPiece);

    tapRotateTool(tutorial);
    EXPECT_FALSE(tutorial->drawer->rotateMode);
    EXPECT_FALSE(looksOn(tutorial));
    EXPECT_EQ(finger->getPosition(), onButton);
    EXPECT_EQ(CoinManager::shared()->getCount(kRotate), rotateItems);
}

// The finger's frame lives in its tag: 1, 2, 3, 1 ... every 0.2 s.
TEST_F(TutorialTest, TheTappingFingerCyclesItsFrames) {
    TutorialScene* tutorial = enterTutorial();
    ASSERT_NE(tutorial, nullptr);
    tutorial->showFinger({300, 300}, 0);
    engine::Sprite* finger = tutorial->getFinger();
    ASSERT_NE(finger, nullptr);
    std::vector<int> frames = {finger->getTag()};
    for (int i = 0; i < 4; ++i) {
        harness.advance(0.2f);
        frames.push_back(finger->getTag());
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 1, 2}));
    EXPECT_TRUE(classictest::shows(finger, "tutorial/finger_ani_2.png"));
}

TEST_F(TutorialTest, TheBackKeyDoesNothing) {
    TutorialScene* tutorial = enterTutorial();
    ASSERT_NE(tutorial, nullptr);
    harness.advance(1.1f);
    const size_t children = tutorial->getChildren().size();
    harness.pressBack();
    harness.advance(0.5f);
    EXPECT_EQ(harness.director()->getRunningScene(), tutorial);
    EXPECT_EQ(tutorial->getStep(), 0);
    EXPECT_EQ(tutorial->getChildren().size(), children);
}

// SKIP at steps 0, 1 and 3: the events of the steps done, then one "Tutorial_skip" and one new classic scene
// (the saved game when there is one); a second tap changes nothing.
TEST_F(TutorialTest, SkipEndsTheTutorialOnce) {
    struct Case {
        int step;
        bool savedGame;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {0, false, {"Tutorial_skip"}},
        {1, true, {"Tutorial_finish_step_1", "Tutorial_skip"}},
        {3, false, {"Tutorial_finish_step_1", "Tutorial_skip"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("step " + std::to_string(c.step));
        if (c.savedGame) {
            writeState({{"csc", 70},
                        {"fid", std::vector<bool>(100, false)},
                        {"shd", json::array({{{"pos", 0}, {"dec", 1}, {"spe", 0}, {"raw", "1"}}})}});
        } else {
            settle();
            std::filesystem::remove(statePath());
            StateManager::shared()->loadData();
        }
        auto* tutorial = tessera::create<SkippableTutorial>();
        ASSERT_NE(tutorial, nullptr);
        harness.runScene(tutorial);
        harness.advance(1.1f);
        testing_jni::JavaSide::takeCalls();
        if (c.step >= 1) {
            dragMiddleTo(tutorial, {4, 4});
            harness.advance(1.5f);
        }
        if (c.step == 3) {
            tutorial->showStep(3);
            harness.advance(0.5f);
            ASSERT_TRUE(tutorial->isScheduled("end"));
        }
        harness.tapNode(tutorial->getSkipButton());
        harness.step();
        tutorial->onSkip();
        EXPECT_FALSE(tutorial->isScheduled("end"));
        EXPECT_TRUE(filledCells(tutorial).empty());
        EXPECT_EQ(tutorial->drawer->getShapeCount(), 0);
        EXPECT_FALSE(fingerShown(tutorial));
        harness.advance(3.0f);
        const json events = testing_jni::JavaSide::takeEvents();
        EXPECT_EQ(eventNames(events, "Tutorial_"), c.events);
        EXPECT_EQ(eventNames(events, "Game_enter").size(), 1U) << "one new classic scene";
        auto* classic = dynamic_cast<GameScene*>(harness.director()->getRunningScene());
        ASSERT_NE(classic, nullptr);
        EXPECT_FALSE(classic->isTutorial());
        EXPECT_EQ(classic->score, c.savedGame ? 70 : 0);
    }
}

// What the player sees of the tray: the classic deal never shows, the dealt piece is drawn whole while dealt,
// held and landing.
TEST_F(TutorialTest, TheDealtPieceIsDrawnWhileTheFirstDealIsNot) {
    TutorialScene* tutorial = enterTutorial();
    ASSERT_NE(tutorial, nullptr);
    for (Shape* first : tutorial->drawer->getAllShapes()) {
        if (first != nullptr) {
            EXPECT_EQ(first->getDisplayedOpacity(), 0);
        }
    }
    harness.advance(0.6f);
    engine::RefPtr<Shape> dealt(tutorial->drawer->getShapeByIndex(1));
    ASSERT_NE(dealt, nullptr);
    const auto blocksOpacity = [&dealt] {
        int lowest = 255;
        for (const engine::Node* block : dealt->blocksLayer->getChildren()) {
            lowest = std::min<int>(lowest, block->getDisplayedOpacity());
        }
        return lowest;
    };
    EXPECT_EQ(dealt->getDisplayedOpacity(), 255);
    EXPECT_EQ(blocksOpacity(), 255);
    harness.advance(0.5f);
    harness.touchDown(tutorial->drawer->getShapeWorldPosition(1));
    harness.advance(0.3f);
    ASSERT_EQ(tutorial->selectedShape, dealt.get());
    EXPECT_EQ(blocksOpacity(), 255) << "held";
    harness.touchUp(tutorial->drawer->getShapeWorldPosition(1));
    harness.advance(0.5f);
    // Released off the cell's centre, it glides onto it before the cells take over.
    dragMiddleTo(tutorial, {4, 4}, {-15, -15});
    ASSERT_TRUE(dealt->placed);
    EXPECT_GT(dealt->getNumberOfRunningActions(), 0U);
    EXPECT_EQ(blocksOpacity(), 255) << "landing";
}

TEST_F(TutorialTest, TheMaskDimsAroundItsWindowAndLetsTouchesThrough) {
    auto* mask = tessera::create<TutorialMask>();
    ASSERT_NE(mask, nullptr);
    scene->addChild(mask);
    EXPECT_TRUE(mask->isInverted());
    EXPECT_TRUE(mask->isCascadeOpacityEnabled());
    EXPECT_EQ(mask->getContentSize(), engine::Director::shared()->getVisibleSize());

    mask->highLight(engine::Rect(100, 200, 300, 150));
    auto* cut = dynamic_cast<engine::Scale9Sprite*>(mask->getStencil());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->getBoundingBox(), engine::Rect(100, 200, 300, 150));

    mask->setString("Drag the block");
    ASSERT_NE(mask->getLabel(), nullptr);
    EXPECT_EQ(mask->getLabel()->getString(), "Drag the block");
    EXPECT_FLOAT_EQ(mask->getLabel()->getDimensions().width, 580);
    EXPECT_EQ(mask->getLabel()->getPosition(),
              engine::Vec2(mask->getContentSize().width / 2, mask->getContentSize().height / 2 - 200));
    mask->setString("Again");
    EXPECT_EQ(mask->getChildren().size(), 2U) << "one label, reused";

    // A listener under the mask still gets the touch; the tap callback runs when it ends.
    int taps = 0;
    int below = 0;
    mask->onTap = [&taps] { ++taps; };
    engine::TouchListener* under = engine::TouchListener::create();
    under->onTouchBegan = [&below](engine::Touch*, engine::Event*) {
        ++below;
        return true;
    };
    scene->getEventDispatcher()->addEventListenerWithFixedPriority(under, 1);
    harness.touchDown({50, 50});
    harness.step();
    EXPECT_EQ(taps, 0);
    harness.touchUp({50, 50});
    harness.step();
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(below, 1);
    mask->setSwallowTouches(true);
    EXPECT_TRUE(mask->getTouchListener()->isSwallowTouches());
    harness.tap({50, 50});
    harness.step();
    EXPECT_EQ(below, 1) << "swallowed";
    scene->getEventDispatcher()->removeEventListener(under);

    mask->setOpacity(0);
    mask->show();
    harness.advance(0.3f);
    EXPECT_EQ(mask->getOpacity(), 255);
    mask->hide();
    harness.advance(0.3f);
    EXPECT_EQ(mask->getOpacity(), 0);
}

} // namespace
