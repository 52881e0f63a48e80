// Scoring on the real, restored classic scene: the formula, the count-up under the stepped clock, the analytics
// thresholds, the period records with their banner and events, the leaderboard upload and where the floating
// score lands. The touch road is not here: increaseScore and showScore are driven directly.

#include "GameSceneFixture.h"

#include "engine/scene/Director.h"
#include "engine/text/Label.h"

#include "framework/anim/SpineAnimation.h"
#include "framework/layout/Align.h"

#include "classic/BreakRecordsAnim.h"
#include "classic/Drawer.h"
#include "classic/PointsManager.h"
#include "classic/ScoreAnimation.h"
#include "classic/Shape.h"

#include <string>
#include <vector>

namespace {

using classictest::GameSceneTest;
using engine::testing::Harness;
using nlohmann::json;

/// The names among events, in order, that start with prefix.
std::vector<std::string> eventNames(const json& events, const std::string& prefix = "") {
    std::vector<std::string> names;
    for (const json& e : events) {
        const std::string name = e.at(0).get<std::string>();
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test. "Daily_score_500" does not pass for "Game_score_".
        if (name.rfind(prefix, 0) == 0) {
            names.push_back(name);
        }
    }
    return names;
}

// A failed insert leaves this helper early, without the reload, but the calling test goes on. Call
// it before entering the scene, so that the records are in place when the score is restored.
void insertRecords(const std::vector<std::pair<const char*, int>>& records) {
    for (const auto& [date, record] : records) {
        ASSERT_TRUE(DbHelper::shared()->execSql("INSERT INTO records (date, record) VALUES (?, ?);", date, record));
    }
    StateManager::shared()->reloadHighScore();
}

class ScoringTest : public GameSceneTest {
protected:
    /// The classic scene restored at `score` with one single-cell piece in the tray, its events taken.
    GameScene* enterAt(int score, int highScore = 0) {
        // The state has to be written before enter(), which restores the scene from it. The tray
        // entry gives tests a piece to work with.
        writeState({{"csc", score},
                    {"hsc", highScore},
                    {"shd", json::array({{{"pos", 0}, {"dec", 1}, {"spe", 0}, {"raw", "1"}}})}});
        GameScene* game = enter();
        // Entering the scene may make calls of its own. Taking them here leaves only those caused
        // by the test for later checks.
        testing_jni::JavaSide::takeCalls();
        return game;
    }

