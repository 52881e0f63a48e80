/*
 * Runs the real home scene and checks what it shows and where its buttons lead. A test first sets
 * the shared state that home reads, such as the level, the settings, the month's best or the
 * account, and then builds a new home, because a scene built earlier is not expected to follow the
 * change. Taps are then judged by the running scene, the scene stack, the dialogs on the scene and
 * the events sent to the Java side. Events are drained before the step under test so that only its
 * own are compared.
 */
#include "HomeFixture.h"

#include "engine/io/FileUtils.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/testing/LogCapture.h"

#include "framework/i18n/Localization.h"
#include "framework/widgets/FlatButton.h"

#include "classic/LevelManager.h"
#include "classic/RecordsDialog.h"
#include "economy/ShopDialog.h"
#include "economy/SkinManager.h"
#include "shell/BackConfirmDialog.h"
#include "shell/FacebookLikeDialog.h"
#include "shell/InsLikeDialog.h"
#include "shell/MoreGameDialog.h"
#include "shell/SettingsScene.h"
#include "social/LeaderboardDialog.h"
#include "social/detail/AccountStoreTesting.h"
#include "tangram/TangramBigPuzzle.h"
#include "tangram/TangramPuzzleData.h"
#include "tetris/TetrisScene.h"

#include <algorithm>
#include <fstream>
#include <functional>

namespace hometest {
namespace {

using engine::KeyCode;

TEST_F(HomeTest, MonthBestShowsTheNumberOrANewSeasonWithTheLabelsLower) {
    buildHome();
    // Taken from a home without a best, as plain numbers, because this scene is replaced in the
    // loop below.
    const float bestY = node<engine::Label>(home, "label_best")->getPositionY();
    const float levelY = node<engine::Label>(home, "label_level")->getPositionY();
    EXPECT_EQ(node<engine::Label>(home, "label_best")->getString(), "New Season!");
    EXPECT_FALSE(node<engine::Label>(home, "label_high")->isVisible());

    // The scores rise, so each one is the month's best when home is built.
    for (int score : {1, 4321}) {
        SCOPED_TRACE(score);
        StateManager::shared()->updateDateRecords(score);
        buildHome();
        EXPECT_EQ(node<engine::Label>(home, "label_best")->getString(), "Month Best");
        EXPECT_TRUE(node<engine::Label>(home, "label_high")->isVisible());
        EXPECT_EQ(node<engine::Label>(home, "label_high")->getString(), std::to_string(score));
        // Measured from the "New Season!" layout: with a score to show, both labels sit 30 higher.
        EXPECT_FLOAT_EQ(node<engine::Label>(home, "label_best")->getPositionY(), bestY + 30);
        EXPECT_FLOAT_EQ(node<engine::Label>(home, "label_level")->getPositionY(), levelY + 30);
    }
}

TEST_F(HomeTest, LevelTextComesFromTheCheckedFormat) {
    for (int level : {1, 12}) {
        LevelManager::shared()->curLevel = level;
        buildHome();
        EXPECT_EQ(node<engine::Label>(home, "label_level")->getString(), "Level " + std::to_string(level));
    }

    // A translation that asks for another conversion falls back to English; a good one is used.
    struct Case {
        const char* name;
        const char* text;
        const char* shown;
    };
    // A translated format is used only if it takes exactly one integer. "%s" would read the level
    // as a pointer and "%d von %d" would want a second argument, so both fall back to English. The
    // positional "%1$d" is a single integer conversion, and "%%" is no conversion at all: "%d%%
    // Stufe" with 7 gives "7% Stufe".
    const Case kCases[] = {{"text conversion", "Stufe %s", "Level 7"},
                           {"two conversions", "Stufe %d von %d", "Level 7"},
                           {"positional", "Stufe %1$d", "Stufe 7"},
                           {"percent sign", "%d%% Stufe", "7% Stufe"}};
    const std::string folder = engine::FileUtils::shared().getWritablePath() + "strings/";
    // An output stream does not create folders, so this one has to exist before the first file is
    // written.
    engine::FileUtils::shared().createDirectory(folder + "i18n");
    std::vector<std::string> paths = engine::FileUtils::shared().getSearchPaths();
    // In front, so that the test's strings are found before the regular ones.
    paths.insert(paths.begin(), folder);
    engine::FileUtils::shared().setSearchPaths(paths);
    LevelManager::shared()->curLevel = 7;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::ofstream(folder + tessera::getLanguageResFile(engine::LanguageType::German))
            << json{{"LEVEL_NUMBER", c.text}}.dump();
        tessera::setLang(engine::LanguageType::German);
        // Each case rewrites the same file, so the strings have to be loaded again before home is
        // built.
        tessera::loadStrings();
        buildHome();
        EXPECT_EQ(node<engine::Label>(home, "label_level")->getString(), c.shown);
    }
}

TEST_F(HomeTest, LocksFollowTheLevelAndTheFirstTangramAndGateTheTaps) {
    struct Case {
        int level;
        bool firstTangram;
        bool tangramLocked;
        bool tetrisLocked;
    };
    // The falling-block lock depends on the level alone: closed at 4, open at 5. The tangram lock
    // also needs the flag: with it set, level 5 is locked and level 10 is open; with it cleared,
    // level 9 is open already.
    const Case kCases[] = {{1, true, true, true},    {4, true, true, true},    {5, true, true, false},
                           {9, false, false, false}, {10, true, false, false}, {12, false, false, false}};
    // An unlocked home gives the reference positions from which the shifts are measured.
    LevelManager::shared()->curLevel = 10;
    buildHome();
    const engine::Vec2 unlockedLabel = node<tessera::FlatButton>(home, "btn_tangram")->getLabel()->getPosition();
    const engine::Vec2 unlockedIcon = node<tessera::FlatButton>(home, "btn_tangram")->getIcon()->getPosition();
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " first_tangram " << c.firstTangram);
        LevelManager::shared()->curLevel = c.level;
        // Written for every case, because an unlocked tap in an earlier one may have cleared it.
        Settings::set(Settings::kFirstTangram, c.firstTangram);
        buildHome();
        auto* tangram = node<tessera::FlatButton>(home, "btn_tangram");
        auto* tetris = node<tessera::FlatButton>(home, "btn_tetris");
        EXPECT_EQ(node<engine::Node>(tangram, "lock")->isVisible(), c.tangramLocked);
        EXPECT_EQ(node<engine::Node>(tetris, "lock")->isVisible(), c.tetrisLocked);

