// The settings screen as a player meets it: its layouts, the heights under a display cut-out, the switches,
// the rows and their actions, and the way back.
#include "SettingsFixture.h"
#include "tests/support/Relaunch.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/widgets/FlatButton.h"
#include "services/feedback/FeedbackDialog.h"

#include "economy/SkinListDialog.h"
#include "shell/AboutDialog.h"
#include "shell/HomeScene.h"
#include "shell/LanguageList.h"
#include "shell/MoreGameProduct.h"
#include "shell/Sounds.h"
#include "shell/detail/PageHeights.h"
#include "social/SNSHelper.h"

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

using namespace settingstest;
using tessera::FlatButton;

/// The sprite shows the frame of that name.
bool shows(const engine::Sprite* sprite, const std::string& name) {
    // A missing sprite or an unknown frame name gives false, so callers need no null check of
    // their own.
    const engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(name);
    return sprite != nullptr && frame != nullptr && sprite->getTexture() == frame->getTexture() &&
           sprite->getTextureRect() == frame->getRect();
}

// Both screens use the same id for their list, so this serves the settings scene and the About
// page. It returns null if the root has no such list.
engine::ui::ListView* listOf(const engine::Node* root) {
    return tessera::findChildById<engine::ui::ListView>(root, "list_view");
}

// getIndex is 0 or more only for the list's own items. A widget nested inside a row is found by
// its id but does not pass.
bool isItemOf(engine::ui::ListView* list, const engine::Node* root, const char* id) {
    auto* widget = tessera::findChildById<engine::ui::Widget>(root, id);
    return list != nullptr && widget != nullptr && list->getIndex(widget) >= 0;
}

