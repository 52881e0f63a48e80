// The score pop-up's parts and sound, and the player-level bar following the level manager.

#include "ClassicNodeFixture.h"

#include "engine/io/FileUtils.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Harness.h"
#include "engine/text/Label.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"

#include "classic/LevelManager.h"
#include "classic/LevelProgress.h"
#include "classic/ScoreAnimation.h"
#include "economy/SkinManager.h"
#include "shell/Sounds.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

using classictest::ClassicNodeTest;
using classictest::shows;
using engine::testing::Harness;
using Effect = Sounds::EffectType;

class ScoreAnimationTest : public ClassicNodeTest {
protected:
    /// The effect the pop-up played, if any.
    std::optional<Effect> played() const {
        const std::vector<std::string> paths = audio->playedPaths();
        // No sound at all has to stay distinct from the effect with number 0, hence the empty
        // optional.
        if (paths.empty()) {
            return std::nullopt;
        }
        for (int i = 0; i < Sounds::kEffectCount; ++i) {
            const auto effect = static_cast<Effect>(i);
            // Effects are recognised by the end of the last played path, so a directory in front
            // of the name does not matter.
            const std::string path = Sounds::getEffectPath(effect);
            // The size test has to come first: both sizes are unsigned, and the subtraction would
            // wrap around for a played path shorter than the effect's.
            if (paths.back().size() >= path.size() &&
                paths.back().compare(paths.back().size() - path.size(), path.size(), path) == 0) {
                return effect;
            }
        }
        return std::nullopt;
    }
};

TEST_F(ScoreAnimationTest, PartsScalesAndSoundFollowLinesAndCombo) {
    struct Case {
        const char* name;
        int lines;
        int combo;
        bool christmas;
        const char* linesPicture; // null: no multi-line picture
        // Set in the rows with three or more lines; two lines get their picture without the light.
        bool light;
        // The count is one less than the combo: combo 4 shows X3 and combo 9 shows X8, while combo
        // 2 shows the picture alone.
        const char* count; // null: no streak picture; "": the picture without a count
        float scale;       // of the score label, or of the streak picture when there is one
        // A streak sound takes precedence over the one for several lines, as in the rows with
        // combo 3. Combos 2, 3 and 4 play streak sounds 1, 2 and 3, and combo 9 plays number 7.
        // The Christmas skin replaces both kinds.
        std::optional<Effect> sound;
    };
    // Seven lines show the picture for six. The scale goes from 0.8 on combos 2 and 3 to 0.9 on
    // combo 4 and 1 on combo 9.
    const Case kCases[] = {
        {"three lines", 3, 1, false, "text_combo_3.png", true, nullptr, 1, Effect::LevelUp},
        {"two lines", 2, 1, false, "text_combo_2.png", false, nullptr, 1, Effect::LevelUp},
        {"seven lines", 7, 1, false, "text_combo_6.png", true, nullptr, 1, Effect::LevelUp},
        {"one line on combo 2", 1, 2, false, nullptr, false, "", 0.8f, Effect::StreakCombo1},
        {"one line on combo 4", 1, 4, false, nullptr, false, "X3", 0.9f, Effect::StreakCombo3},
        {"one line on combo 9", 1, 9, false, nullptr, false, "X8", 1, Effect::StreakCombo7},
        {"two lines on combo 3", 2, 3, false, "text_combo_2.png", false, "X2", 0.8f, Effect::StreakCombo2},
        {"three lines on combo 3", 3, 3, false, "text_combo_3.png", true, "X2", 0.8f, Effect::StreakCombo2},
        {"three lines, christmas", 3, 1, true, "text_combo_3.png", true, nullptr, 1, Effect::ChristmasCombo},
        {"combo 4, christmas", 1, 4, true, nullptr, false, "X3", 0.9f, Effect::GameFillRow},
    };
    SkinManager* skins = SkinManager::shared();
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The sound depends on the active skin, which is kept in a shared manager, so every row
        // sets it before the pop-up is made.
        skins->setActive(c.christmas ? skins->getChristmasSkin() : skins->getDefaultSkin());
        ASSERT_EQ(skins->isChristmasSkin(), c.christmas);
        // Without this a pop-up that plays nothing would be credited with the sound of the row
        // before.
        audio->clear();
        auto* popUp = tessera::create<ScoreAnimation>(180, c.lines, c.combo);
        ASSERT_NE(popUp, nullptr);
        scene->addChild(popUp);
        EXPECT_EQ(popUp->getName(), "score_animation");
        auto* label = tessera::findChildById<engine::Label>(popUp, "score_label");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "+180");
        EXPECT_EQ(label->getLocalZOrder(), 1);

        auto* linesPicture = tessera::findChildById<engine::Sprite>(popUp, "combo_pic");
        // The null pointers in the table double as flags: the node has to exist exactly where the
        // row names a picture.
        EXPECT_EQ(linesPicture != nullptr, c.linesPicture != nullptr);
        if (linesPicture != nullptr) {
            EXPECT_TRUE(shows(linesPicture, c.linesPicture));
            // The light is looked up below the lines picture, since it belongs to that picture and
            // not to the pop-up.
            EXPECT_EQ(tessera::findChildById<engine::Sprite>(linesPicture, "light") != nullptr, c.light);
        }
        auto* streak = tessera::findChildById<engine::Sprite>(popUp, "streak_pic");
        EXPECT_EQ(streak != nullptr, c.count != nullptr);
        if (streak != nullptr) {
            EXPECT_TRUE(shows(streak, "text_streak.png"));
            EXPECT_FLOAT_EQ(streak->getScale(), c.scale);
            engine::Label* count = nullptr;
            // The count is found by its type: the first label among the children of the streak
            // picture is taken.
            for (engine::Node* child : streak->getChildren()) {
                count = count != nullptr ? count : dynamic_cast<engine::Label*>(child);
            }
            // A missing label reads as the empty string, which matches the "" of the row for combo
            // 2.
            EXPECT_EQ(count != nullptr ? count->getString() : std::string(), c.count);
        }
        // The score label is scaled only when there is no multi-line picture.
        EXPECT_FLOAT_EQ(label->getScale(), linesPicture != nullptr ? 1 : c.scale);
        // Stacked top to bottom in the order added.
        if (linesPicture != nullptr) {
            EXPECT_GT(label->getPositionY(), linesPicture->getPositionY());
        }
        if (streak != nullptr) {
            // The streak picture comes below the lines picture if there is one, else below the
            // score label. The cast gives both branches of the choice a common type.
            EXPECT_GT((linesPicture != nullptr ? linesPicture : static_cast<engine::Node*>(label))->getPositionY(),
                      streak->getPositionY());
        }
        EXPECT_EQ(played(), c.sound);
        // The animation takes the pop-up off the scene, which may drop its last owner. This
        // reference keeps it alive for the check of its parent.
        engine::RefPtr<ScoreAnimation> keep(popUp);
        harness.advance(2);
        EXPECT_EQ(popUp->getParent(), nullptr) << "combo_score removes it";
    }
}

