// The in-game menu as a player meets it: switches, results, the tracking row, the sign row, red dots, and
// hiding around the dialogs it opens.
#include "shell/MenuDialog.h"
#include "tests/support/Relaunch.h"

#include "../DialogFixture.h"
#include "../ShellStrings.h"
#include "tests/support/JavaSide.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/SceneState.h"
#include "framework/scene/StatefulScene.h"
#include "framework/widgets/FlatButton.h"
#include "services/feedback/FeedbackDialog.h"

#include "economy/DailyTaskManager.h"
#include "economy/Task.h"
#include "shell/LanguageItem.h"
#include "shell/LanguageList.h"
#include "shell/Sounds.h"
#include "social/AccountStore.h"

#include <fstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using tessera::FlatButton;
using testing_jni::JavaSide;

// Callers must be ready for null when no frame has that name.
engine::SpriteFrame* frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::shared().getSpriteFrameByName(name);
}

/// The sprite shows the frame of that name.
bool shows(const engine::Sprite* sprite, const std::string& name) {
    // Frames packed in one atlas share a texture, so the rectangle has to match as well. A missing
    // frame counts as not shown, so a misspelt name cannot pass as a match.
    const engine::SpriteFrame* frame = frameNamed(name);
    return sprite != nullptr && frame != nullptr && sprite->getTexture() == frame->getTexture() &&
           sprite->getTextureRect() == frame->getRect();
}

// The dot is looked up by name among the direct children of the icon, so one placed deeper would
// not be found. A null node counts as having no dot.
bool hasRedDot(const engine::Node* node) {
    return node != nullptr && node->getChildByName("_redDot") != nullptr;
}

/// A scene the language list can rebuild, as the classic scene is.
class PlainStatefulScene : public tessera::StatefulScene {
public:
    using tessera::StatefulScene::init;
    // The state names this same class as the one to build, which lets a language change replace
    // the running scene with a new one of its kind.
    tessera::SceneState* getState() override { return tessera::makeState<PlainStatefulScene>(); }
};

