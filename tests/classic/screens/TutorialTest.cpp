// The classic tutorial on the real scene: the script of three placements played through touches under the
// stepped frame clock, its drop test, the rotate tool, SKIP, and what the player sees of the tray.

#include "GameSceneFixture.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/TouchListener.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/widgets/FlatButton.h"

#include "classic/CellSprite.h"
#include "classic/Drawer.h"
#include "classic/Shape.h"
#include "classic/TutorialMask.h"
#include "classic/TutorialScene.h"

#include <set>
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
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

    /// Picks up the middle piece and drags it so that its top-left block lies over cell, then releases.
    void dragMiddleTo(TutorialScene* tutorial, IVec2 cell) {
        engine::Vec2 finger = tutorial->drawer->getShapeWorldPosition(1);
        harness.touchDown(finger);
        harness.advance(0.3f);
        Shape* held = tutorial->selectedShape;
        ASSERT_NE(held, nullptr) << "the piece is picked up";
        const engine::Vec2 offset = held->getShapeAnchorPos() - finger;
        const engine::Vec2 from = finger;
        const engine::Vec2 to = tutorial->metrics.getCellCenter(cell) - offset;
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
        testing_jni::JavaSide::takeCalls();
        dragMiddleTo(tutorial, step.target);
        EXPECT_EQ(tutorial->getStep(), static_cast<int>(n) + 1);
        EXPECT_TRUE(filledCells(tutorial).empty()) << "every scripted drop clears the whole pattern";
        EXPECT_EQ(eventNames(testing_jni::JavaSide::takeEvents(), "Tutorial_"),
                  std::vector<std::string>{"Tutorial_finish_step_" + std::to_string(n + 1)});
        EXPECT_TRUE(markedCells(tutorial).empty());
        EXPECT_FALSE(fingerShown(tutorial));
    }

    // Step 3 ends the tutorial after 1 s: nothing was stored on the way.
    harness.advance(0.9f);
    settle();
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

} // namespace
