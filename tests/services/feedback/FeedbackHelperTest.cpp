// The game's feedback configuration read from the stores, the four layouts with the ids the form looks up, and
// what a relaunch finds of a form: nothing.
#include "FeedbackFixture.h"
#include "tests/support/Relaunch.h"

#include "engine/testing/TempDir.h"
#include "engine/text/Label.h"

#include "framework/layout/CustomNodeMaker.h"

#include "classic/LevelManager.h"
#include "classic/StateManager.h"
#include "economy/CoinManager.h"
#include "shell/Settings.h"

#include <cstdlib>

namespace feedbacktest {
namespace {

using HelperTest = FeedbackTest;

// Each store gets its own value, so a swapped field shows up in the text: level 7, score 12345
// through the date records, 80 coins, 5 in the piggy bank, 2 rotations.
TEST_F(HelperTest, SummaryReadsTheStoresAtTheMomentOfTheCall) {
    LevelManager::shared()->curLevel = 7;
    StateManager::shared()->updateDateRecords(12345);
    CoinManager* coins = CoinManager::shared();
    // The coin store is one shared instance, so it is emptied before the values go in and again at
    // the end; otherwise balances would cross from one test to the next.
    coins->clearData();
    coins->setInt(kVirtualItemKeys[kCoins], 80);
    coins->setInt(kVirtualItemKeys[kRotate], 2);
    // A deposit goes to the piggy bank and leaves the balance alone: the summary still says 80
    // coins, with 5 on the piggy bank's own line.
    coins->depositCoin(5, 0);
    // Reading the name from the active skin keeps the long comparison independent of which skin is
    // on; the default is pinned by its own check below.
    const std::string skin = SkinManager::shared()->getActiveSkin()->getString("name");
    EXPECT_EQ(FeedbackHelper::shared()->getOtherInfor(),
              "Level: 7\nBest Score: 12345\nCoins: 80\nPiggy Bank Coins:5\nRotate: 2\nSkin: " + skin);
    EXPECT_EQ(skin, "classic") << "the default skin";
    coins->clearData();
}

TEST_F(HelperTest, AFreshInstallHasZeroLoginDaysAndNoInstallVersion) {
    EXPECT_EQ(FeedbackHelper::shared()->getTimeProperties(),
              "streak_login_days:0;max_streak_login_days:0;lt_login_days:0");
    EXPECT_EQ(FeedbackHelper::shared()->getFirstInstallVersion(), "");
    // Different numbers for the two sources tell the fields apart: the stored finish count 4 comes
    // out as max_game_lv, the current level 3 as max_user_lv.
    Settings::set(Settings::kFinishCount, 4);
    LevelManager::shared()->curLevel = 3;
    const std::string status = FeedbackHelper::shared()->getStatusProperties();
    // rfind with position 0 matches at the start of the text and nowhere else. The score after the
    // prefix is left open, which is why the level is looked up separately.
    EXPECT_EQ(status.rfind("max_game_lv:4;max_user_score:", 0), 0u) << status;
    EXPECT_NE(status.find(";max_user_lv:3"), std::string::npos) << status;
}

TEST_F(HelperTest, TopicsAndTheirNamesMatchInLengthAndOrder) {
    const std::vector<std::string>& options = FeedbackHelper::shared()->getOptions();
    EXPECT_EQ(options, (std::vector<std::string>{"About Ads", "Crash/Freeze/Bugs", "Use of coins", "Others"}));
    const std::vector<std::string> labels = FeedbackHelper::shared()->getLSTROptions();
    // A mismatch has to stop the test here, because the loop indexes both lists with the same i.
    ASSERT_EQ(labels.size(), options.size());
    for (size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i], tessera::L_STR(options[i]));
    }
}