// Holds the open menu together with everything it reports: callback codes, audio events and bridge
// calls. Tests open the menu through open(), act on it with taps, and then read the collected
// lists. Several lists outlive a single opening, so tests that loop over cases clear or drain them
// between rounds.
class MenuDialogTest : public shelltest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        audio = engine::testing::AudioRecorder::install();
        // Runs before the record is emptied, so calls caused by activating skins or collecting
        // rewards do not reach the test.
        markEverythingSeen();
        JavaSide::takeCalls();
    }

    void TearDown() override {
        // Signing in writes a file and reloads a shared store, so the guest record is put back
        // before the base fixture is torn down.
        setSignedIn(false);
        DialogTest::TearDown();
    }

    /// No unseen skin, no unclaimed task: no red dot.
    static void markEverythingSeen() {
        SkinManager* skins = SkinManager::shared();
        for (Skin* skin : skins->getSkins()) {
            // A skin becomes viewed by being made active. Locked skins are passed over, and the
            // default skin is made active again after the loop.
            if (!skins->isLocked(skin) && !skins->isViewed(skin)) {
                skins->setActive(skin);
            }
        }
        skins->setActive(skins->getDefaultSkin());
        for (Task* task : DailyTaskManager::shared()->getTasks()) {
            // A task holds an unclaimed reward once progress has reached the goal, for instance 3
            // of 3, and claimed is still false. Unfinished tasks stay as they are, and the reward
            // itself is of no interest here.
            if (!task->claimed && task->progress >= task->data.goal) {
                (void)task->collectReward();
            }
        }
    }

    /// The account record as a relaunch reads it.
    static void setSignedIn(bool signedIn) {
        // Both kinds of player get the same id, so only the account type tells the two records
        // apart.
        AccountInfo info;
        info.id = 7;
        info.type = signedIn ? AccountType::Facebook : AccountType::Guest;
        const std::vector<uint8_t> bytes = json::to_msgpack(json(info));
        // The stream is a temporary that closes at the end of this statement. The bytes are
        // therefore in the file before loadData() reads it; a named stream would need closing
        // first.
        std::ofstream(engine::FileUtils::shared().getWritablePath() + "guid", std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        AccountStore::shared()->loadData();
    }

    MenuDialog* open() {
        menu = tessera::show<MenuDialog>();
        // An ASSERT cannot stand here, because it returns without a value and this method returns
        // the menu.
        EXPECT_NE(menu, nullptr);
        menu->setCallback([this](int code) {
            results.push_back(code);
            // Nothing of the exit has started yet: no actions, no touch blocker.
            exitStartedAtResult.push_back(menu->getNumberOfRunningActions() != 0);
        });
        settle();
        return menu;
    }

    // The close button's parent is the node that the opening and hiding animations scale. The menu
    // node itself carries the backdrop's opacity, so the two are checked separately.
    engine::Node* menuContent() const { return tessera::findChildById<engine::Node>(menu, "btn_close")->getParent(); }

    /// Taps a node and lets the button's guard against double taps pass.
    void tapAndWait(const engine::Node* root, const std::string& id) {
        tap(root, id);
        harness.advance(0.6f);
    }

    // Takes the whole record and keeps one method's calls, so calls of other methods are lost to
    // later readers. A call without arguments adds an empty string, which keeps the size of the
    // list equal to the number of calls.
    std::vector<std::string> javaCalls(const char* method) {
        std::vector<std::string> found;
        for (const json& call : JavaSide::takeCalls()) {
            if (call.value("method", "") == method) {
                const json args = call.value("args", json::array());
                found.push_back(args.empty() ? std::string() : args.at(0).get<std::string>());
            }
        }
        return found;
    }

    // The first element of an event is its name, and parameters are ignored. Tests also call this
    // only to drop events sent so far.
    std::vector<std::string> events() {
        std::vector<std::string> names;
        for (const json& event : JavaSide::takeEvents()) {
            names.push_back(event.at(0).get<std::string>());
        }
        return names;
    }

    // Being attached is not enough, because a menu hidden behind a child dialog keeps its parent
    // while scale and opacity are 0. Exact values hold only at rest, so call this after the
    // opening or return animation has ended.
    bool menuShown() const {
        return menu->getParent() != nullptr && menuContent()->getScale() == 1.0f && menu->getOpacity() == 178;
    }

    std::shared_ptr<engine::testing::AudioRecorder> audio;
    // Keeps the last opened menu alive after it leaves the scene, so its parent can still be asked
    // for.
    engine::RefPtr<MenuDialog> menu;
    // Grows over every menu the test opens; open() does not clear it.
    std::vector<int> results;
    // One entry per result, true if an action was already running on the menu when the callback
    // came.
    std::vector<bool> exitStartedAtResult;
};