    // Reads the number on the label, which trails the real score during a count-up. std::stoi
    // throws if the text does not start with a number.
    static int shown(const engine::Label* label) { return std::stoi(label->getString()); }
};

TEST_F(ScoringTest, ScoreOfAPlacement) {
    GameScene* game = enterAt(10);
    ASSERT_NE(game, nullptr);
    struct Case {
        int lines;
        int combo1;
        int combo3;
    };
    // A piece of 4 cells; the base without a clear is its cells whatever the combo.
    const Case kCases[] = {{0, 4, 4},     {1, 10, 30},   {2, 20, 60},  {3, 60, 180},
                           {4, 120, 360}, {5, 200, 600}, {6, 300, 900}};
    for (const int multiplier : {1, 2, 10}) {
        // The multiplier is set on the shared PointsManager and stays there after the loop, so the
        // last assertion of this test still runs with 10.
        PointsManager::shared()->pointLevel = multiplier;
        ASSERT_EQ(PointsManager::shared()->getScoreMultiple(), multiplier);
        for (const Case& c : kCases) {
            SCOPED_TRACE(testing::Message() << "lines " << c.lines << " multiplier " << multiplier);
            // Without a clear the result is the 4 cells times the multiplier. With one, the line
            // value is multiplied by the combo and the multiplier: one line on combo 3 at
            // multiplier 10 gives 10 * 3 * 10 = 300.
            EXPECT_EQ(game->calculateScore(4, c.lines, 1), c.combo1 * multiplier);
            EXPECT_EQ(game->calculateScore(4, c.lines, 3), c.combo3 * multiplier);
        }
    }
    // Five cells instead of four change nothing once lines are cleared: 60 for three lines, times
    // combo 2, times the multiplier 10 left by the loop.
    EXPECT_EQ(game->calculateScore(5, 3, 2), 120 * 10) << "three lines on combo 2";
}

TEST_F(ScoringTest, TheScoreLabelCountsUpInStepsUnderTheFrameClock) {
    struct Case {
        int points;
        int step;       // between two shown numbers
        int changes;    // how many times the label changes
        float duration; // seconds until it shows the score, within a frame or two
    };
    // 5: under 9, one step every 0.3 / 5 s; 20: one a frame at 30 a second; 240: 240 / 24 = 10 at a time.
    const Case kCases[] = {{5, 1, 5, 0.3f}, {20, 1, 20, 20 / 30.0f}, {240, 10, 24, 24 / 30.0f}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.points);
        GameScene* game = enterAt(100);
        ASSERT_NE(game, nullptr);
        game->increaseScore(c.points);
        // The score itself jumps at once; only the label counts up towards it.
        EXPECT_EQ(game->score, 100 + c.points);
        // The list starts with the number shown before any frame has run, so it ends up one longer
        // than the number of changes.
        std::vector<int> seen = {shown(game->scoreLabel)};
        float reached = -1;
        // Two seconds is well past the longest count-up of 24 / 30 = 0.8 s, so a label that ran
        // beyond the score would add entries and fail the checks below.
        for (float t = 0; t < 2.0f; t += Harness::kFrame) {
            harness.step();
            const int now = shown(game->scoreLabel);
            if (now != seen.back()) {
                seen.push_back(now);
            }
            // Nothing else beats the score: the record number follows the shown one.
            EXPECT_EQ(game->recordScoreLabel->getString(), game->scoreLabel->getString());
            if (reached < 0 && now == game->score) {
                // The step has already run, so the time is the end of this frame. The negative
                // start value makes only the first arrival count.
                reached = t + Harness::kFrame;
            }
        }
        ASSERT_EQ(static_cast<int>(seen.size()), c.changes + 1);
        for (size_t i = 1; i < seen.size(); ++i) {
            // Equal steps together with the exact number of changes fix the end value: 24 steps of
            // 10 take the label from 100 to 340.
            EXPECT_EQ(seen[i] - seen[i - 1], c.step);
        }
        EXPECT_NEAR(reached, c.duration, 2 * Harness::kFrame);
        EXPECT_FALSE(game->isScheduled("increments"));
        harness.runScene(engine::Scene::create());
        settle();
    }
}

TEST_F(ScoringTest, NothingToCountShowsTheScoreAtOnceAndANewIncreaseReplacesTheCountUp) {
    GameScene* game = enterAt(100);
    ASSERT_NE(game, nullptr);
    game->increaseScore(0);
    EXPECT_EQ(game->scoreLabel->getString(), "100");
    // With nothing to add, no timer is left scheduled.
    EXPECT_FALSE(game->isScheduled("increments"));

    game->increaseScore(240);
    // Six frames hold about three calls of 10 points, so the label is caught part of the way
    // between 100 and 340.
    harness.step(Harness::kFrame, 6);
    const int midway = shown(game->scoreLabel);
    ASSERT_GT(midway, 100);
    ASSERT_LT(midway, 340);
    game->increaseScore(5);
    // The new count-up starts from the number shown, not from the old target of 340. If the label
    // stood at 130, d would be 215 and the step 215 / 24 = 8 in integer division, giving 138 where
    // the old step would give 140.
    const int d = 345 - midway;
    harness.step(Harness::kFrame, 2); // one call at 30 a second
    EXPECT_EQ(shown(game->scoreLabel), midway + d / 24) << "the new count-up's step, not the old one's";
    // The distance need not be a multiple of the step, yet the label has to end on exactly 345.
    // With a distance of 215 and steps of 8, 26 steps cover 208 and the last one may add only 7.
    harness.advance(2.0f);
    EXPECT_EQ(game->scoreLabel->getString(), "345");
}

