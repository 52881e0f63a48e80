/*
 * Plays scripted sessions of the app in child processes and checks what one session leaves behind
 * for the next. The two parent tests only start children with runThisBinary; each child executes
 * the Run test, which picks its script from SCENARIO_RUN. State passes from run to run through the
 * folder named in SCENARIO_FOLDER, so runs 1 to 3 go in order on one folder, while runs 4 and 5
 * each get their own. Inside a script the helpers build on one another: launchToClassic has to
 * leave the classic game running before backHome presses the back key, and the later steps use the
 * home scene it returns.
 */
#include "LaunchFixture.h"
#include "support/Relaunch.h"

#include "engine/io/KeyValueStore.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/DialogBase.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/scene/SceneStack.h"
#include "framework/widgets/FlatButton.h"

#include "classic/Drawer.h"
#include "classic/GameScene.h"
#include "classic/TutorialScene.h"
#include "shell/AboutDialog.h"
#include "shell/BackConfirmDialog.h"
#include "shell/DeleteDataDialog.h"
#include "shell/FacebookLikeDialog.h"
#include "shell/GameApplication.h"
#include "shell/HomeScene.h"
#include "shell/Settings.h"
#include "shell/SettingsScene.h"
#include "social/AccountStore.h"
#include "social/detail/AccountStoreTesting.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The whole launch as a player lives it: launch, splash, classic, home, settings and back, background and
// foreground, then the same folder launched again the same day and the next day. Each run is its own process.
// SCENARIO_LANG ("de") stores that language's choice before the first launch, as a player who picked it.

namespace launchtest {
namespace {

using nlohmann::json;
using testing_jni::JavaSide;

// Holds the helpers shared by the scripts. Those that return a value use EXPECT, because ASSERT
// compiles only in functions returning void; their callers have to check the returned pointer
// themselves.
class ScenarioTest : public LaunchTest {
protected:
    // openAd is set after the fixture's own set-up, so nothing done there can overwrite it.
    void SetUp() override {
        LaunchTest::SetUp();
        JavaSide::set("openAd", true);
    }

    // Gives 0 in the parent process, where SCENARIO_RUN is unset, and 1 to 5 in a child. Text that
    // is not a number also gives 0, since atoi does, and then Run skips itself.
    [[nodiscard]] static int run() {
        const char* value = std::getenv("SCENARIO_RUN");
        return value != nullptr ? std::atoi(value) : 0;
    }

    /// The texts the scenario reads, in the language it plays in.
    struct Texts {
        const char* code;
        const char* backHome;
        const char* level1;
        const char* newSeason;
        const char* signIn;
    };
    // Matches SCENARIO_LANG against the code column. Unset means English; an unknown value fails
    // the test but still yields the English row, so callers always get a valid reference. A new
    // language needs a row here before it can be played.
    static const Texts& texts() {
        static const Texts kTexts[] = {
            {"en", "Back Home?", "Level 1", "New Season!", "Sign in"},
            {"de", "Zurück zum Start?", "Level 1", "Neue Saison!", "Anmelden"},
        };
        const char* code = std::getenv("SCENARIO_LANG");
        for (const Texts& t : kTexts) {
            if (code != nullptr && std::string(code) == t.code) {
                return t;
            }
        }
        EXPECT_EQ(code, nullptr) << "no scenario texts for SCENARIO_LANG";
        return kTexts[0];
    }

    /// Stores the choice of SCENARIO_LANG's language, as the language list does.
    static void storeScenarioLanguage() {
        // Languages are matched by their resource file, so "de" looks for the offered language
        // whose file is i18n/de.json. For English nothing is stored, and the launch then finds no
        // choice made by this helper. Call it after the writable path is set and before the
        // launch.
        const std::string file = std::string("i18n/") + texts().code + ".json";
        for (const engine::LanguageType lang : GameApplication::offeredLanguages()) {
            if (tessera::getLanguageResFile(lang) == file && lang != engine::LanguageType::English) {
                engine::KeyValueStore::shared().setIntegerForKey("lang", static_cast<int32_t>(lang));
                ASSERT_TRUE(engine::KeyValueStore::shared().flush());
            }
        }
    }