TEST_F(MenuDialogTest, RowLabelsShareOneScaleOnlyWhenOneIsTooWide) {
    struct Case {
        const char* name;
        const char* rankText;
    };
    // The same narrow texts serve both rounds, and only the rank text changes, so a scale below 1
    // in the second round comes from that one label.
    const Case kCases[] = {{"all narrow", "Rank"}, {"one too wide", "The leaderboard of every player"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Must be in place before open(), since the labels are measured against these texts once
        // the menu is up.
        shelltest::FixtureStrings strings;
        strings.set("en", {{"MENU_LANGUAGE", "Language"},
                           {"MENU_THEME", "Themes"},
                           {"MENU_TASK", "Tasks"},
                           {"MENU_RANK", c.rankText},
                           {"MENU_CONTACT", "Contact"}});
        open();
        std::vector<engine::Label*> labels;
        float widest = 0;
        for (engine::Node* row : node<engine::Node>(menu, "row")->getChildren()) {
            auto* label = node<engine::Label>(row, "label");
            ASSERT_NE(label, nullptr);
            labels.push_back(label);
            // The content size is the width before scaling. If it included the scale, a shrunk
            // label would measure as just fitting and the expected factor would come out as 1.
            widest = std::max(widest, label->getContentSize().width);
        }
        ASSERT_EQ(labels.size(), 5u);
        // The widest label sets the factor for all five rows: at 1.25 times the limit, each row is
        // drawn at 0.8, including rows that would have fitted by themselves.
        const float expected = widest > MenuDialog::kLabelMaxWidth ? MenuDialog::kLabelMaxWidth / widest : 1.0f;
        // Comparing the pointers is enough, because c refers to an element of kCases itself. The
        // check fails if a new font or limit makes the chosen texts unfit for their case.
        EXPECT_EQ(widest > MenuDialog::kLabelMaxWidth, c.name == kCases[1].name) << "the texts chosen do what they say";
        for (engine::Label* label : labels) {
            EXPECT_FLOAT_EQ(label->getScale(), expected) << label->getString();
        }
        menu->removeFromParent();
    }
}

// The click is decided by the setting after the tap: switching sound off plays none, switching it
// on plays one. Vibration follows the same order, with one pulse when it is switched on and none
// when it is switched off.
TEST_F(MenuDialogTest, EachSwitchFlipsItsSettingAndRedrawsItself) {
    const std::string click = Sounds::getEffectPath(Sounds::EffectType::Click);
    struct Case {
        const char* button;
        const char* key;
        bool before;
        // The check adds the ending, so "menu/btn_circle_gray" stands for the frame
        // "menu/btn_circle_gray_nor.png". The icon name is completed in the same way.
        const char* background; // frame base name of the state after
        const char* icon;
        int clicks;
        int vibrations;
        std::vector<std::string> music; // "play <track>" or "stop" of the background track
    };
    const Case kCases[] = {
        {"btn_music", Settings::kMusicOn, true, "menu/btn_circle_gray", "menu/icon_music_gray", 1, 0, {"stop"}},
        {"btn_music", Settings::kMusicOn, false, "menu/btn_circle", "menu/icon_music", 1, 0, {"play sfx/bg_game.mp3"}},
        {"btn_sound", Settings::kSoundOn, true, "menu/btn_circle_gray", "menu/icon_sound_gray", 0, 0, {}},
        {"btn_sound", Settings::kSoundOn, false, "menu/btn_circle", "menu/icon_sound", 1, 0, {}},
        {"btn_vibrate", Settings::kVibrateOn, false, "menu/btn_circle", "menu/icon_vibration", 1, 1, {}},
        {"btn_vibrate", Settings::kVibrateOn, true, "menu/btn_circle_gray", "menu/icon_vibration_gray", 1, 0, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.button) + (c.before ? " on" : " off"));
        // Stored before the menu opens, so the switch starts from the state the case names.
        Settings::set(c.key, c.before);
        // Asked for under the case's own setting, so that switching music off has a track to stop.
        // The audio record is cleared after opening, which keeps this start out of the expected
        // list.
        Sounds::playBackgroundMusic(false);
        open();
        audio->clear();
        JavaSide::takeCalls();

        tapAndWait(menu, c.button);
        EXPECT_EQ(Settings::getBool(c.key, !c.before), !c.before);
        auto* button = node<FlatButton>(menu, c.button);
        EXPECT_EQ(button->getBackground()->getSpriteFrame(), frameNamed(std::string(c.background) + "_nor.png"));
        EXPECT_TRUE(shows(button->getIcon(), std::string(c.icon) + "_nor.png"));
        int clicks = 0;
        std::vector<std::string> music;
        for (const auto& event : audio->events()) {
            using Kind = engine::testing::AudioRecorder::Event::Kind;
            // A play event counts as a click when its path contains the click effect's path. Any
            // other play is taken for music and cut down from "sfx/" on, which turns a full path
            // into "play sfx/bg_game.mp3" whatever folder lies before it.
            if (event.kind == Kind::Play && event.path.find(click) != std::string::npos) {
                ++clicks;
            } else if (event.kind == Kind::Play) {
                music.push_back("play " + event.path.substr(event.path.find("sfx/")));
            } else if (event.kind == Kind::Stop) {
                music.push_back("stop");
            }
        }
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(music, c.music);
        EXPECT_EQ(static_cast<int>(javaCalls("vibrate").size()), c.vibrations);
        EXPECT_TRUE(menuShown()) << "a switch keeps the menu open";
        menu->removeFromParent();
        // Playback and settings both outlast the menu, so each is reset before the next case.
        Sounds::stopBackgroundMusic();
        Settings::clearAllData();
    }
}