// The ids are plain strings in both the code and the XML, so nothing but a run like this notices
// when one side is renamed or changes its type.
TEST_F(SettingsTest, TheLayoutsHaveEveryNodeTheCodeFinds) {
    using Kind = std::function<bool(engine::Node*)>;
    const Kind button = [](engine::Node* n) { return dynamic_cast<FlatButton*>(n) != nullptr; };
    const Kind label = [](engine::Node* n) { return dynamic_cast<engine::Label*>(n) != nullptr; };
    const Kind sprite = [](engine::Node* n) { return dynamic_cast<engine::Sprite*>(n) != nullptr; };
    const Kind list = [](engine::Node* n) { return dynamic_cast<engine::ui::ListView*>(n) != nullptr; };
    const Kind anything = [](engine::Node* n) { return n != nullptr; };
    // A switch needs more than the right class: the dot's place is worked out from the button's
    // width, so a width of 0 would leave no travel, and the "dot" sprite has to be inside it.
    const Kind toggle = [](engine::Node* n) {
        return dynamic_cast<FlatButton*>(n) != nullptr && n->getContentSize().width > 0 &&
               tessera::findChildById<engine::Sprite>(n, "dot") != nullptr;
    };
    struct Case {
        const char* path;
        std::vector<std::pair<std::string, Kind>> ids;
        // Rows that not every player gets. They must be items of the list itself and not parts of
        // another row.
        std::vector<std::string> directItems;
    };
    std::vector<std::pair<std::string, Kind>> aboutIds = {
        {"btn_back", button},        {"btn_policy", button},  {"btn_terms", button}, {"btn_gdpr", button},
        {"btn_delete_data", button}, {"info_version", label}, {"list_view", list},   {"trems_line", anything}};
    // The product buttons' ids come from the catalogue, so the layout is checked against the same
    // names the page's tests tap.
    for (const int key : {6, 0, 5, 2, 4, 1}) {
        const ProductLook* look = getMoreGameProductLook(key);
        ASSERT_NE(look, nullptr) << "catalogue key " << key;
        aboutIds.emplace_back(look->buttonId, button);
    }
    const Case kCases[] = {
        {"layout/settings/settings_scene.xml",
         {{"btn_back", button},    {"btn_music", button},    {"btn_sound", button},    {"btn_vibrate", button},
          {"btn_lang", button},    {"btn_theme", button},    {"btn_att", button},      {"btn_rate", button},
          {"btn_contact", button}, {"btn_comm_ins", button}, {"btn_comm_fb", button},  {"btn_about", button},
          {"btn_sign", button},    {"switch_music", toggle}, {"switch_sound", toggle}, {"switch_vibrate", toggle},
          {"label_sign_1", label}, {"label_sign_2", label},  {"icon_sign", sprite},    {"list_view", list}},
         {"btn_att"}},
        {"layout/settings/about_dialog.xml", aboutIds, {"btn_gdpr"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        // Builds the bare document and not the finished screen, so btn_att and btn_gdpr can be
        // checked even though the screens leave them out for some players.
        engine::Node* root = tessera::makeNodeWithXml(home, c.path, shell_detail::skinnedPageParams());
        ASSERT_NE(root, nullptr);
        for (const auto& [id, isKind] : c.ids) {
            SCOPED_TRACE(id);
            engine::Node* found = tessera::findChildById<engine::Node>(root, id);
            ASSERT_NE(found, nullptr);
            EXPECT_TRUE(isKind(found));
        }
        for (const std::string& id : c.directItems) {
            EXPECT_TRUE(isItemOf(listOf(root), root, id.c_str())) << id << " is a row of the list itself";
        }
        // The built tree is taken off the home scene again, so the second layout starts without
        // the first beside it.
        root->removeFromParent();
    }

    std::vector<std::string> frames = {"settings/switch_icon_on.png", "settings/switch_icon_off.png",
                                       "settings/icon_enter.png", "sign/icon_sign_out.png"};
    // These names must be frames in the sprite frame cache. A loose file of the same name would
    // not do, unlike for the pictures below.
    for (const std::string& name : frames) {
        EXPECT_NE(engine::SpriteFrameCache::shared().getSpriteFrameByName(name), nullptr) << name;
    }
    std::vector<std::string> pictures = {"common/red_dot.png"};
    // Goes through the whole catalogue and not just the six keys above. A product may leave an
    // icon name empty, and such a name is skipped.
    for (const auto& [key, product] : getMoreGameProducts()) {
        const ProductLook* look = getMoreGameProductLook(key);
        for (const std::string& icon : {look->androidIcon, look->stripIcon}) {
            if (!icon.empty()) {
                pictures.push_back(icon);
            }
        }
    }
    for (const std::string& name : pictures) {
        // Either source will do: a frame from a loaded sheet or a picture file of its own.
        EXPECT_TRUE(engine::SpriteFrameCache::shared().getSpriteFrameByName(name) != nullptr ||
                    engine::FileUtils::shared().isFileExist(name))
            << name << " is a frame or a file";
    }
}

/// Checks both screens' heights against the safe area's top inset (points).
void expectHeights(float topInset) {
    const float visible = engine::Director::shared()->getVisibleSize().height;
    char title[32];
    char list[32];
    // The heights travel as text with six decimals, so the expected values are printed the same
    // way. With an inset of 88 and a visible height of 1280, the title is "204.000000" and the
    // list "1076.000000".
    std::snprintf(title, sizeof title, "%.6f", static_cast<double>(116 + topInset));
    std::snprintf(list, sizeof list, "%.6f", static_cast<double>(visible - topInset - 116));
    const json heights = shell_detail::pageHeights();
    EXPECT_EQ(heights.value("title_height", ""), title);
    EXPECT_EQ(heights.value("list_height", ""), list);

    // Creating the screens is enough, as the layout is built during creation. Neither is run or
    // shown, so no animation can change the sizes.
    auto* settings = tessera::create<SettingsScene>(static_cast<tessera::SceneState*>(nullptr));
    ASSERT_NE(settings, nullptr);
    auto* about = tessera::create<AboutDialog>();
    ASSERT_NE(about, nullptr);
    // The casts give both pointers one common type, which the braced list needs.
    for (const engine::Node* root :
         {static_cast<const engine::Node*>(settings), static_cast<const engine::Node*>(about)}) {
        const auto* bar = tessera::findChildById<engine::Node>(root, "title_bar");
        ASSERT_NE(bar, nullptr);
        // Checks the built nodes as well as the strings: title and list together must fill the
        // visible height exactly, so whatever the inset adds to one is taken from the other.
        EXPECT_FLOAT_EQ(bar->getContentSize().height, 116 + topInset);
        EXPECT_FLOAT_EQ(listOf(root)->getContentSize().height, visible - topInset - 116);
    }
}

TEST_F(SettingsTest, WithoutACutOutTheTitleBarIs116AndTheListTakesTheRest) {
    expectHeights(0);
}

// The cut-out is read from the Java side once per process: the child process reads the scripted one.
TEST_F(SettingsTest, ACutOutMakesTheTitleTallerAndTheListShorterByItsHeight) {
    // The same test plays both parts. The variable marks the child process, which measures and
    // returns here. Without this branch each child would start another one.
    if (std::getenv("TESSERA_SETTINGS_CUTOUT_CHILD") != nullptr) {
        JavaSide::set("safeInsets", {0, 0, 0, 88}); // bottom, left, right, top, in pixels (one pixel a point here)
        // Comes after the new insets are set: the fixture has already reset the area once, and the
        // rectangle must be read anew with 88 at the top.
        tessera::resetSafeAreaRect();
        expectHeights(88);
        return;
    }
    // The parent only looks at the exit code, so a failed expectation in the child shows up here
    // as a non-zero result. The string repeats this test's own name, so the two must be changed
    // together.
    EXPECT_EQ(testsupport::runThisBinary("SettingsTest.ACutOutMakesTheTitleTallerAndTheListShorterByItsHeight",
                                         {{"TESSERA_SETTINGS_CUTOUT_CHILD", "1"}}),
              0);
}

TEST_F(SettingsTest, EachSwitchFlipsItsSettingAndMovesItsDot) {
    const std::string click = Sounds::getEffectPath(Sounds::EffectType::Click);
    // `tap` is the node touched and `toggle` the switch that must move, because a tap on the row
    // flips it just as a tap on the switch does. `before` is the stored value at the start, and
    // the rest is what the one tap may cause.
    struct Case {
        const char* tap;
        const char* toggle;
        const char* key;
        bool before;
        int clicks;
        int vibrations;
        std::vector<std::string> music;
    };
    // The feedback follows the new value: turning sound off is silent while turning it on clicks,
    // and only turning vibration on vibrates. Music stops or starts and clicks in both directions.
    const Case kCases[] = {
        {"btn_music", "switch_music", Settings::kMusicOn, true, 1, 0, {"stop"}},
        {"switch_music", "switch_music", Settings::kMusicOn, false, 1, 0, {"play sfx/bg_game.mp3"}},
        {"btn_sound", "switch_sound", Settings::kSoundOn, true, 0, 0, {}},
        {"switch_sound", "switch_sound", Settings::kSoundOn, true, 0, 0, {}},
        {"btn_sound", "switch_sound", Settings::kSoundOn, false, 1, 0, {}},
        {"switch_sound", "switch_sound", Settings::kSoundOn, false, 1, 0, {}},
        {"btn_vibrate", "switch_vibrate", Settings::kVibrateOn, false, 1, 1, {}},
        {"switch_vibrate", "switch_vibrate", Settings::kVibrateOn, false, 1, 1, {}},
        {"btn_vibrate", "switch_vibrate", Settings::kVibrateOn, true, 1, 0, {}},
        {"switch_vibrate", "switch_vibrate", Settings::kVibrateOn, true, 1, 0, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.tap) + (c.before ? " on" : " off"));
        // Stored before the scene is created, because the dot gets its first place and picture
        // while the screen is being built.
        Settings::set(c.key, c.before);
        // Starts the music ahead of the tap, so that switching it off has something to stop. What
        // this records is dropped by audio->clear() below.
        Sounds::playBackgroundMusic(false);
        auto* screen = dynamic_cast<SettingsScene*>(
            harness.runScene(tessera::create<SettingsScene>(static_cast<tessera::SceneState*>(nullptr))));
        ASSERT_NE(screen, nullptr);
        auto* toggle = tessera::findChildById<engine::Node>(screen, c.toggle);
        auto* dot = tessera::findChildById<engine::Sprite>(toggle, "dot");
        ASSERT_NE(dot, nullptr);
        // The dot's position is its inset from one end of the scaled width. With a width of 100, a
        // scale of 1 and an inset of 25, it would be at 75 when on and at 25 when off.
        const float onX = toggle->getContentSize().width * toggle->getScaleX() - SettingsScene::kDotInset;
        const float offX = SettingsScene::kDotInset;
        EXPECT_FLOAT_EQ(dot->getPositionX(), c.before ? onX : offX) << "placed at once at build";
        EXPECT_TRUE(shows(dot, c.before ? "settings/switch_icon_on.png" : "settings/switch_icon_off.png"));
        audio->clear();
        JavaSide::takeCalls();

        tapRow(screen, c.tap);
        // The old value is passed as the default, so a setting that was never written reads as
        // unchanged and fails here.
        EXPECT_EQ(Settings::getBool(c.key, c.before), !c.before);
        // The picture changes with the tap, while the position takes kSwitchSeconds to follow.
        EXPECT_TRUE(shows(dot, c.before ? "settings/switch_icon_off.png" : "settings/switch_icon_on.png"));
        const float target = c.before ? offX : onX;
        EXPECT_NE(dot->getPositionX(), target) << "still moving";
        // tapRow has already run a few frames of the movement, so a full duration more is enough
        // to reach the end. The dot must then rest exactly on the target and not beyond it.
        harness.advance(SettingsScene::kSwitchSeconds);
        EXPECT_FLOAT_EQ(dot->getPositionX(), target);

        int clicks = 0;
        std::vector<std::string> music;
        for (const auto& event : audio->events()) {
            using Kind = engine::testing::AudioRecorder::Event::Kind;
            // A played path that contains the click's path counts as a click, and every other play
            // is taken as music.
            if (event.kind == Kind::Play && event.path.find(click) != std::string::npos) {
                ++clicks;
            } else if (event.kind == Kind::Play) {
                // Cut from "sfx/" onwards, so a folder in front of it does not matter:
                // "assets/sfx/bg_game.mp3" becomes "play sfx/bg_game.mp3".
                music.push_back("play " + event.path.substr(event.path.find("sfx/")));
            } else if (event.kind == Kind::Stop) {
                music.push_back("stop");
            }
        }
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(music, c.music);
        EXPECT_EQ(callsOf(JavaSide::takeCalls(), "vibrate").size(), static_cast<size_t>(c.vibrations));
        Sounds::stopBackgroundMusic();
        // Puts the defaults back for the next case. A sound setting left off would silence the
        // click that the vibration cases expect.
        Settings::clearAllData();
        // Lets the button's guard against double taps run out before the next case taps.
        harness.advance(0.6f);
    }
}

TEST_F(SettingsTest, TheTrackingRowIsOutOfTheListWhereTrackingIsNotDenied) {
    auto* screen = harness.runScene(tessera::create<SettingsScene>(static_cast<tessera::SceneState*>(nullptr)));
    // The test scripts no denial of tracking, so the row that the layout contains must be missing
    // from the finished screen.
    EXPECT_EQ(tessera::findChildById<engine::Node>(screen, "btn_att"), nullptr);
    EXPECT_EQ(eventNames(JavaSide::takeCalls()), std::vector<std::string>{}) << "a row not shown is not reported";
}

TEST_F(SettingsTest, TheSignRowSpeaksToGuestsAndSignedInPlayersApart) {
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
        // The guest case comes first, as the fixture starts signed out. The sign-in has to precede
        // the scene, whose labels and icon are read straight after it is built.
        if (c.signedIn) {
            signIn("tok-sign");
        }
        auto* screen = harness.runScene(tessera::create<SettingsScene>(static_cast<tessera::SceneState*>(nullptr)));
        EXPECT_EQ(node<engine::Label>(screen, "label_sign_1")->getString(), tessera::L_STR(c.first));
        EXPECT_EQ(node<engine::Label>(screen, "label_sign_2")->getString(), tessera::L_STR(c.second));
        EXPECT_TRUE(shows(node<engine::Sprite>(screen, "icon_sign"), c.icon));
        JavaSide::takeCalls();
        tapRowAndWait(screen, "btn_sign");
        // The whole list is compared, so the click must be reported before the dialog's own show
        // event and nothing else may be reported with them.
        EXPECT_EQ(eventNames(JavaSide::takeCalls()), (std::vector<std::string>{c.event, c.dialogShown}));
        AccountStore::shared()->signOut();
    }
}