    // Finds dialogs among the direct children of the running scene only, in child order, so the
    // last element is the one latest in that order. Subclasses of T count too. The result is a
    // snapshot of unowned pointers, empty when no scene runs; ask again after a dialog opens or
    // closes.
    template <typename T> static std::vector<T*> dialogsOf() {
        std::vector<T*> found;
        if (engine::Scene* scene = engine::Director::shared()->getRunningScene()) {
            for (engine::Node* child : scene->getChildren()) {
                if (auto* dialog = dynamic_cast<T*>(child)) {
                    found.push_back(dialog);
                }
            }
        }
        return found;
    }

    // A missing node fails the test and returns from this helper only, so the caller carries on.
    // The three frames after the tap give the app time to react before the caller looks at the
    // result.
    void tap(const engine::Node* root, const std::string& id) {
        const engine::Node* target = tessera::findChildById<engine::Node>(root, id);
        ASSERT_NE(target, nullptr) << "no node '" << id << "'";
        m_harness.tapNode(target);
        for (int i = 0; i < 3; ++i) {
            frame();
        }
    }

    /// Scrolls the list that holds the node so its row is in view, as a player's swipe would, then taps it.
    void tapRow(const engine::Node* root, const std::string& id) {
        engine::Node* target = tessera::findChildById<engine::Node>(root, id);
        ASSERT_NE(target, nullptr) << "no node '" << id << "'";
        // Climbs from the node towards the root until it reaches a widget that is a list's row. A
        // row sits two levels below its ListView, hence the grandparent, and getIndex rejects
        // widgets that are not rows. A node outside any list reaches the root without a jump and
        // is simply tapped.
        for (engine::Node* n = target; n != nullptr && n->getParent() != nullptr; n = n->getParent()) {
            auto* list = dynamic_cast<engine::ui::ListView*>(n->getParent()->getParent());
            auto* item = dynamic_cast<engine::ui::Widget*>(n);
            if (list != nullptr && item != nullptr && list->getIndex(item) >= 0) {
                // Both anchors are the midpoint, so the middle of the row lands in the middle of
                // the list, away from its clipped edges.
                list->jumpToItem(list->getIndex(item), {0.5f, 0.5f}, {0.5f, 0.5f});
                break;
            }
        }
        // One frame passes between the jump and the tap, so the tap works on the scene after the
        // scroll.
        frame();
        tap(root, id);
    }

    /// Launch and splash up to the classic game, with its launch tasks' dialogs closed by their own buttons.
    GameScene* launchToClassic() {
        // Waits up to 4 s for the classic game, then 3 s more so that dialogs opened by the launch
        // tasks are present when they are collected. Returns null if the classic game is not the
        // running scene at the end.
        EXPECT_TRUE(m_harness.launch(*GameApplication::get()));
        EXPECT_TRUE(framesUntil([] { return running<GameScene>() != nullptr; }, 4.0f));
        advance(3.0f);
        for (tessera::DialogBase* dialog : dialogsOf<tessera::DialogBase>()) {
            // The daily gift is collected with its one button; others close with theirs.
            for (const char* close : {"btn_ok", "btn_close", "btn_cancel"}) {
                // The first button found in the order ok, close, cancel is tapped and the search
                // stops, so a dialog with both btn_ok and btn_cancel gets only btn_ok.
                if (tessera::findChildById<engine::Node>(dialog, close) != nullptr) {
                    tap(dialog, close);
                    break;
                }
            }
        }
        advance(1.0f);
        return running<GameScene>();
    }