TEST_F(MenuDialogTest, ChoicesReportTheirResultBeforeTheMenuStartsClosing) {
    struct Case {
        const char* tap; // "back" is the back key
        std::vector<int> results;
        std::vector<std::string> events;
        bool stillOpen;
    };
    // Closing by the button or the back key reports no code, so an empty list here means a plain
    // close. The contact row is the only one that keeps the menu: its two events are the menu's
    // click followed by the form's own show.
    const Case kCases[] = {
        {"btn_replay", {MenuDialog::kResultReplay}, {"Menu_restart"}, false},
        {"btn_home", {MenuDialog::kResultHome}, {"Menu_home"}, false},
        {"btn_rank", {MenuDialog::kResultLeaderboard}, {}, false},
        {"btn_close", {}, {}, false},
        {"back", {}, {}, false},
        {"btn_contact", {}, {"Email_click", "Feedback_dialog_show"}, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.tap);
        results.clear();
        exitStartedAtResult.clear();
        open();
        // Drops what opening the menu sent, leaving only the events the choice causes.
        events();
        if (std::string(c.tap) == "back") {
            harness.pressBack();
            harness.step();
        } else {
            tap(menu, c.tap);
        }
        settle();
        EXPECT_EQ(results, c.results);
        // Expects one false for each expected result, so it fails on a wrong number of callbacks
        // as well as on an exit that had already begun. With no results, both sides are empty.
        EXPECT_EQ(exitStartedAtResult, std::vector<bool>(c.results.size(), false));
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(menu->getParent() != nullptr, c.stillOpen);
        if (c.stillOpen) {
            EXPECT_TRUE(menuShown());
            // The feedback form opens above the menu; closing it gives the menu back.
            ASSERT_EQ(scene->getChildrenCount(), 2u);
            auto* form = dynamic_cast<tessera::FeedbackDialog*>(scene->getChildren().back());
            ASSERT_NE(form, nullptr);
            tapAndWait(form, "btn_close");
            settle();
            EXPECT_EQ(scene->getChildrenCount(), 1u);
            // No code has been reported in this case so far, so the list must hold exactly the one
            // from this tap.
            tapAndWait(menu, "btn_rank");
            settle();
            EXPECT_EQ(results, std::vector<int>{MenuDialog::kResultLeaderboard}) << "and the menu still takes taps";
        }
    }
}

TEST_F(MenuDialogTest, WithoutTheTrackingRowTheFrameShrinksAndTheColumnIsCentred) {
    open();
    EXPECT_EQ(tessera::findChildById<engine::Node>(menu, "btn_att"), nullptr);
    EXPECT_EQ(tessera::findChildById<engine::Node>(menu, "line_att"), nullptr);
    engine::Node* root = menuContent();
    EXPECT_EQ(root->getContentSize(), engine::Size(665, 1074));
    auto* close = node<engine::Node>(menu, "btn_close");
    const engine::Size closeSize = close->getContentSize();
    // The button sits 24 from the right edge and 14 from the top. With a centred anchor and a
    // width of 60, x is 665 - 24 - 30 = 611, which puts its right edge at 641.
    EXPECT_FLOAT_EQ(close->getPositionX(), 665 - 24 - close->getAnchorPoint().x * closeSize.width);
    EXPECT_FLOAT_EQ(close->getPositionY(), 1074 - 14 - close->getAnchorPoint().y * closeSize.height);
    // Half of the shrunken frame's height, 537, so the rows are centred in the smaller frame.
    EXPECT_FLOAT_EQ(node<engine::Node>(menu, "column")->getPositionY(), 1074 / 2.0f);
    EXPECT_TRUE(events().empty()) << "the tracking row is not shown, so not reported";
}