TEST_F(SettingsTest, TheThemeDotFollowsUnseenSkinsAndIsRefreshedWhenTheSkinListLeaves) {
    SkinManager* skins = SkinManager::shared();
    Skin* locked = nullptr;
    for (Skin* skin : skins->getSkins()) {
        // Keeps the first locked skin: once `locked` is set, the condition is false and the later
        // passes assign the same pointer again.
        locked = locked == nullptr && skins->isLocked(skin) ? skin : locked;
    }
    ASSERT_NE(locked, nullptr) << "the catalogue has a locked skin to unlock";
    auto* screen = harness.runScene(tessera::create<SettingsScene>(static_cast<tessera::SceneState*>(nullptr)));
    auto* theme = node<engine::Node>(screen, "btn_theme");
    // The fixture has marked every unlocked skin as seen, so the screen starts without a dot.
    EXPECT_EQ(theme->getChildByName("_redDot"), nullptr);

    skins->unlockSkin(locked);
    // The first screen was built before the unlock, so a new one is run. `theme` has to be looked
    // up again, since the old pointer belongs to the scene just replaced.
    screen = harness.runScene(tessera::create<SettingsScene>(static_cast<tessera::SceneState*>(nullptr)));
    theme = node<engine::Node>(screen, "btn_theme");
    engine::Node* dot = theme->getChildByName("_redDot");
    ASSERT_NE(dot, nullptr);
    // Measured from the row's bottom edge: in a row 100 high the dot would be at 74.
    EXPECT_FLOAT_EQ(dot->getPositionY(), 24 + theme->getContentSize().height / 2) << "24 above the middle";
    for (engine::Node* child : theme->getChildren()) {
        if (const auto* label = dynamic_cast<engine::Label*>(child)) {
            // The dot's left edge may touch a label's right edge but not cross it, and this holds
            // for each label that is a direct child of the row.
            EXPECT_GE(dot->getBoundingBox().getMinX(), label->getBoundingBox().getMaxX()) << "clear of the label";
        }
    }

    tapRowAndWait(screen, "btn_theme");
    const auto lists = dialogsOf<SkinListDialog>();
    ASSERT_EQ(lists.size(), 1u);
    // The skins are marked as seen while the list is still open. The dot must stay for now, which
    // shows that the refresh hangs on the list leaving and not on the skins changing.
    markSkinsSeen();
    EXPECT_NE(theme->getChildByName("_redDot"), nullptr) << "refreshed only when the list leaves";
    lists.front()->dismiss();
    settle();
    EXPECT_EQ(theme->getChildByName("_redDot"), nullptr);
}