TEST_F(ScoreAnimationTest, OneLineOnItsOwnIsThePlainLabel) {
    audio->clear();
    // One line on combo 1 gets neither picture, so the score label is the only child. At the end
    // the animation removes just that label, and the pop-up itself is still read afterwards.
    auto* popUp = tessera::create<ScoreAnimation>(10, 1, 1);
    ASSERT_NE(popUp, nullptr);
    scene->addChild(popUp);
    ASSERT_EQ(popUp->getChildrenCount(), 1u);
    auto* label = dynamic_cast<engine::Label*>(popUp->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "+10");
    EXPECT_EQ(played(), Effect::GameFillRow);
    harness.advance(2);
    EXPECT_EQ(popUp->getChildrenCount(), 0u) << "default_score removes the label";
}

TEST_F(ScoreAnimationTest, HelpersMakeTheirLabelsAndParticles) {
    // The three helpers share one signature, so pointers to them fit in one list. Each has to
    // return a label that is already a child of the given node.
    for (auto* make : {&makeScoreLabel, &makeComboLabel, &makeStreakLabel}) {
        engine::Label* label = make(scene.get(), "+5");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getParent(), scene.get());
    }
    engine::ParticleSystem* particle = createParticle(scene.get(), "particle/light_combo_1.plist", 12, 34);
    ASSERT_NE(particle, nullptr);
    EXPECT_EQ(particle->getLocalZOrder(), -1);
    EXPECT_EQ(particle->getPosition(), engine::Vec2(12, 34));
    // A particle file that cannot be found gives null, so a caller has to check the result before
    // using it.
    EXPECT_EQ(createParticle(scene.get(), "particle/missing.plist", 0, 0), nullptr);
}