// The account type is stored before the menu opens, because texts and icon are checked as they
// stand right after opening. The tap then sends two events in a fixed order, the menu's click and
// the show of the dialog it leads to, while the callback stays silent.
TEST_F(MenuDialogTest, TheSignRowSpeaksToGuestsAndSignedInPlayersApart) {
    struct Case {
        bool signedIn;
        const char* first;
        const char* second;
        const char* icon;
        const char* event;
        const char* dialogShown;
    };
    const Case kCases[] = {
        {false, "Sign in", "Save your records", "settings/icon_enter.png", "Setting_sign_in_click",
         "Sign_in_page_show"},
        {true, "Signed in", "Your records are saved", "sign/icon_sign_out.png", "Setting_sign_out_click",
         "Sign_out_page_show"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.event);
        setSignedIn(c.signedIn);
        open();
        EXPECT_EQ(node<engine::Label>(menu, "label_sign_1")->getString(), tessera::L_STR(c.first));
        EXPECT_EQ(node<engine::Label>(menu, "label_sign_2")->getString(), tessera::L_STR(c.second));
        EXPECT_TRUE(shows(node<engine::Sprite>(menu, "icon_sign"), c.icon));
        events();
        tap(menu, "btn_sign");
        settle();
        EXPECT_EQ(events(), (std::vector<std::string>{c.event, c.dialogShown}));
        EXPECT_EQ(menu->getParent(), nullptr) << "the menu closes";
        EXPECT_TRUE(results.empty());
    }
}

TEST_F(MenuDialogTest, RedDotsFollowUnseenSkinsAndUnclaimedTasks) {
    // It unlocks a skin of the catalogue, which stays unlocked for the run.
    if (!testsupport::runsInOwnProcess()) {
        return;
    }
    SkinManager* skins = SkinManager::shared();
    Skin* locked = nullptr;
    for (Skin* skin : skins->getSkins()) {
        if (skins->isLocked(skin)) {
            locked = skin;
            break;
        }
    }
    ASSERT_NE(locked, nullptr) << "the catalogue has a locked skin to unlock";
    // One task is enough to light the dot, so the first is used and the others stay claimed or
    // unfinished.
    Task* task = DailyTaskManager::shared()->getTasks().at(0);
    struct Case {
        const char* name;
        bool unseenSkin;
        bool unclaimedTask;
    };
    const Case kCases[] = {
        {"nothing new", false, false}, {"a new skin", true, false}, {"a finished task", false, true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.unseenSkin) {
            skins->unlockSkin(locked);
        }
        // Progress equal to the goal counts as finished. The claimed flag is lowered too, since
        // the task may already have been collected.
        if (c.unclaimedTask) {
            task->claimed = false;
            task->progress = task->data.goal;
        }
        // Confirms through the managers that the case is set up as named. A wrong dot below then
        // points to the menu and not to the preparation.
        ASSERT_EQ(skins->hasUnviewedSkins(), c.unseenSkin);
        ASSERT_EQ(DailyTaskManager::shared()->isHaveUnclaimedReward(), c.unclaimedTask);
        open();
        EXPECT_EQ(hasRedDot(node<engine::Node>(menu, "icon_theme")), c.unseenSkin);
        EXPECT_EQ(hasRedDot(node<engine::Node>(menu, "icon_task")), c.unclaimedTask);
        menu->removeFromParent();
        // Viewing the new skin and collecting the reward ends the case. The skin stays unlocked,
        // yet the third case again starts without an unviewed one.
        markEverythingSeen();
    }
}