        // The locked button's icon and label make room for the lock.
        const engine::Vec2 labelShift = tangram->getLabel()->getPosition() - unlockedLabel;
        const engine::Vec2 iconShift = tangram->getIcon()->getPosition() - unlockedIcon;
        // Locked, the label moves 40 left and 4 up, the icon 40 left and 2 up. Unlocked, neither
        // may move at all.
        EXPECT_EQ(labelShift, c.tangramLocked ? engine::Vec2(-40, 4) : engine::Vec2(0, 0));
        EXPECT_EQ(iconShift, c.tangramLocked ? engine::Vec2(-40, 2) : engine::Vec2(0, 0));

        // Open from classic level 5, the falling-block button replaces home with the mode at once.
        tap(home, "btn_tetris");
        harness.advance(0.6f);
        if (c.tetrisLocked) {
            EXPECT_EQ(running(), home);
        } else {
            // The mode replaced home instead of being pushed over it, so the old `home` must not
            // be used again. A new one is built for the tangram tap.
            EXPECT_NE(dynamic_cast<TetrisScene*>(running()), nullptr);
            SkinManager::shared()->restoreSkin();
            buildHome();
        }
        // Unlocked, the tangram button opens the picture pages, or the guided first game while "first_tangram"
        // is set; only a pushed first game clears it.
        tap(home, "btn_tangram");
        harness.advance(1.5f);
        // A locked button does nothing, so home is still running; an unlocked one has led
        // elsewhere.
        EXPECT_EQ(running() == home, c.tangramLocked);
        // The flag survives only where it was set and the button was locked. Level 5 with the flag
        // set stays true; level 10 with it set turns false, because the first game was pushed. The
        // default of true makes a flag that was merely erased fail.
        EXPECT_EQ(Settings::getBool(Settings::kFirstTangram, true), c.firstTangram && c.tangramLocked);
        // A pushed page leaves an entry on the stack, which would otherwise carry over into the
        // next case.
        if (tessera::SceneStack::globalStack.top() != nullptr) {
            (void)tessera::SceneStack::globalStack.popToRoot();
        }
    }
}