TEST_F(SettingsTest, EachRowDoesWhatItSays) {
    struct Case {
        const char* row;
        // Only the methods named here are compared, so other recorded calls do no harm. `events`
        // is stricter: an empty list means that the tap may report no event at all.
        std::vector<std::pair<std::string, json>> calls; // method, arguments
        std::vector<std::string> events;
        // May be null for rows that only call the Java side, and the loop then skips the check.
        std::function<bool()> opened;
    };
    // The rate row spells out json::array(), because empty braces would make a JSON null, which
    // does not equal the empty argument list that callsOf returns.
    const Case kCases[] = {
        {"btn_rate",
         {{"rateApp", json::array()}},
         {},
         [] { return Settings::getBool(Settings::kRateUsClicked, false); }},
        {"btn_comm_ins", {{"openInstagram", {SNSHelper::kInstagramAccount}}}, {}, nullptr},
        {"btn_comm_fb", {{"openFbPage", {SNSHelper::kFacebookPageId, SNSHelper::kFacebookPageName}}}, {}, nullptr},
        {"btn_contact",
         {},
         {"Feedback_dialog_show", "Email_click"},
         [this] { return dialogsOf<tessera::FeedbackDialog>().size() == 1; }},
        {"btn_lang", {}, {}, [this] { return dialogsOf<LanguageList>().size() == 1; }},
        {"btn_about", {}, {"Recommend_setting_show"}, [this] { return dialogsOf<AboutDialog>().size() == 1; }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.row);
        // A new screen for each row. dialogsOf looks only at the running scene, so a dialog opened
        // by the previous row is not counted again.
        auto* screen = harness.runScene(tessera::create<SettingsScene>(static_cast<tessera::SceneState*>(nullptr)));
        JavaSide::takeCalls();
        tapRowAndWait(screen, c.row);
        const json calls = JavaSide::takeCalls();
        for (const auto& [method, args] : c.calls) {
            // Expects exactly one call of the method, with the whole argument list equal.
            EXPECT_EQ(callsOf(calls, method), std::vector<json>{args}) << method;
        }
        EXPECT_EQ(eventNames(calls), c.events);
        if (c.opened) {
            EXPECT_TRUE(c.opened());
        }
        EXPECT_EQ(engine::Director::shared()->getRunningScene(), screen) << "the screen stays";
    }
}