TEST_F(ScoringTest, ThresholdEventsGoOutOnceInIncreasingOrder) {
    Settings::set(Settings::kDailyScore, 480);
    GameScene* game = enterAt(90, 80);
    ASSERT_NE(game, nullptr);
    // The score goes from 90 to 520, passing 100, 300 and 500, while the day's total goes from 480
    // to 910, passing 500 and 700 but not 1000.
    game->increaseScore(430);
    const json events = testing_jni::JavaSide::takeEvents();
    EXPECT_EQ(eventNames(events, "Game_score_"),
              (std::vector<std::string>{"Game_score_100", "Game_score_300", "Game_score_500"}));
    EXPECT_EQ(eventNames(events, "Daily_score_"), (std::vector<std::string>{"Daily_score_500", "Daily_score_700"}));
    EXPECT_EQ(Settings::getInt(Settings::kDailyScore, 0), 910);

    // The stored best is now 520: the next increase reports only what it passes beyond it.
    game->increaseScore(340);
    const json later = testing_jni::JavaSide::takeEvents();
    // The score is now 860 and the day's total 1250. The thresholds reported by the first increase
    // must not come again.
    EXPECT_EQ(eventNames(later, "Game_score_"), (std::vector<std::string>{"Game_score_800"}));
    EXPECT_EQ(eventNames(later, "Daily_score_"), (std::vector<std::string>{"Daily_score_1000", "Daily_score_1200"}));
    EXPECT_EQ(Settings::getInt(Settings::kDailyScore, 0), 1250);
}

TEST_F(ScoringTest, ADayTotalPassingFourThresholdsSendsTheFourEvents) {
    Settings::set(Settings::kDailyScore, 480);
    // Called directly, without a scene: one addition takes the total from 480 to 1250, so a single
    // call has to report every threshold in between and not just the first or the last.
    trackDailyScoreStats(770);
    EXPECT_EQ(eventNames(testing_jni::JavaSide::takeEvents(), "Daily_score_"),
              (std::vector<std::string>{"Daily_score_500", "Daily_score_700", "Daily_score_1000", "Daily_score_1200"}));
    EXPECT_EQ(Settings::getInt(Settings::kDailyScore, 0), 1250);
}

TEST_F(ScoringTest, PassingARecordShowsTheBannerAndSendsItsEventOnce) {
    // Monday 300 is this week's best; earlier this month 500.
    insertRecords({{"2024-03-11", 300}, {"2024-03-02", 500}});
    GameScene* game = enterAt(250);
    ASSERT_NE(game, nullptr);
    // The score reaches 350, above the week's 300 but below the 500 that is the best of the month,
    // the year and all time. Today has no row, and a record of zero does not count as broken.
    game->increaseScore(100);
    EXPECT_EQ(eventNames(testing_jni::JavaSide::takeEvents(), "Break_records_"),
              (std::vector<std::string>{"Break_records_week"}));
    EXPECT_EQ(StateManager::shared()->getSavedData().highScore, 350);
    // The lambda runs on the spot and returns the first banner among the scene's children, or null
    // if there is none.
    auto* banner = [&]() -> BreakRecordsAnim* {
        for (engine::Node* child : game->getChildren()) {
            if (auto* b = dynamic_cast<BreakRecordsAnim*>(child)) {
                return b;
            }
        }
        return nullptr;
    }();
    ASSERT_NE(banner, nullptr);
    const engine::Size size = game->getContentSize();
    EXPECT_EQ(banner->getPosition(), engine::Vec2(size.width / 2, size.height / 2 + 370));

    // Still between the week's and the month's best: nothing more.
    EXPECT_FALSE(game->checkHighScore(0));
    // At 370 the score is still above the week's record, which was already passed at 350, so a
    // second event would be a repeat.
    game->increaseScore(20);
    EXPECT_TRUE(eventNames(testing_jni::JavaSide::takeEvents(), "Break_records_").empty());
}