TEST_F(HomeTest, SignButtonIsForGuestsOnly) {
    buildHome();
    EXPECT_TRUE(hasDot(node<engine::Node>(home, "btn_sign")));

    AccountInfo info;
    info.id = 7;
    info.token = "t";
    info.name = "Ann";
    info.type = AccountType::Facebook;
    // Puts a signed-in account in place directly, without a login. The fixture signs out again in
    // TearDown.
    setAccountRecordForTesting(info);
    buildHome();
    // The button is taken out of the scene, not just hidden.
    EXPECT_EQ(tessera::findChildById<engine::Node>(home, "btn_sign"), nullptr);
}

TEST_F(HomeTest, RedDotsFollowTheirSettings) {
    struct Case {
        const char* id;
        const char* key;
    };
    const Case kCases[] = {{"btn_fb", Settings::kFirstFBShow}, {"btn_ins", Settings::kFirstInsShow}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.id);
        // Both values are tried, so a dot that is fixed either way fails.
        for (bool shown : {true, false}) {
            Settings::set(c.key, shown);
            buildHome();
            EXPECT_EQ(hasDot(node<engine::Node>(home, c.id)), shown);
        }
    }

    buildHome();
    EXPECT_FALSE(hasDot(node<engine::Node>(home, "btn_settings"))) << "every skin has been seen";
    resetSkinManagerForTesting();
    // Fetched after the reset, since a pointer taken before it may no longer be the manager in
    // use.
    SkinManager* skins = SkinManager::shared();
    // The expectation is read from the manager and not fixed, because it depends on which skins
    // are unlocked. What is checked is that home agrees with it.
    bool unviewed = skins->hasUnviewedSkins();
    buildHome();
    EXPECT_EQ(hasDot(node<engine::Node>(home, "btn_settings")), unviewed);
}

TEST_F(HomeTest, ParticlesWaitForTheFadeAndLeaveWithTheScene) {
    // Not settled, so the fade-in is still running and the particles have to be idle.
    buildHome(false);
    auto* shine = node<engine::ParticleSystem>(home, "particle_shine");
    auto* leaf = node<engine::ParticleSystem>(home, "particle_leaf");
    EXPECT_FALSE(shine->isActive());
    EXPECT_FALSE(leaf->isActive());
    harness.advance(HomeScene::kFadeSeconds + 0.1f);
    EXPECT_TRUE(shine->isActive());
    EXPECT_TRUE(leaf->isActive());

    tap(home, "btn_settings");
    // `home` can still be read here because the settings are pushed over it. The particles are
    // gone with the tap, before the transition has been played out.
    for (const char* id : {"particle_shine", "particle_leaf", "particle_bottom", "particle_top"}) {
        EXPECT_EQ(tessera::findChildById<engine::Node>(home, id), nullptr) << id;
    }
}

TEST_F(HomeTest, FacebookInvitationOpensAtTheEndOfTheFadeWhenDue) {
    // Two full days back lies on an earlier local day at any hour. It overrides the launch time of
    // today that the fixture sets to keep the invitation away.
    Settings::set(Settings::kFirstLaunchTime, static_cast<int>(engine::wallclock::now() - 2 * 86400));
    buildHome(false);
    // The invitation must not appear during the fade, only once it has ended.
    EXPECT_TRUE(dialogsOf<FacebookLikeDialog>().empty());
    harness.advance(HomeScene::kFadeSeconds + 0.1f);
    EXPECT_EQ(dialogsOf<FacebookLikeDialog>().size(), 1u);
    EXPECT_EQ(eventNames(JavaSide::takeEvents()), std::vector<std::string>{"Home_FB_like_toast"});
}