// Starts each test with a bar at level 3 and 300 of 1200 experience, so the fill begins at a known
// 25 percent. The tests compare the light's x with the bar's width, because the light has to sit
// at the end of the fill.
class LevelProgressTest : public ClassicNodeTest {
protected:
    void SetUp() override {
        // The bar's number is a TrueType label: the fonts are built into the build tree.
        const std::vector<std::string>& paths = engine::FileUtils::shared().getSearchPaths();
        if (std::find(paths.begin(), paths.end(), TESSERA_BUILD_RESOURCE_DIR "/") == paths.end()) {
            engine::FileUtils::shared().addSearchPath(TESSERA_BUILD_RESOURCE_DIR "/");
        }
        ClassicNodeTest::SetUp();
        LevelManager* levels = LevelManager::shared();
        // With the list emptied first, the bar is the only listener once it is on stage, and its
        // entry can be counted.
        levels->listeners.clear();
        // The level has to be in place before the bar is made, because the bar shows it from the
        // start without an animation.
        levels->curLevel = 3;
        levels->curLevelScore = 300; // a quarter of 1200
        levels->curLevelConfig = 2;
        bar = tessera::create<LevelProgress>();
        ASSERT_NE(bar, nullptr);
        scene->addChild(bar);
    }
    void TearDown() override {
        // SetUp may stop at its assertion before there is a bar. Otherwise the bar is taken off
        // the stage here, which also ends its listening to the shared manager.
        if (bar != nullptr) {
            bar->removeFromParent();
        }
        ClassicNodeTest::TearDown();
    }

    [[nodiscard]] float lightX() const { return bar->getLight()->getPositionX(); }
    [[nodiscard]] float width() const { return bar->getContentSize().width; }

    LevelProgress* bar = nullptr;
};

TEST_F(LevelProgressTest, ItsLayoutHoldsTheNodesAndShowsTheLevel) {
    ASSERT_NE(bar->getLevelLabel(), nullptr);
    ASSERT_NE(bar->getProgress(), nullptr);
    ASSERT_NE(bar->getLight(), nullptr);
    EXPECT_NE(tessera::findChildById<engine::Node>(bar, "chest"), nullptr);
    EXPECT_NE(tessera::findChildById<engine::Node>(bar, "head"), nullptr);
    EXPECT_EQ(bar->getLight()->getParent()->getParent(), bar) << "a direct child of the layout's root";
    EXPECT_GT(width(), 0);
    EXPECT_EQ(bar->getLevelLabel()->getString(), "3");
    EXPECT_NEAR(bar->getProgress()->getPercentage(), 25, 1e-3);
    EXPECT_NEAR(lightX(), 0.25f * width(), 1e-3);
    // The fill spans the bar: at 100 % its box ends at the bar's width.
    const engine::Rect fill = bar->getProgress()->getBoundingBox();
    EXPECT_NEAR(fill.getMinX(), 0, 0.5);
    EXPECT_NEAR(fill.getMaxX(), width(), 0.5);
    EXPECT_EQ(LevelManager::shared()->listeners.size(), 1u) << "listens while on stage";
    // Leaving the stage has to end the subscription, so that the manager does not call a bar that
    // is no longer shown.
    bar->removeFromParent();
    EXPECT_TRUE(LevelManager::shared()->listeners.empty());
    scene->addChild(bar);
}

TEST_F(LevelProgressTest, TheLayoutElementMakesTheBar) {
    engine::Node* built = tessera::makeNodeWithXmlData(
        nullptr, R"(<Container><LevelProgress id="level_progress"/></Container>)", nullptr);
    ASSERT_NE(built, nullptr);
    // The typed lookup succeeds only if the layout element produced a real LevelProgress and not
    // some plain node.
    EXPECT_NE(tessera::findChildById<LevelProgress>(built, "level_progress"), nullptr);
}

