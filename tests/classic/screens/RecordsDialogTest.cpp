// The records dialog over a records table of our own and a running score: the values it shows, how it fits long
// captions and wide scores, and that it needs a scene to open in.

#include "classic/RecordsDialog.h"

#include "GameSceneFixture.h"

#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include <filesystem>
#include <fstream>

namespace classictest {
namespace {

// Node ids of the four period rows, in the same order in both arrays. The all-time row is left out
// because its caption and score are fitted by other rules, which the tests check separately.
constexpr const char* kPeriodLabels[] = {"label_today", "label_week", "label_month", "label_year"};
constexpr const char* kPeriodScores[] = {"score_today", "score_week", "score_month", "score_year"};

class RecordsDialogTest : public GameSceneTest {
protected:
    // The dates nest, so each wider period has a larger best: Monday's 300 beats today's 200 for
    // the week, 500 wins the month, 900 the year and 2000 all time. A row that read the wrong
    // period would therefore show a wrong number.
    void SetUp() override {
        GameSceneTest::SetUp();
        // Today (Wednesday) 200, Monday 300, earlier this month 500, this year 900, last year 2000.
        insertRecords(
            {{"2024-03-13", 200}, {"2024-03-11", 300}, {"2024-03-02", 500}, {"2024-01-20", 900}, {"2023-06-01", 2000}});
    }

    // A failing ASSERT_TRUE returns from this helper only, leaving out the remaining rows and the
    // reload. As SetUp() is the caller, googletest then skips the test body.
    static void insertRecords(const std::vector<std::pair<const char*, int>>& rows) {
        for (const auto& [date, record] : rows) {
            ASSERT_TRUE(DbHelper::shared()->execSql("INSERT INTO records (date, record) VALUES (?, ?);", date, record));
        }
        // The rows went in through SQL, past StateManager, so it has to reload before a dialog can
        // show them.
        StateManager::shared()->reloadHighScore();
    }

    /// Opens the dialog on the running scene and lets its enter animation end.
    RecordsDialog* open() {
        // The result can be null, so callers check it before use. The clock is advanced in both
        // cases.
        auto* dialog = tessera::show<RecordsDialog>(0.0f);
        harness.advance(1.0f);
        return dialog;
    }

    // A missing label gives a text that matches no expected value, so a wrong id fails as a
    // readable mismatch and not as a null dereference.
    static std::string text(const engine::Node* root, const char* id) {
        const auto* label = node<engine::Label>(root, id);
        return label != nullptr ? label->getString() : std::string("<missing>");
    }
};

TEST_F(RecordsDialogTest, TheLayoutHasItsTextNodesAndCloseButton) {
    // The skin's config is the base and each id is then set to a marker made from its own name,
    // such as "<score_week>". A node wired to another row's parameter would show the wrong marker.
    nlohmann::json params = SkinManager::shared()->getActiveSkin()->getConfig();
    const char* ids[] = {"label_today", "label_week", "label_month", "label_year", "label_best",
                         "score_today", "score_week", "score_month", "score_year", "score_best"};
    for (const char* id : ids) {
        params[id] = std::string("<") + id + ">";
    }
    // The root is added to no scene, so this reference keeps it alive while its nodes are read.
    engine::RefPtr<engine::Node> root(tessera::makeNodeWithXml(nullptr, "layout/records/records_dialog.xml", params));
    ASSERT_NE(root, nullptr);
    for (const char* id : ids) {
        SCOPED_TRACE(id);
        const auto* label = node<engine::Label>(root.get(), id);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), std::string("<") + id + ">");
        // The later tests expect a score at its parent's width minus 24. A parent of width zero
        // would put it at -24, outside the row.
        EXPECT_GT(label->getParent()->getContentSize().width, 0) << "scores are placed from their parent's width";
    }
    EXPECT_NE(node<tessera::FlatButton>(root.get(), "btn_close"), nullptr);
}

TEST_F(RecordsDialogTest, ShowsTheLargerOfEachRecordAndTheRunningScore) {
    struct Case {
        int score;
        std::vector<std::string> shown; // today, week, month, year, all time
    };
    // Each shown value is the larger of the period's record and the running score. A score of 400
    // replaces 200 and 300 but not 500, 900 or 2000, and 2500 replaces all five.
    const Case kCases[] = {
        {0, {"200", "300", "500", "900", "2000"}},
        {400, {"400", "400", "500", "900", "2000"}},
        {2500, {"2500", "2500", "2500", "2500", "2500"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.score);
        // Each case starts without the state file, so a score written by the case before cannot be
        // read again.
        std::filesystem::remove(statePath());
        if (c.score > 0) {
            writeState({{"csc", c.score}, {"shd", nlohmann::json::array()}});
        } else {
            StateManager::shared()->loadData();
        }
        ASSERT_NE(enter(), nullptr);
        RecordsDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        const char* ids[] = {"score_today", "score_week", "score_month", "score_year", "score_best"};
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(text(dialog, ids[i]), c.shown[i]) << ids[i];
        }
        EXPECT_EQ(text(dialog, "label_week"), "Best This Week");
        EXPECT_EQ(text(dialog, "label_best"), "Best of All Time");

        // Closing takes the dialog out of its parent, which may drop the last other reference.
        // This one keeps the pointer valid for the getParent() check.
        engine::RefPtr<RecordsDialog> held(dialog);
        harness.tapNode(node(dialog, "btn_close"));
        harness.advance(1.0f);
        EXPECT_EQ(dialog->getParent(), nullptr) << "the close button removes the dialog";
        // Leaving the game scene here lets the next case enter it afresh with its own state.
        harness.runScene(engine::Scene::create());
        settle();
    }
}