TEST_F(HomeTest, ButtonsOpenTheirPagesThenReport) {
    struct Case {
        const char* id;
        std::function<bool()> opened;
        json events;
    };
    // Each event is an array of its name and, where it has them, its parameters. The order is part
    // of the check: the leaderboard reports its own showing first and then the click, with "from"
    // set to 1.
    const Case kCases[] = {
        {"btn_shop", [this] { return openCount<ShopDialog>() == 1; }, json::array({json::array({"Shop_show"})})},
        {"btn_fb", [this] { return openCount<FacebookLikeDialog>() == 1; },
         json::array({json::array({"Home_FB_like_Click"})})},
        {"btn_ins", [this] { return openCount<InsLikeDialog>() == 1; },
         json::array({json::array({"Home_Ins_like_click"})})},
        {"btn_more_game", [this] { return openCount<MoreGameDialog>() == 1; },
         json::array({json::array({"More_game_show"})})},
        {"btn_rank", [this] { return openCount<LeaderboardDialog>() == 1; },
         json::array({json::array({"Leaderboard_show"}), json::array({"leaderboard_click", json{{"from", 1}}})})},
        {"btn_record", [this] { return openCount<RecordsDialog>() == 1; },
         json::array({json::array({"Home_records_click"})})},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.id);
        // A new scene per button, so the dialog opened by the previous one is not counted.
        buildHome();
        JavaSide::takeCalls();
        tap(home, c.id);
        // Has to come before the events are taken: openCount lets the opening settle, so what is
        // sent meanwhile is included.
        EXPECT_TRUE(c.opened());
        // Offline here: whether the boards' failed loads are reported yet depends on the network thread.
        json events = JavaSide::takeEvents();
        events.erase(std::remove_if(events.begin(), events.end(),
                                    [](const json& e) { return e.at(0) == "leaderboard_load_failed"; }),
                     events.end());
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(HomeTest, InstagramOpensThePageOnceFollowed) {
    // False means the follow has already been used, so the button skips the dialog and goes
    // straight to the page.
    Settings::set(Settings::kFirstInsFollow, false);
    buildHome();
    JavaSide::takeCalls();
    tap(home, "btn_ins");
    EXPECT_TRUE(dialogsOf<InsLikeDialog>().empty());
    const json calls = JavaSide::takeCalls();
    bool opened = false;
    for (const json& call : calls) {
        // Other calls may come before or after; one match anywhere is enough.
        opened = opened || call.value("method", "") == "openInstagram";
    }
    EXPECT_TRUE(opened) << calls.dump();
}

TEST_F(HomeTest, SettingsArePushedAndComeBackToANewHome) {
    buildHome();
    tap(home, "btn_settings");
    harness.advance(1.5f);
    auto* settings = dynamic_cast<SettingsScene*>(running());
    ASSERT_NE(settings, nullptr);
    // The entry on the stack shows that the settings were pushed and did not replace home.
    EXPECT_NE(tessera::SceneStack::globalStack.top(), nullptr);
    tap(settings, "btn_back");
    harness.advance(1.5f);
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
    // Going back has to use up the entry, or the stack would grow with each visit.
    EXPECT_EQ(tessera::SceneStack::globalStack.top(), nullptr);

    // With nothing to pop, the settings still lead home.
    harness.runScene(tessera::create<SettingsScene>(static_cast<tessera::SceneState*>(nullptr)));
    harness.step();
    // These settings were run directly and have nothing below them on the stack, so the button has
    // to start home itself.
    tap(running(), "btn_back");
    harness.advance(1.5f);
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
}

TEST_F(HomeTest, FreeBadgeIsAsWideAsItsLabelPlusForty) {
    buildHome();
    auto* badge = node<engine::Scale9Sprite>(home, "ic_free");
    auto* label = node<engine::Label>(badge, "label_free");
    // The badge is sized from its text, so a longer translation widens it: a label 60 wide gives a
    // badge of 100.
    EXPECT_FLOAT_EQ(badge->getContentSize().width, label->getContentSize().width + 40);
}

TEST_F(HomeTest, BackKeyAsksToExitEachOtherRelease) {
    buildHome();
    JavaSide::takeCalls();
    harness.pressKey(static_cast<int>(KeyCode::Back));
    harness.step();
    EXPECT_TRUE(dialogsOf<BackConfirmDialog>().empty()) << "a press does nothing";

    // The dialog opens on the release. Opening it on the press would let the release of the same
    // stroke reach the new dialog and close it.
    harness.releaseKey(static_cast<int>(KeyCode::Back));
    EXPECT_EQ(openCount<BackConfirmDialog>(), 1u);
    EXPECT_EQ(eventNames(JavaSide::takeEvents()), std::vector<std::string>{"Exit_game_show"});

    // With the dialog open the key belongs to the dialog, so home must neither open a second one
    // nor report anything.
    harness.pressBack();
    EXPECT_EQ(openCount<BackConfirmDialog>(), 0u) << "the dialog took the release and closed";
    EXPECT_TRUE(JavaSide::takeEvents().empty());

    // Backspace has to act like Back.
    harness.pressKey(static_cast<int>(KeyCode::Backspace));
    harness.releaseKey(static_cast<int>(KeyCode::Backspace));
    ASSERT_EQ(openCount<BackConfirmDialog>(), 1u);
    tap(dialogsOf<BackConfirmDialog>().front(), "btn_cancel");
    settle();
    EXPECT_FALSE(engine::Director::shared()->hasEnded());
    EXPECT_TRUE(dialogsOf<BackConfirmDialog>().empty());
    JavaSide::takeCalls();

    harness.pressBack();
    ASSERT_EQ(openCount<BackConfirmDialog>(), 1u);
    // Removes the Exit_game_show of this opening, so that only the confirmation is compared.
    JavaSide::takeCalls();
    tap(dialogsOf<BackConfirmDialog>().front(), "btn_yes");
    harness.step();
    EXPECT_EQ(eventNames(JavaSide::takeEvents()), std::vector<std::string>{"Exit_game_confirm"});
    // Only confirming ends the director; after the cancel above it was still running.
    EXPECT_TRUE(engine::Director::shared()->hasEnded());
}

} // namespace
} // namespace hometest