    /// The back key, "Back Home?", yes: home after "trans/home_game".
    HomeScene* backHome() {
        // Needs a running scene that answers the back key with the confirmation. Returns null if
        // no dialog came up or home did not appear within 3 s; a second dialog is a failure too,
        // but the walk goes on with the first.
        m_harness.pressBack();
        frame();
        const std::vector<BackConfirmDialog*> asked = dialogsOf<BackConfirmDialog>();
        EXPECT_EQ(asked.size(), 1u);
        if (asked.empty()) {
            return nullptr;
        }
        EXPECT_EQ(asked.front()->getLocalZOrder(), tessera::kDialogZOrder);
        auto* message = tessera::findChildById<engine::Label>(asked.front(), "label_back");
        EXPECT_TRUE(message != nullptr && message->getString() == texts().backHome);
        advance(0.6f);
        tap(asked.front(), "btn_yes");
        EXPECT_TRUE(framesUntil([] { return running<HomeScene>() != nullptr; }, 3.0f));
        return running<HomeScene>();
    }
};

// The folder is made outside the loop, so all three runs see the same saved data. EXPECT lets the
// later runs go ahead after a failed one, though run 2 reads the score run 1 wrote.
TEST_F(ScenarioTest, PlayedThrough) {
    // A child has a non-zero run number and is skipped here, so it can never start children of its
    // own.
    if (run() != 0) {
        GTEST_SKIP() << "a run of the scenario, started by PlayedThrough";
    }
    engine::testing::TempDir folder;
    for (const char* step : {"1", "2", "3"}) {
        SCOPED_TRACE(std::string("run ") + step);
        EXPECT_EQ(testsupport::runThisBinary("ScenarioTest.Run",
                                             {{"SCENARIO_FOLDER", folder.path()}, {"SCENARIO_RUN", step}}),
                  0);
    }
}

// The other two scripts, each on a fresh folder: the tutorial branch (run 4) and the data deletion (run 5).
TEST_F(ScenarioTest, TutorialAndDeletionScripts) {
    if (run() != 0) {
        GTEST_SKIP() << "a run of the scenario, started by the parent";
    }
    // Here the folder belongs to the loop body, so the deletion script starts without anything the
    // tutorial script saved.
    for (const char* script : {"4", "5"}) {
        SCOPED_TRACE(std::string("run ") + script);
        engine::testing::TempDir folder;
        EXPECT_EQ(testsupport::runThisBinary("ScenarioTest.Run",
                                             {{"SCENARIO_FOLDER", folder.path()}, {"SCENARIO_RUN", script}}),
                  0);
    }
}

// The body of every child. Runs 4, 5 and 1 return at the end of their own blocks; runs 2 and 3
// share the code after them.
TEST_F(ScenarioTest, Run) {
    if (run() == 0) {
        GTEST_SKIP() << "started by PlayedThrough on its folder";
    }
    // This comes before anything is stored or launched, so that the run reads and writes in the
    // scenario's folder. SCENARIO_FOLDER has to be set whenever SCENARIO_RUN is not 0.
    engine::FileUtils::shared().setWritablePath(std::getenv("SCENARIO_FOLDER"));
    if (run() == 4) {
        SCOPED_TRACE("the tutorial branch");
        JavaSide::set("intConfig.enable_tutorial", 1);
        ASSERT_TRUE(m_harness.launch(*GameApplication::get()));
        ASSERT_TRUE(framesUntil([] { return running<TutorialScene>() != nullptr; }, 4.0f));
        advance(2.0f);
        TutorialScene* tutorial = running<TutorialScene>();
        ASSERT_NE(tutorial->getSkipButton(), nullptr);
        m_harness.tapNode(tutorial->getSkipButton());
        // The wait asks for a GameScene that is not a TutorialScene, so the tutorial itself cannot
        // end it.
        ASSERT_TRUE(
            framesUntil([] { return running<GameScene>() != nullptr && running<TutorialScene>() == nullptr; }, 4.0f));
        // The default passed is the opposite of the expected value, so a key that was never stored
        // fails the check. Other settings checks here do the same.
        EXPECT_FALSE(Settings::getBool(Settings::kFirstUse, true));
        settle();
        m_harness.runScene(engine::Scene::create());
        return;
    }
    if (run() == 5) {
        SCOPED_TRACE("the data deletion");
        // The reply is in place before the launch, well ahead of the DELETE request the script
        // ends in.
        m_server.setReply("/api/user", engine::testing::LoopbackReply::make(200, "{}"));
        launchToClassic();
        AccountInfo info;
        info.id = 7;
        info.token = "tok-scenario";
        info.name = "Ann";
        info.type = AccountType::Facebook;
        // The account is written straight into the store instead of playing a sign-in, then saved,
        // so there is a signed-in user to delete.
        setAccountRecordForTesting(info);
        AccountStore::shared()->saveData();
        // A marker for the check after the restart: false is stored, and reading back true with a
        // default of true shows that the stored value is gone.
        Settings::set(Settings::kVibrateOn, false);
        HomeScene* home = backHome();
        ASSERT_NE(home, nullptr);
        advance(1.0f);
        tap(home, "btn_settings");
        ASSERT_TRUE(framesUntil([] { return running<SettingsScene>() != nullptr; }, 3.0f));
        SettingsScene* settings = running<SettingsScene>();
        tapRow(settings, "btn_about");
        advance(1.0f);
        ASSERT_EQ(dialogsOf<AboutDialog>().size(), 1u);
        tapRow(dialogsOf<AboutDialog>().front(), "btn_delete_data");
        advance(1.0f);
        // The first page stays open under the second: page 0 expects one dialog and page 1 expects
        // two. back() picks the newer one, whose yes button confirms the deletion.
        for (int page = 0; page < 2; ++page) {
            ASSERT_EQ(dialogsOf<DeleteDataDialog>().size(), static_cast<size_t>(page + 1));
            tap(dialogsOf<DeleteDataDialog>().back(), "btn_yes");
            advance(1.0f);
        }
        // The restart's splash may already have handed over to the classic game by now.
        ASSERT_TRUE(
            framesUntil([] { return running<SplashScene>() != nullptr || running<GameScene>() != nullptr; }, 5.0f));
        bool deleted = false;
        for (const auto& request : m_server.requests()) {
            deleted = deleted || (request.method == "DELETE" && request.path == "/api/user");
        }
        EXPECT_TRUE(deleted);
        EXPECT_TRUE(Settings::getBool(Settings::kVibrateOn, true)) << "the settings went with the data";
        ASSERT_TRUE(framesUntil([] { return running<GameScene>() != nullptr; }, 5.0f));
        settle();
        m_harness.runScene(engine::Scene::create());
        return;
    }
    // The clock moves before the launch, because the launch is what counts login days. Run 2
    // leaves it alone and so plays on the same day as run 1.
    if (run() == 3) {
        testsupport::setNow(testsupport::localTime(2024, 6, 16, 12));
    }

    if (run() == 1) {
        SCOPED_TRACE("1. launch, splash and classic");
        storeScenarioLanguage();
        GameScene* game = launchToClassic();
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(tessera::getLanguageCode(), texts().code);
        // Taking the calls empties the record, so both the banner check and the event check below
        // read this one copy.
        const json calls = JavaSide::takeCalls();
        EXPECT_FALSE(callsOf(calls, {"showBannerAd"}).empty());
        bool entered = false;
        for (const json& event : JavaSide::eventsIn(calls)) {
            entered = entered || event[0] == "Game_enter";
        }
        EXPECT_TRUE(entered);

        {
            SCOPED_TRACE("2. a piece from the tray onto the board");
            dragFirstPieceOntoBoard(game);
            settle();
            EXPECT_GT(game->score, 0);
            EXPECT_TRUE(std::filesystem::exists(std::string(std::getenv("SCENARIO_FOLDER")) + "/state"));
            // The temporary stream closes at the end of this statement, so the score is fully on
            // disk for run 2, a separate process.
            std::ofstream(std::string(std::getenv("SCENARIO_FOLDER")) + "/scenario_score") << game->score;
        }

        HomeScene* home = nullptr;
        {
            SCOPED_TRACE("3. back home");
            home = backHome();
            ASSERT_NE(home, nullptr);
            EXPECT_FALSE(callsOf(JavaSide::takeCalls(), {"hideBannerAd"}).empty());
            EXPECT_EQ(tessera::findChildById<engine::Label>(home, "label_level")->getString(), texts().level1);
            EXPECT_EQ(tessera::findChildById<engine::Label>(home, "label_best")->getString(), texts().newSeason);
            EXPECT_FALSE(tessera::findChildById<engine::Label>(home, "label_high")->isVisible());
        }
        {
            SCOPED_TRACE("4. settings and back");
            advance(1.0f);
            tap(home, "btn_settings");
            ASSERT_TRUE(framesUntil([] { return running<SettingsScene>() != nullptr; }, 3.0f));
            auto* settings = running<SettingsScene>();
            EXPECT_NE(tessera::SceneStack::globalStack.top(), nullptr) << "home is on the stack";
            auto* list = tessera::findChildById<engine::ui::ListView>(settings, "list_view");
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(tessera::findChildById<engine::Node>(list, "btn_att"), nullptr);
            EXPECT_EQ(tessera::findChildById<engine::Label>(settings, "label_sign_1")->getString(), texts().signIn);
            // Earlier sounds are dropped so that the loop below sees only what the switch causes:
            // turning sound off must not play a click.
            m_audio->clear();
            tap(settings, "switch_sound");
            EXPECT_FALSE(Settings::getBool(Settings::kSoundOn, true));
            for (const auto& event : m_audio->events()) {
                EXPECT_EQ(event.path.find("click"), std::string::npos) << event.path;
            }
            advance(0.6f);
            tap(settings, "btn_back");
            ASSERT_TRUE(framesUntil([] { return running<HomeScene>() != nullptr; }, 3.0f));
            EXPECT_EQ(tessera::SceneStack::globalStack.top(), nullptr);
        }
        {
            SCOPED_TRACE("5. background and foreground");
            GameApplication* app = GameApplication::get();
            const int before = Settings::getInt(Settings::kAccumulateTime, 0);
            // The time passes while the app is still in the foreground: 10 * 60 * 1000 ms is 600
            // s, the exact amount the accumulated time has to grow by. Time is added before
            // enterBackground for that reason.
            engine::wallclock::advanceForTesting(10 * 60 * 1000);
            app->enterBackground();
            EXPECT_FALSE(engine::Director::shared()->isAnimating());
            app->enterForeground();
            EXPECT_TRUE(engine::Director::shared()->isAnimating());
            EXPECT_EQ(Settings::getInt(Settings::kAccumulateTime, 0), before + 600);
        }
        settle();
        m_harness.runScene(engine::Scene::create());
        return;
    }

    SCOPED_TRACE(run() == 2 ? "6. the same day again" : "6. the next day");
    GameScene* game = launchToClassic();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(tessera::getLanguageCode(), texts().code) << "the stored choice holds on a relaunch";
    EXPECT_TRUE(Settings::getBool(Settings::kAcceptPrivacy, false));
    // The same day again keeps the count at 1, and the next day makes it 2. The retention event
    // follows the same rule and is expected in run 3 only.
    EXPECT_EQ(Settings::getInt(Settings::kLoginDays, 0), run() == 2 ? 1 : 2);
    bool retention = false;
    for (const json& event : JavaSide::takeEvents()) {
        retention = retention || event[0] == "Day_1_retention";
    }
    EXPECT_EQ(retention, run() == 3);
    if (run() == 2) {
        // A missing file leaves -1 and text that is not a number gives 0, so either fails the
        // check below instead of being compared with the game's score.
        int saved = -1;
        std::ifstream(std::string(std::getenv("SCENARIO_FOLDER")) + "/scenario_score") >> saved;
        EXPECT_GT(saved, 0);
        EXPECT_EQ(game->score, saved) << "the classic game restores the first run's score";
    }
    HomeScene* home = backHome();
    ASSERT_NE(home, nullptr);
    // Waits out the fade and half a second more, so that finding no invitation in run 2 means none
    // came, not that the check was too early.
    advance(HomeScene::kFadeSeconds + 0.5f);
    const std::vector<FacebookLikeDialog*> invitations = dialogsOf<FacebookLikeDialog>();
    EXPECT_EQ(invitations.size(), run() == 3 ? 1u : 0u);
    if (!invitations.empty()) {
        advance(0.6f);
        tap(invitations.front(), "btn_close");
        advance(1.0f);
        EXPECT_TRUE(dialogsOf<FacebookLikeDialog>().empty());
    }
    settle();
    m_harness.runScene(engine::Scene::create());
}

} // namespace
} // namespace launchtest