TEST_F(ScoringTest, ARecordOfZeroNeverCounts) {
    GameScene* game = enterAt(0);
    ASSERT_NE(game, nullptr);
    // No rows are inserted, so there is no earlier record in any period. Going from 0 to 10 must
    // not be announced as a broken record, although the high score is saved.
    game->increaseScore(10);
    EXPECT_TRUE(eventNames(testing_jni::JavaSide::takeEvents(), "Break_records_").empty());
    EXPECT_EQ(StateManager::shared()->getSavedData().highScore, 10) << "the high score is still stored";
}

TEST_F(ScoringTest, BreakRecordsAnimNeedsTheClassicSceneAndABrokenRecordAndFadesAfterItsLight) {
    insertRecords(
        {{"2024-03-13", 200}, {"2024-03-11", 300}, {"2024-03-02", 500}, {"2024-01-20", 900}, {"2023-06-01", 2000}});
    // Outside the classic scene: nothing, and nothing breaks with no record below the score.
    BreakRecordsAnim::show(5000);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // 150 is below even the smallest record, today's 200, so no banner is created.
    EXPECT_EQ(tessera::create<BreakRecordsAnim>(150), nullptr);

    struct Case {
        int score;
        const char* font;
    };
    // A score can beat several periods at once, and the widest one decides the font: 400 beats
    // both today's 200 and the week's 300 and belongs to the week.
    const Case kCases[] = {{250, "break_font_today"},
                           {400, "break_font_week"},
                           {600, "break_font_month"},
                           {1000, "break_font_year"},
                           {2500, "break_font_all"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.font);
        // Unlike show(), create() works outside the classic scene, so each font can be tried
        // without entering the game.
        auto* banner = tessera::create<BreakRecordsAnim>(c.score);
        ASSERT_NE(banner, nullptr);
        ASSERT_EQ(banner->getChildrenCount(), 2u);
        auto* font = dynamic_cast<tessera::SpineAnimation*>(banner->getChildren().at(0));
        ASSERT_NE(font, nullptr);
        EXPECT_NE(font->getSkeletonNode(), nullptr);
        // The sound belongs to the creation of the banner, since show() has not been called for it
        // here.
        EXPECT_TRUE(audio->playedPaths().back().find("e_game_new_record") != std::string::npos);
    }

    GameScene* game = enterAt(100);
    ASSERT_NE(game, nullptr);
    BreakRecordsAnim::show(250);
    BreakRecordsAnim* banner = nullptr;
    for (engine::Node* child : game->getChildren()) {
        banner = banner != nullptr ? banner : dynamic_cast<BreakRecordsAnim*>(child);
    }
    ASSERT_NE(banner, nullptr);
    // The scene lets go of the banner when it fades out. This reference keeps the object alive so
    // that its parent can still be read.
    engine::RefPtr<BreakRecordsAnim> keep(banner);
    harness.advance(6.0f);
    EXPECT_EQ(banner->getParent(), nullptr) << "gone once break_light completed and the fade ran";
}

TEST_F(ScoringTest, OnlyWeekAndAllTimeRecordsAreUploaded) {
    insertRecords(
        {{"2024-03-13", 200}, {"2024-03-11", 300}, {"2024-03-02", 500}, {"2024-01-20", 900}, {"2023-06-01", 2000}});
    struct Case {
        int score;
        bool property;
    };
    // Broken: today, week, month, year, all time.
    const Case kCases[] = {{250, false}, {400, false}, {600, false}, {1000, false}, {2500, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.score);
        GameScene* game = enterAt(c.score);
        ASSERT_NE(game, nullptr);
        game->uploadRecord();
        // enterAt() has already taken the calls made while entering, so this text holds what
        // uploadRecord() caused. Searching the dump avoids depending on the shape of the calls.
        const std::string calls = testing_jni::JavaSide::takeCalls().dump();
        EXPECT_EQ(calls.find("max_user_score") != std::string::npos, c.property);
        if (c.property) {
            EXPECT_NE(calls.find("2500"), std::string::npos);
        }
        harness.runScene(engine::Scene::create());
        settle();
    }
}

