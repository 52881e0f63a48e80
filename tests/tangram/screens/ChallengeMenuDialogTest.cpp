// The tangram pause menu as a player meets it: the switches' knobs, the click of the sound switch, the
// language list, and its two ways out.
#include "tangram/ChallengeMenuDialog.h"

#include "TangramScreenFixture.h"

#include "engine/scene/Sprite.h"

#include "framework/widgets/FlatButton.h"

#include "shell/LanguageList.h"

#include <algorithm>

namespace tangramscreens {
namespace {

// Drives the pause menu by taps on its child nodes and reads the outcome from knob positions,
// stored settings, recorded sound paths and the codes sent to the callback. The tests get their
// menu from open(), which ties the callback to the shared results vector and lets 0.6 s pass
// before anything is measured. Settings have to be written before open(), because the first knob
// checks compare the freshly shown menu with them. Codes pile up in results until a test clears
// it.
class ChallengeMenuDialogTest : public TangramScreenTest {
protected:
    ChallengeMenuDialog* open() {
        auto* menu = tessera::show<ChallengeMenuDialog>();
        // EXPECT rather than ASSERT, because a fatal assertion returns no value and cannot be used
        // in a function that returns a pointer. The callers stop on null themselves.
        EXPECT_NE(menu, nullptr);
        if (menu != nullptr) {
            menu->setCallback([this](int code) { results.push_back(code); });
        }
        play(0.6f);
        return menu;
    }
    /// The knob's distance from the left and from the right edge of its switch.
    static std::pair<float, float> knobInsets(const engine::Node* menu, const char* id) {
        const auto* button = tessera::findChildById<tessera::FlatButton>(menu, id);
        const auto* dot = tessera::findChildById<engine::Sprite>(button, "dot");
        // The button's scale is applied to the width only. With a scaled width of 100 and the dot
        // at x = 84 the result is {84, 16}, so a switch that is on shows 16 in second and one that
        // is off shows 16 in first.
        const float width = button->getContentSize().width * button->getScaleX();
        return {dot->getPositionX(), width - dot->getPositionX()};
    }
    [[nodiscard]] size_t clicks() const {
        const std::vector<std::string> played = audio->playedPaths();
        return static_cast<size_t>(std::count_if(played.begin(), played.end(), [](const std::string& path) {
            // Matches a fragment of the path, so the folder and the file extension do not matter.
            return path.find("e_common_click") != std::string::npos;
        }));
    }

    std::vector<int> results;
};

TEST_F(ChallengeMenuDialogTest, KnobsSitSixteenPointsFromTheEdgeTheirSettingNames) {
    Settings::setMusicOn(true);
    Settings::set(Settings::kSoundOn, false);
    ChallengeMenuDialog* menu = open();
    ASSERT_NE(menu, nullptr);
    EXPECT_FLOAT_EQ(knobInsets(menu, "btn_music").second, 16);
    EXPECT_FLOAT_EQ(knobInsets(menu, "btn_sound").first, 16);

    // A toggle slides the knob across in 0.12 s.
    harness.tapNode(tessera::findChildById<engine::Node>(menu, "btn_music"));
    EXPECT_FALSE(Settings::isMusicOn(true));
    // Right after the tap the setting has already flipped while the knob is still more than 17
    // points from the left edge, which proves that it slides and does not jump.
    EXPECT_GT(knobInsets(menu, "btn_music").first, 16 + 1);
    play(0.15f);
    EXPECT_FLOAT_EQ(knobInsets(menu, "btn_music").first, 16);
}

TEST_F(ChallengeMenuDialogTest, TheSoundSwitchClicksOnlyWhenItTurnsSoundOn) {
    Settings::set(Settings::kSoundOn, true);
    ChallengeMenuDialog* menu = open();
    ASSERT_NE(menu, nullptr);
    // Drops whatever sounded while the menu opened, so that clicks() counts from the first tap on.
    audio->clear();
    harness.tapNode(tessera::findChildById<engine::Node>(menu, "btn_sound"));
    // The second argument is the opposite of the expected value, so a read that merely handed it
    // back would fail.
    EXPECT_FALSE(Settings::getBool(Settings::kSoundOn, true));
    EXPECT_EQ(clicks(), 0u);
    play(0.6f);
    harness.tapNode(tessera::findChildById<engine::Node>(menu, "btn_sound"));
    EXPECT_TRUE(Settings::getBool(Settings::kSoundOn, false));
    // The record is not cleared between the taps, so 1 is the total for both: none for switching
    // off, one for switching on.
    EXPECT_EQ(clicks(), 1u);
    play(0.15f);
    EXPECT_FLOAT_EQ(knobInsets(menu, "btn_sound").second, 16);
}

TEST_F(ChallengeMenuDialogTest, TheLanguageRowOpensTheListAndBackReportsZeroCloseNothing) {
    ChallengeMenuDialog* menu = open();
    ASSERT_NE(menu, nullptr);
    harness.tapNode(tessera::findChildById<engine::Node>(menu, "btn_lang"));
    play(0.6f);
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    // Only the direct children of the running scene are counted, so the list must hang on the
    // scene and not inside the menu.
    const auto lists =
        std::count_if(scene->getChildren().begin(), scene->getChildren().end(),
                      [](const engine::Node* n) { return dynamic_cast<const LanguageList*>(n) != nullptr; });
    EXPECT_EQ(lists, 1);

    struct Case {
        const char* button;
        std::vector<int> results;
    };
    // The whole vector is compared, so btn_close must report nothing at all and btn_back exactly
    // one 0; a second report would fail too.
    const Case kCases[] = {{"btn_close", {}}, {"btn_back", {0}}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.button);
        results.clear();
        ChallengeMenuDialog* next = open();
        ASSERT_NE(next, nullptr);
        // Keeps the dialog alive after it leaves its parent, since getParent() is read once it has
        // closed.
        const engine::RefPtr<ChallengeMenuDialog> keep(next);
        harness.tapNode(tessera::findChildById<engine::Node>(next, c.button));
        play(1);
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(next->getParent(), nullptr) << "the menu closed";
    }
}

} // namespace
} // namespace tangramscreens
