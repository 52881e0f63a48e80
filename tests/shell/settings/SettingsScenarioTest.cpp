// A player's visit, headless through touches: from the home stand-in into the settings, the three switches,
// the language list, the About page and the deletion of the data to the restart.
#include "SettingsFixture.h"

#include "shell/AboutDialog.h"
#include "shell/DeleteDataDialog.h"
#include "shell/LanguageList.h"
#include "shell/SplashScene.h"

namespace {

using namespace settingstest;
using engine::testing::LoopbackReply;

TEST_F(SettingsTest, AVisitFromHomeToTheDeletionOfTheData) {
    signIn("tok-visit");
    // Answered at once, not held back: this visit checks the outcome and not the waiting overlay.
    server->setReply("/api/user", LoopbackReply::make(200, "{}"));
    pushSettings();
    ASSERT_NE(settings, nullptr);

    // One tap each, starting from switches that are on. The reads below pass true as the default,
    // so a false can only come from a stored value.
    for (const char* row : {"switch_music", "switch_sound", "switch_vibrate"}) {
        tapRowAndWait(settings, row);
    }
    EXPECT_FALSE(Settings::isMusicOn(true));
    EXPECT_FALSE(Settings::getBool(Settings::kSoundOn, true));
    EXPECT_FALSE(Settings::getBool(Settings::kVibrateOn, true));

    tapRowAndWait(settings, "btn_lang");
    ASSERT_EQ(dialogsOf<LanguageList>().size(), 1u);
    tapRow(dialogsOf<LanguageList>().front(), "btn_close");
    settle();
    EXPECT_TRUE(dialogsOf<LanguageList>().empty());

    tapRowAndWait(settings, "btn_about");
    ASSERT_EQ(dialogsOf<AboutDialog>().size(), 1u);
    tapRowAndWait(dialogsOf<AboutDialog>().front(), "btn_delete_data");
    JavaSide::takeCalls();
    engine::testing::LogCapture log;
    // The second question opens on top of the first, which stays: one dialog is expected in the
    // first pass and two in the second. back() therefore taps the newest page.
    for (int page = 0; page < 2; ++page) {
        ASSERT_EQ(dialogsOf<DeleteDataDialog>().size(), static_cast<size_t>(page + 1));
        tapRow(dialogsOf<DeleteDataDialog>().back(), "btn_yes");
        settle();
    }
    // The reply is handled on the main thread, so the test drains that thread until the overlay
    // has gone.
    runUntil([] { return !overlayShown(); });

    EXPECT_TRUE(AccountStore::shared()->getToken().empty());
    EXPECT_TRUE(Settings::isMusicOn(true)) << "the switches went with the settings";
    EXPECT_TRUE(startedOverAtTheSplash(log)) << "the game starts over at the splash";
    // The count has no upper limit because of the guest registration, but the first request must
    // be the deletion. Nothing earlier in the visit may have reached the server.
    ASSERT_GE(server->requests().size(), 1u) << "then the new splash may register a fresh guest";
    EXPECT_EQ(server->requests().front().method, "DELETE");
    EXPECT_EQ(server->requests().front().path, "/api/user");
}

} // namespace