TEST_F(MenuDialogTest, TheMenuHidesBehindTheLanguageListAndComesBackWhenItCloses) {
    open();
    tap(menu, "btn_lang");
    // Long enough for the list to come up and for the menu to finish shrinking behind it.
    harness.advance(0.4f);
    LanguageList* list = nullptr;
    for (engine::Node* child : scene->getChildren()) {
        list = list != nullptr ? list : dynamic_cast<LanguageList*>(child);
    }
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(menu->getParent(), scene) << "hidden, not gone";
    EXPECT_FLOAT_EQ(menuContent()->getScale(), 0);
    EXPECT_EQ(menu->getOpacity(), 0);

    settle();
    tap(list, "btn_close");
    // The way back: 0.2 at once, 1.15 after 0.16 s, 1 after 0.32 s; the backdrop at 178 after 0.15 s.
    EXPECT_NEAR(menuContent()->getScale(), 0.2f + (1.15f - 0.2f) * 2 * (1 / 60.0f) / 0.16f, 0.2f);
    // Those two frames are subtracted, so the clock stands at 0.16 s, where the scale peaks and
    // the backdrop has already arrived.
    harness.advance(0.16f - 2 / 60.0f);
    EXPECT_NEAR(menuContent()->getScale(), 1.15f, 0.06f);
    EXPECT_NEAR(menu->getOpacity(), 178, 3);
    // Brings the total to 0.46 s, past the end at 0.32 s, so the values at rest can be compared
    // exactly.
    harness.advance(0.3f);
    EXPECT_FLOAT_EQ(menuContent()->getScale(), 1.0f);
    EXPECT_EQ(menu->getOpacity(), 178);
    EXPECT_EQ(menuContent()->getOpacity(), 255);
    EXPECT_TRUE(results.empty());
}

TEST_F(MenuDialogTest, ANewLanguageRebuildsTheSceneWithoutTheMenu) {
    // The language change rebuilds the running scene from its state, so the test needs a stateful
    // scene. The null state gives the first one nothing to restore.
    harness.runScene(tessera::create<PlainStatefulScene>(static_cast<tessera::SceneState*>(nullptr)));
    engine::Scene* before = engine::Director::shared()->getRunningScene();
    open();
    ASSERT_EQ(menu->getParent(), before);
    tap(menu, "btn_lang");
    settle();
    // Held by reference because choosing a row replaces the scene that owns the list.
    engine::RefPtr<LanguageList> list;
    for (engine::Node* child : before->getChildren()) {
        list = list ? list : engine::RefPtr<LanguageList>(dynamic_cast<LanguageList*>(child));
    }
    ASSERT_NE(list, nullptr);
    LanguageItem* german = nullptr;
    for (const auto& [row, lang] : list->getRows()) {
        german = lang == engine::LanguageType::German ? row : german;
    }
    ASSERT_NE(german, nullptr);
    harness.tapNode(german);
    // Gives the director frames in which to replace the scene before the closing animations are
    // run out.
    harness.step(engine::testing::Harness::kFrame, 3);
    settle();
    engine::Scene* after = engine::Director::shared()->getRunningScene();
    // From here on the old scene is only compared by address and not used, since nothing in the
    // test keeps it alive.
    EXPECT_NE(after, before);
    EXPECT_EQ(menu->getParent(), nullptr);
    // Neither the menu nor the language list may be carried over, so no child of the new scene may
    // be a dialog of any kind.
    for (engine::Node* child : after->getChildren()) {
        EXPECT_EQ(dynamic_cast<tessera::DialogBase*>(child), nullptr);
    }
    // The language is global and would otherwise stay German for the tests that follow.
    tessera::setLang(engine::LanguageType::English);
}

TEST_F(MenuDialogTest, AChildDialogHidesTheMenuUntilItCloses) {
    // The menu hides only once the child is up, and comes back touchable when the child reports.
    for (const char* id : {"btn_theme", "btn_task"}) {
        SCOPED_TRACE(id);
        results.clear();
        open();
        tapAndWait(menu, id);
        settle();
        EXPECT_FALSE(menuShown());
        tessera::DialogBase* child = nullptr;
        // The menu is still a child of the scene while hidden, so it has to be excluded by address
        // to find the dialog it opened.
        for (engine::Node* node : scene->getChildren()) {
            auto* dialog = dynamic_cast<tessera::DialogBase*>(node);
            if (dialog != nullptr && dialog != menu) {
                child = dialog;
            }
        }
        ASSERT_NE(child, nullptr);
        // The report comes first and the closing second, the order in which the menu is expected
        // to return.
        child->notifyCallback(0);
        child->dismiss();
        settle();
        EXPECT_TRUE(menuShown());
        // A menu that looks right could still ignore touches, so a real choice is made. The
        // results were cleared at the start of the round, which leaves exactly one code.
        tapAndWait(menu, "btn_replay");
        settle();
        EXPECT_EQ(results, std::vector<int>{MenuDialog::kResultReplay});
    }
}

} // namespace