TEST_F(SettingsTest, BackPopsTheStackAndRebuildsTheSceneItCameFrom) {
    // The counter is static and keeps counting through the whole process, so only the difference
    // is compared.
    const int builds = StandInHome::builds;
    // Captures from before the push, so the check at the end covers the transitions in both
    // directions.
    engine::testing::LogCapture log;
    pushSettings();
    ASSERT_NE(tessera::SceneStack::globalStack.top(), nullptr);
    tapRow(settings, "btn_back");
    // The stack is popped by the tap itself, while the new scene becomes the running one only when
    // the transition has ended.
    EXPECT_EQ(tessera::SceneStack::globalStack.top(), nullptr) << "depth 1 -> 0";
    EXPECT_EQ(dynamic_cast<StandInHome*>(engine::Director::shared()->getRunningScene()), nullptr)
        << "the transition takes its time";
    harness.advance(1.5f);
    EXPECT_NE(dynamic_cast<StandInHome*>(engine::Director::shared()->getRunningScene()), nullptr)
        << "rebuilt through trans/settings_to_home, which reached its end";
    // One build exactly: the home scene is made again from the stored state, and a second build
    // would mean that it was created twice on the way back.
    EXPECT_EQ(StandInHome::builds, builds + 1) << "built again from its state";
    EXPECT_FALSE(log.contains("TransitionCustom")) << "both documents end by their own \"finish\"";
}