TEST_F(RecordsDialogTest, ALongCaptionShrinksTheFourPeriodCaptionsByOneFactor) {
    const std::filesystem::path dir = std::filesystem::path(engine::FileUtils::shared().getWritablePath()) / "long";
    std::filesystem::create_directories(dir / "i18n");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before its directory is registered.
    std::ofstream(dir / "i18n" / "en.json")
        << R"({"Best This Week": "The very best score of this whole long week so far"})";
    tessera::setExtraStringTableDir(dir.string());

    ASSERT_NE(enter(), nullptr);
    RecordsDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    const auto* week = node(dialog, "label_week");
    ASSERT_NE(week, nullptr);
    // The content size does not include the node's scale, so this is still the full caption width
    // although the dialog has already shrunk the label.
    const float widest = week->getContentSize().width;
    ASSERT_GT(widest, RecordsDialog::kLabelMaxWidth) << "the fixture caption must be too wide";
    for (const char* id : kPeriodLabels) {
        SCOPED_TRACE(id);
        // One factor serves all four captions, so they keep a common text size. If the widest were
        // twice kLabelMaxWidth, the short ones would be scaled to 0.5 as well.
        EXPECT_FLOAT_EQ(node(dialog, id)->getScaleX(), RecordsDialog::kLabelMaxWidth / widest);
    }
    EXPECT_FLOAT_EQ(node(dialog, "label_best")->getScaleX(), 1.0f) << "the all-time caption is not fitted";

    tessera::setExtraStringTableDir("");
    tessera::loadStrings();
}

TEST_F(RecordsDialogTest, ALongAllTimeCaptionShrinksShortOfItsScore) {
    const std::filesystem::path dir = std::filesystem::path(engine::FileUtils::shared().getWritablePath()) / "best";
    std::filesystem::create_directories(dir / "i18n");
    std::ofstream(dir / "i18n" / "en.json") << R"({"Best of All Time": "The very best score of all the ages"})";
    tessera::setExtraStringTableDir(dir.string());

    ASSERT_NE(enter(), nullptr);
    RecordsDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    const engine::Node* caption = node(dialog, "label_best");
    const engine::Node* score = node(dialog, "score_best");
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(score, nullptr);
    EXPECT_LT(caption->getScaleX(), 1.0f);
    // This caption has no fixed limit in the test: its right edge must stay left of the score's
    // left edge. Bounding boxes are compared because they include the scale.
    EXPECT_LT(caption->getBoundingBox().getMaxX(), score->getBoundingBox().getMinX());

    tessera::setExtraStringTableDir("");
    tessera::loadStrings();
}

TEST_F(RecordsDialogTest, WideScoresShrinkThePeriodScoresButNotTheAllTimeOne) {
    // Ten digits that still fit a 32-bit int, and more than any record in the table, so all five
    // scores show this same number.
    writeState({{"csc", 1234567890}, {"shd", nlohmann::json::array()}});
    ASSERT_NE(enter(), nullptr);
    RecordsDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // The four period scores show the same text, so the width of one stands for the widest.
    const float widest = node(dialog, "score_today")->getContentSize().width;
    ASSERT_GT(widest, RecordsDialog::kScoreMaxWidth);
    for (const char* id : kPeriodScores) {
        SCOPED_TRACE(id);
        const engine::Node* score = node(dialog, id);
        EXPECT_FLOAT_EQ(score->getScaleX(), RecordsDialog::kScoreMaxWidth / widest);
        // With the anchor at the right edge, the position is where the number ends, and shrinking
        // moves only its left side.
        EXPECT_EQ(score->getAnchorPoint(), engine::Vec2(1.0f, 0.5f));
        // Shrunk, it still ends inside its row.
        EXPECT_FLOAT_EQ(score->getPositionX(), score->getParent()->getContentSize().width - 24);
    }
    const engine::Node* best = node(dialog, "score_best");
    EXPECT_FLOAT_EQ(best->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(best->getPositionX(), best->getParent()->getContentSize().width - 24);
}

TEST_F(RecordsDialogTest, ShortScoresKeepTheirScaleAndAlignOnTheWidest) {
    ASSERT_NE(enter(), nullptr);
    RecordsDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    float widest = 0;
    for (const char* id : kPeriodScores) {
        widest = std::max(widest, node(dialog, id)->getContentSize().width);
    }
    // The scale assertions below mean something only while even the widest score is under the
    // limit. Scores that fit stay at 1 and are not enlarged to fill the space.
    ASSERT_LT(widest, RecordsDialog::kScoreMaxWidth);
    for (const char* id : kPeriodScores) {
        SCOPED_TRACE(id);
        EXPECT_FLOAT_EQ(node(dialog, id)->getScaleX(), 1.0f);
        // Every score, the all-time one too, ends on the same column.
        EXPECT_FLOAT_EQ(node(dialog, id)->getPositionX(), node(dialog, id)->getParent()->getContentSize().width - 24);
    }
    EXPECT_FLOAT_EQ(node(dialog, "score_best")->getPositionX(),
                    node(dialog, "score_best")->getParent()->getContentSize().width - 24);
    for (const char* id : kPeriodLabels) {
        EXPECT_FLOAT_EQ(node(dialog, id)->getScaleX(), 1.0f) << id;
    }
}

// This uses plain TEST and a bare harness because the fixture above would bring in its own set-up.
// The first assertion confirms the precondition that no scene is running.
TEST(RecordsDialogNoSceneTest, NothingIsShownWithoutARunningScene) {
    engine::testing::Harness harness;
    ASSERT_EQ(engine::Director::shared()->getRunningScene(), nullptr);
    EXPECT_EQ(tessera::show<RecordsDialog>(0.0f), nullptr);
}

} // namespace
} // namespace classictest