TEST_F(HelperTest, ShowingTheOverlayTwiceKeepsOne) {
    FeedbackHelper::shared()->showLoadingLayer(true);
    FeedbackHelper::shared()->showLoadingLayer(true);
    harness.step();
    int overlays = 0;
    // Counting children by type finds a duplicate that overlayShown() would miss, since that one
    // looks up a single child by its tag.
    for (engine::Node* child : scene->getChildren()) {
        overlays += dynamic_cast<LoadingLayer*>(child) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(overlays, 1);
    FeedbackHelper::shared()->showLoadingLayer(false);
    // Hiding may be repeated just like showing. No frame is stepped before the check, so the
    // overlay must have left the scene by the time the call returns.
    FeedbackHelper::shared()->showLoadingLayer(false);
    EXPECT_FALSE(overlayShown());
}

// A lookup names both the id and the widget type, so a layout that keeps an id but changes its
// element to another type fails here as well.
TEST_F(HelperTest, EveryLayoutBuildsWithTheIdsTheFormLooksUp) {
    const json params = FeedbackHelper::shared()->getSkinConfig();
    engine::Node* form = tessera::makeNodeWithXml(nullptr, FeedbackHelper::shared()->getDialogXml(), params);
    ASSERT_NE(form, nullptr);
    for (const char* id : {"list", "pic_list"}) {
        EXPECT_NE(tessera::findChildById<engine::ui::ListView>(form, id), nullptr) << id;
    }
    for (const char* id : {"edit_email", "edit_content"}) {
        EXPECT_NE(tessera::findChildById<engine::ui::EditBox>(form, id), nullptr) << id;
    }
    for (const char* id : {"btn_close", "btn_clear", "btn_submit"}) {
        EXPECT_NE(tessera::findChildById<tessera::FlatButton>(form, id), nullptr) << id;
    }
    engine::Node* row = tessera::makeNodeWithXml(nullptr, FeedbackHelper::shared()->getDialogItemXml(), params);
    ASSERT_NE(row, nullptr);
    EXPECT_GT(row->getContentSize().height, 0);
    EXPECT_NE(tessera::findChildById<engine::Label>(row, "label_text"), nullptr);
    EXPECT_NE(tessera::findChildById<tessera::FlatButton>(row, "btn_item"), nullptr);
    auto* check = tessera::findChildById<engine::ui::CheckBox>(row, "check_box");
    ASSERT_NE(check, nullptr);
    EXPECT_GT(check->getContentSize().width, 0) << "its pictures are frames of a loaded sheet";
    // The button is the root of this layout, not a child with an id, so the root itself is cast;
    // another root type gives null and ends the test.
    auto* add = dynamic_cast<tessera::FlatButton*>(
        tessera::makeNodeWithXml(nullptr, FeedbackHelper::shared()->getAddPictureButtonXml(), nullptr));
    ASSERT_NE(add, nullptr);
    EXPECT_GT(add->getContentSize().width, 0);
    // The picture's path enters the layout as the pic_src parameter. A background that is not null
    // is the sign that the image was taken up, here for one of the PNG files written in SetUp.
    auto* picture = dynamic_cast<tessera::FlatButton*>(
        tessera::makeNodeWithXml(nullptr, FeedbackHelper::shared()->getPictureItemXml(), {{"pic_src", sources[0]}}));
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(tessera::findChildById<tessera::FlatButton>(picture, "delete_btn"), nullptr);
    EXPECT_NE(picture->getBackground(), nullptr);
    // Photos from a device's gallery are mostly jpg: they show too.
    auto* photo = dynamic_cast<tessera::FlatButton*>(
        tessera::makeNodeWithXml(nullptr, FeedbackHelper::shared()->getPictureItemXml(),
                                 {{"pic_src", TESSERA_SOURCE_DIR "/resources/res/skins/classic/bg_game.jpg"}}));
    ASSERT_NE(photo, nullptr);
    EXPECT_NE(photo->getBackground(), nullptr);
}

TEST_F(HelperTest, AFormMissingARequiredIdIsNotCreated) {
    // Stub configuration with empty answers: the form has to give up while looking up its ids, so
    // what matters is the dialog layout and the parameters to build it with.
    class MissingClear final : public tessera::FeedbackHelperBase {
    public:
        std::string getAddPictureButtonXml() override { return ""; }
        uint8_t getBgOpacity() override { return 178; }
        // The layout of a single topic row stands in for the whole form. It builds, but it has no
        // 'list', and that is the id the log must name.
        std::string getDialogXml() override { return "layout/common/feedback_item.xml"; }
        std::string getDialogItemXml() override { return ""; }
        std::vector<std::string> getLSTROptions() override { return {}; }
        const std::vector<std::string>& getOptions() override { return m_options; }
        std::string getPictureItemXml() override { return ""; }
        std::string getOtherInfor() override { return ""; }
        std::string getValueProperties() override { return ""; }
        std::string getStatusProperties() override { return ""; }
        std::string getTimeProperties() override { return ""; }
        void showErrorNoOption() override {}
        void showErrorNoPermission() override {}
        void showErrorNoEmail() override {}
        void showThanks() override {}
        std::string getApiKey() override { return ""; }
        std::string getToken() override { return ""; }
        std::string getFirstInstallVersion() override { return ""; }
        void showLoadingLayer(bool) override {}
        // The real parameters are passed on so that the row layout builds as usual and the missing
        // id is the reason for the refusal.
        nlohmann::json getSkinConfig() override { return FeedbackHelper::shared()->getSkinConfig(); }

    private:
        // getOptions returns a reference, so the empty list has to be a member that lives as long
        // as the configuration.
        std::vector<std::string> m_options;
    };
    MissingClear config;
    // The capture has to exist before show() runs, or the message about the missing id would not
    // be in it.
    engine::testing::LogCapture log;
    EXPECT_EQ(tessera::show<tessera::FeedbackDialog>(static_cast<tessera::FeedbackHelperBase*>(&config)), nullptr);
    EXPECT_TRUE(log.contains("'layout/common/feedback_item.xml' has no 'list'"));
    events();
    EXPECT_TRUE(events().empty()) << "a form that was not made was not shown";
}

/// The two runs of a relaunch share the folder in TESSERA_FEEDBACK_RELAUNCH_DIR.
class FeedbackRelaunch : public FeedbackTest {
protected:
    // Without the variable the setup ends before the base class has created its servers, so an
    // ordinary run of the whole binary passes over both tests.
    void SetUp() override {
        const char* dir = std::getenv("TESSERA_FEEDBACK_RELAUNCH_DIR");
        if (dir == nullptr) {
            GTEST_SKIP() << "a run of the relaunch test only";
        }
        // The old path is saved first and the shared folder set before the base setup, because
        // that setup derives the cache folder and the source pictures' paths from the writable
        // path.
        m_saved = engine::FileUtils::shared().getWritablePath();
        engine::FileUtils::shared().setWritablePath(dir);
        FeedbackTest::SetUp();
    }
    void TearDown() override {
        // TearDown runs even after a skip. An empty m_saved means that the base setup never ran,
        // and its teardown would then use servers that do not exist.
        if (!m_saved.empty()) {
            FeedbackTest::TearDown();
            engine::FileUtils::shared().setWritablePath(m_saved);
        }
    }

    std::string m_saved;
};

TEST_F(FeedbackRelaunch, FirstRun) {
    open();
    fillValidForm();
    attach(0);
    // The picture must really have been copied to disk in this run, otherwise its absence in the
    // second run would say nothing.
    ASSERT_EQ(dialog->cachedPictures.size(), 1u);
    ASSERT_TRUE(std::filesystem::exists(dialog->cachedPictures[0]));
    // The run ends with the form open.
}

TEST_F(FeedbackRelaunch, SecondRun) {
    size_t copies = 0;
    std::error_code ignored;
    // With the error_code overload a cache folder that does not exist gives an empty range instead
    // of an exception, so the count stays 0.
    for (const auto& entry : std::filesystem::directory_iterator(cacheDir, ignored)) {
        copies += entry.path().filename().string().rfind("picked_", 0) == 0 ? 1u : 0u;
    }
    EXPECT_EQ(copies, 0u) << "no picked copy left behind";
    open();
    // The three checks mirror what the first run filled in: an attached picture, the first topic
    // and the address.
    EXPECT_TRUE(dialog->pictures.empty());
    EXPECT_FALSE(dialog->items[0]->isSelected());
    EXPECT_EQ(node<engine::ui::EditBox>(dialog, "edit_email")->getText(), "");
}

TEST(FeedbackRelaunchTest, ARelaunchFindsNoFormAndNoPickedCopy) {
    engine::testing::TempDir shared(false);
    // The name has to equal the one FeedbackRelaunch::SetUp reads. If it did not, both child runs
    // would skip, and a skipped run still exits with 0.
    const std::vector<std::pair<std::string, std::string>> env = {{"TESSERA_FEEDBACK_RELAUNCH_DIR", shared.path()}};
    // Each run is a process of its own, so nothing in memory carries over, just the folder. The
    // second run is pointless if the first failed, hence the assertion.
    ASSERT_EQ(testsupport::runThisBinary("FeedbackRelaunch.FirstRun", env), 0);
    EXPECT_EQ(testsupport::runThisBinary("FeedbackRelaunch.SecondRun", env), 0);
}

} // namespace
} // namespace feedbacktest