namespace hometest {
namespace {

TEST_F(HomeTest, FirstTangramStartNeedsAPuzzleAndAPushBeforeItCountsAsDone) {
    LevelManager::shared()->curLevel = 10;
    Settings::set(Settings::kFirstTangram, true);
    TangramPuzzleStore* store = TangramPuzzleStore::shared();
    store->resetForTesting();
    // One entry is needed because front() is called on the list below, and that is undefined for
    // an empty one.
    ASSERT_TRUE(store->appendCatalogue(json{{"puzzles", {json{{"id", 1}, {"count", 1}}}}}));
    engine::RefPtr<TangramBigPuzzleData> picture(new TangramBigPuzzleData());
    // The RefPtr has taken its own reference, so the one from creation is dropped here and the
    // RefPtr's scope decides how long the test holds the picture.
    picture->release();
    store->getBigPuzzles().front()->setData(picture.get());

    struct Case {
        const char* name;
        bool withPuzzle;
        const char* logged;
    };
    // The cases build on each other: the second adds a puzzle to the picture that the first used
    // empty. Each stops the start at a later point, which the logged text tells apart.
    const Case kCases[] = {{"a picture without puzzles", false, "no puzzles"},
                           {"a tutorial that cannot start", true, "tangram tutorial"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.withPuzzle) {
            engine::RefPtr<TangramPuzzleData> puzzle(new TangramPuzzleData());
            puzzle->release();
            picture->addSubPuzzle(puzzle.get());
        }
        buildHome();
        // Created after home is built, so that only messages from the tap are searched.
        engine::testing::LogCapture log;
        tap(home, "btn_tangram");
        harness.advance(1.5f);
        EXPECT_TRUE(log.contains(c.logged));
        EXPECT_EQ(running(), home);
        EXPECT_EQ(tessera::SceneStack::globalStack.top(), nullptr);
        // The default is false, so a flag that had been erased fails as well as one that was
        // cleared.
        EXPECT_TRUE(Settings::getBool(Settings::kFirstTangram, false)) << "the tutorial is still owed";
    }
    // The store is shared, so the test's picture has to be gone before another test reads it.
    store->resetForTesting();
}

} // namespace
} // namespace hometest