/// A scene whose state cannot build it again.
class BrokenHome : public tessera::StatefulScene {
public:
    using tessera::StatefulScene::init;
    // Refuses every state, so a stack entry made by getState() looks valid until someone tries to
    // build the scene from it.
    bool init(tessera::SceneState* /*state*/) override { return false; }
    tessera::SceneState* getState() override { return tessera::makeState<BrokenHome>(); }
};

TEST_F(SettingsTest, BackWithNothingToGoBackToGoesToANewHome) {
    // The two ways of having no scene to return to: nothing on the stack, or an entry that cannot
    // be built.
    for (const bool brokenState : {false, true}) {
        SCOPED_TRACE(brokenState ? "a state whose scene fails to build" : "an empty stack");
        if (brokenState) {
            // Pushed by hand under a screen that is run directly, so the stack holds this one
            // state and nothing else.
            tessera::SceneStack::globalStack.push(tessera::makeState<BrokenHome>());
        }
        auto* screen = harness.runScene(tessera::create<SettingsScene>(static_cast<tessera::SceneState*>(nullptr)));
        tapRow(screen, "btn_back");
        harness.advance(1.5f);
        EXPECT_NE(dynamic_cast<HomeScene*>(engine::Director::shared()->getRunningScene()), nullptr);
        // The state that failed must be off the stack as well, so that it is not tried again by
        // the next way back.
        EXPECT_EQ(tessera::SceneStack::globalStack.top(), nullptr);
    }
}

TEST_F(SettingsTest, TheBackKeyLeavesTheScreenAndTheAboutPageAsTheyAre) {
    pushSettings();
    tapRowAndWait(settings, "btn_about");
    // Pressed with the About page on top, so one key press checks both: the page must not close
    // and the settings screen below must not be popped.
    harness.pressBack();
    settle();
    EXPECT_EQ(engine::Director::shared()->getRunningScene(), settings);
    EXPECT_EQ(dialogsOf<AboutDialog>().size(), 1u);
}

} // namespace