TEST_F(ScoringTest, TheFloatingScoreLandsWhereTheClearWas) {
    struct Case {
        const char* name;
        int lines;
        int combo;
        std::vector<int> rows;
        std::vector<int> cols;
        engine::Vec2 offset; // from the reference point below
        bool atRow;
        // The row or column whose cell centre is the reference point. With -1 the pop-up is
        // expected at the origin of cell {5, 4} and the offset is not used.
        int index;
    };
    // Only a single line on combo 1 is followed to its place; two lines, or one line on combo 2,
    // use the fixed point. Columns 0 and 9 shift the pop-up inwards, by 20 to the right and 24 to
    // the left, and column 5 not at all.
    const Case kCases[] = {
        {"one row", 1, 1, {3}, {}, {35, 0}, true, 3},
        {"column 0", 1, 1, {}, {0}, {20, -35}, false, 0},
        {"column 9", 1, 1, {}, {9}, {-24, -35}, false, 9},
        {"column 5", 1, 1, {}, {5}, {0, -35}, false, 5},
        {"a row and a column", 2, 1, {2}, {7}, {0, 0}, false, -1},
        {"one line on a combo", 1, 2, {3}, {}, {0, 0}, false, -1},
    };
    GameScene* game = enterAt(100);
    ASSERT_NE(game, nullptr);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        game->showScore(50, c.lines, c.combo, c.rows, c.cols);
        auto* popUp = node<ScoreAnimation>(game, "score_animation");
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(popUp->getLocalZOrder(), 10);
        engine::Vec2 expected = game->metrics.getCellOrigin({5, 4});
        if (c.index >= 0) {
            expected =
                (c.atRow ? game->metrics.getCellCenter({4, c.index}) : game->metrics.getCellCenter({c.index, 4})) +
                c.offset;
        }
        EXPECT_EQ(popUp->getPosition(), expected);
        // The pop-up is looked up by name, so the old one has to go before the next case or it
        // could be found in place of the new one.
        popUp->removeFromParent();
    }

    // No line: "+points" over the piece being placed, and it goes by itself.
    Shape* piece = game->drawer->getAllShapes().front();
    ASSERT_NE(piece, nullptr);
    // Without a cleared line the position comes from the selected piece, so it must be set before
    // showScore() is called.
    game->selectedShape = piece;
    game->showScore(7, 0, 0, {}, {});
    engine::Label* label = nullptr;
    for (engine::Node* child : game->getChildren()) {
        auto* l = dynamic_cast<engine::Label*>(child);
        // The scene may have other labels as children, so the text picks out the right one.
        label = l != nullptr && l->getString() == "+7" ? l : label;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(node(game, "score_animation"), nullptr);
    const engine::Vec2 half = tessera::getCenter(piece);
    // The 30 is added in the piece's own coordinates before the conversion, so any scale on the
    // piece applies to it too.
    const engine::Vec2 at = piece->convertToWorldSpace({half.x, half.y + 30});
    // The conversion goes through floating-point transforms, so a small tolerance replaces exact
    // equality.
    EXPECT_NEAR(label->getPositionX(), at.x, 1e-3);
    EXPECT_NEAR(label->getPositionY(), at.y, 1e-3);
    // Holds the label past its own removal, so that the missing parent can be checked after the
    // animation.
    engine::RefPtr<engine::Label> keep(label);
    harness.advance(1.5f);
    EXPECT_EQ(label->getParent(), nullptr);
}

} // namespace