TEST_F(LevelProgressTest, AGainInsideTheLevelRunsTheFillOnly) {
    LevelManager::shared()->curLevelScore = 900; // three quarters
    bar->onGetExperience();
    // Stops part way on purpose: the fill has to be between the old 25 and the new 75 percent, so
    // a jump straight to the end fails.
    harness.advance(0.15f);
    EXPECT_GT(bar->getProgress()->getPercentage(), 25);
    EXPECT_LT(bar->getProgress()->getPercentage(), 75);
    // The light has to travel with the fill while it moves, not just arrive with it.
    EXPECT_NEAR(lightX() / width(), bar->getProgress()->getPercentage() / 100, 0.01);
    harness.advance(0.3f);
    EXPECT_NEAR(bar->getProgress()->getPercentage(), 75, 1e-3);
    EXPECT_NEAR(lightX(), 0.75f * width(), 1e-3);
    EXPECT_EQ(bar->getLevelLabel()->getString(), "3");
}

TEST_F(LevelProgressTest, AGainAcrossALevelFillsUpChangesTheNumberAndRefills) {
    LevelManager* levels = LevelManager::shared();
    // The bar still shows level 3 at 25 percent. It has to run up to 100, change the number, and
    // run again from 0 to 800 / 1600 = 50 percent.
    levels->curLevel = 4;
    levels->curLevelScore = 800; // half of 1600
    bar->onGetExperience();
    // The number changes in the frame the bar is full, and the fill starts again from empty there.
    float highestBefore = 0;
    // Holds the fill of the first frame that shows the new number. While it is empty, the loop is
    // still in the first run.
    std::optional<float> atChange;
    // Goes frame by frame, since the new number and the restart of the fill have to fall in the
    // same frame, which a longer advance would skip over.
    for (float t = 0; t < 1.0f; t += Harness::kFrame) {
        harness.step();
        const float percent = bar->getProgress()->getPercentage();
        if (!atChange && bar->getLevelLabel()->getString() == "4") {
            atChange = percent;
        }
        if (!atChange) {
            EXPECT_EQ(bar->getLevelLabel()->getString(), "3");
            // Up to the change the fill may pause but not fall back; a restart before the number
            // changes fails here.
            EXPECT_GE(percent, highestBefore);
            highestBefore = percent;
            EXPECT_NEAR(lightX() / width(), percent / 100, 0.01);
        }
    }
    ASSERT_TRUE(atChange.has_value());
    // The limits leave room for the frame rate: the last frame before the change need not show
    // exactly 100 percent, nor the first one after it exactly 0.
    EXPECT_GT(highestBefore, 85);
    EXPECT_LT(*atChange, 10) << "refilled from empty";
    EXPECT_EQ(bar->getLevelLabel()->getString(), "4");
    EXPECT_NEAR(bar->getProgress()->getPercentage(), 50, 1e-3);
    EXPECT_NEAR(lightX(), 0.5f * width(), 1e-3);
}

TEST_F(LevelProgressTest, PercentageMovesTheLightAndMissingNodesReadAsTheOrigin) {
    // Setting the percentage moves the light at once, with no step of the harness in between.
    bar->setPercentage(40);
    EXPECT_NEAR(lightX(), 0.4f * width(), 1e-3);
    bar->setLevel(12);
    EXPECT_EQ(bar->getLevelLabel()->getString(), "12");
    const engine::Vec2 head = bar->getHeadWorldPosition();
    // Both positions are shown to differ from the origin while the nodes exist, so the origin read
    // further down has to come from their removal.
    EXPECT_NE(head, engine::Vec2(0, 0));

    EXPECT_NE(bar->getChestWorldPosition(), engine::Vec2(0, 0));
    tessera::findChildById<engine::Node>(bar, "head")->removeFromParent();
    tessera::findChildById<engine::Node>(bar, "chest")->removeFromParent();
    EXPECT_EQ(bar->getHeadWorldPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(bar->getChestWorldPosition(), engine::Vec2(0, 0));
    // With the head gone, the call has to return without doing harm.
    bar->showSpark(); // nothing to flash on
}

TEST_F(LevelProgressTest, TheSparkFlashesOnTheHeadAndGoes) {
    engine::Node* head = tessera::findChildById<engine::Node>(bar, "head");
    // The head may have children of its own, so the test compares counts before and after instead
    // of expecting fixed numbers.
    const size_t before = head->getChildrenCount();
    bar->showSpark();
    // The spark consists of two nodes on the head, and both have to remove themselves within the
    // three seconds that follow.
    EXPECT_EQ(head->getChildrenCount(), before + 2);
    harness.advance(3);
    EXPECT_EQ(head->getChildrenCount(), before);
}

} // namespace
