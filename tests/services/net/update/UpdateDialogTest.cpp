/*
 * Checks the update dialog itself: what each button does, how the layout depends on the number of
 * buttons, and how a skipped id carries over between launches. The dialogs come from served
 * announcements, and the buttons are tapped through the harness once the opening animation has
 * settled. The last part starts this binary again as child processes that share one writable
 * folder, while the parent serves the replies and counts the requests. The link between those
 * launches is the settings on disk, so a child flushes them before it exits.
 */
#include "UpdateFixture.h"
#include "tests/support/Relaunch.h"

#include "engine/io/FileUtils.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/WriteBehind.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/testing/TempDir.h"

#include "framework/widgets/FlatButton.h"

#include "shell/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace updatetest {
namespace {

// Both helpers work on a running dialog, so a test calls showWith first and checks its result for
// null before tapping.
class UpdateDialogTest : public UpdateTest {
protected:
    /// Launches with `reply` served, asks for the dialog and lets it open; null when none appeared.
    UpdateDialog* showWith(const json& reply) {
        serve(reply);
        launch();
        askForDialog();
        waitForReply();
        // The content starts at scale 0, so a tap made before the opening animation has run would
        // have no button area to hit.
        settle();
        return shownDialog();
    }
    /// Taps the announcement's button `index` as a player would, then lets the frames run past its guard.
    void tapButton(const UpdateDialog* dialog, int index) {
        const engine::Node* target = buttonOf(dialog, index);
        // A failed ASSERT leaves only this helper; the calling test carries on and its own
        // expectations then fail as well.
        ASSERT_NE(target, nullptr) << "no button " << index;
        harness.tapNode(target);
        harness.step(engine::testing::Harness::kFrame, 3);
    }
    // Asks for the key itself, since reading a value with a fallback could not tell a stored
    // fallback from nothing stored.
    static bool skipStored() { return engine::KeyValueStore::shared().hasKey(tessera::kSkipUpdateKey); }
};

TEST_F(UpdateDialogTest, EachButtonDoesItsActionWhenTapped) {
    json noUrl = button("Read more", "openUrl");
    // Besides the reported result, closingAtResult records whether the dialog was already closing
    // at that moment, which pins the order of the two.
    struct Case {
        const char* name;
        json buttons;
        int tap;
        std::vector<std::string> links;
        std::vector<int> results;
        std::vector<bool> closingAtResult;
        bool open;
        int skipped; // -1: nothing stored
    };
    // The reported numbers are 0 for update, 1 for openUrl, 2 for cancel and 3 for skip. Only
    // cancel is already closing when it reports; update stays open, and an unknown action reports
    // nothing at all.
    const Case kCases[] = {
        {"update opens the store page and stays",
         threeButtons(),
         0,
         {"openLink:market://details?id=com.example.blocks"},
         {0},
         {false},
         true,
         -1},
        {"openUrl opens the server's link, then closes",
         threeButtons(),
         1,
         {"openLink:https://news.example.com/v2"},
         {1},
         {false},
         false,
         -1},
        {"openUrl without a link opens an empty one",
         json::array({button("Update", "update"), noUrl}),
         1,
         {"openLink:"},
         {1},
         {false},
         false,
         -1},
        {"cancel closes before it reports", threeButtons(), 2, {}, {2}, {true}, false, -1},
        {"skip stores the id and reports before closing",
         json::array({button("Update", "update"), button("Skip", "skip")}),
         1,
         {},
         {3},
         {false},
         false,
         7},
        {"an unknown action does nothing", json::array({button("Dance", "dance")}), 0, {}, {}, {}, true, -1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        tessera::resetUpdateCheckerForTesting();
        // The skip row stores 7 and the row after it announces id 7 again, so without this its
        // dialog would never appear.
        Settings::clearAllData();
        log.clear();
        results.clear();
        closingAtResult.clear();
        UpdateDialog* dialog = showWith(announcement(7, c.buttons));
        ASSERT_NE(dialog, nullptr);
        // Most buttons close the dialog, which takes it off its parent. This reference keeps it
        // alive for the getParent check afterwards.
        engine::RefPtr<UpdateDialog> held(dialog);
        // Discards links recorded before the tap, so the comparison below sees just what the
        // button opened.
        takeLinks();

        tapButton(dialog, c.tap);
        // Gives the closing animation time to finish, because the parent is checked next.
        settle();
        EXPECT_EQ(takeLinks(), c.links);
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(closingAtResult, c.closingAtResult);
        EXPECT_EQ(dialog->getParent() != nullptr, c.open);
        EXPECT_EQ(Settings::getInt(tessera::kSkipUpdateKey, -1), c.skipped);
        // Rows that leave the dialog open would otherwise pass it on to the next row.
        dialog->removeFromParent();
    }
}

// With no id the skip button still reports 3 and closes the dialog, but writes no key, so a later
// announcement is not hidden by a made-up id.
TEST_F(UpdateDialogTest, AnAnnouncementWithoutIdShowsAndSkipsWithoutStoringOne) {
    UpdateDialog* dialog =
        showWith(announcement(std::nullopt, json::array({button("Update", "update"), button("Skip", "skip")})));
    ASSERT_NE(dialog, nullptr);
    engine::RefPtr<UpdateDialog> held(dialog);
    tapButton(dialog, 1);
    settle();
    EXPECT_EQ(results, std::vector<int>{3});
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_FALSE(skipStored()) << "there is no id to skip";
}

TEST_F(UpdateDialogTest, TheLayoutFollowsTheButtonCount) {
    // What sets the button styles apart: green and blue ones have a background picture and an
    // outlined label, a link has an underline instead.
    struct Look {
        bool picture; // green or blue; else a text link
        engine::Color4B outline;
        engine::Color4B text;
    };
    const Look kGreen{true, {5, 134, 69, 255}, {255, 255, 255, 255}};
    const Look kBlue{true, {0, 111, 157, 255}, {255, 255, 255, 255}};
    const Look kLink{false, {}, {223, 223, 223, 255}};
    struct Case {
        int count;
        float room; // below the message: 80 + the buttons' part
        std::vector<float> bottoms;
        std::vector<Look> looks;
    };
    // A picture button is 138 high. One with its bottom at 80 ends at 218, and a second one starts
    // 25 above that, at 243, and ends at 381; a further 80 separates the buttons from the message.
    // The link has a negative bottom, so it hangs below the content box and adds no height, which
    // is why one and two buttons need the same room.
    const Case kCases[] = {
        {1, 80 + 218, {80}, {kGreen}},
        {2, 80 + 218, {80, -58}, {kGreen, kLink}},
        {3, 80 + 381, {243, 80, -63}, {kGreen, kBlue, kLink}},
    };
    const json all = json::array({button("Update", "update"), button("Later", "cancel"), button("Skip", "skip")});
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.count);
        tessera::resetUpdateCheckerForTesting();
        log.clear();
        // Takes the first count buttons, so a row of two has update and cancel, and the skip
        // button appears only in the row of three.
        serve(announcement(7, json(std::vector<json>(all.begin(), all.begin() + c.count))));
        launch();
        askForDialog();
        waitForReply();
        // Fetched before settle on purpose, as the scale of 0 can be seen only before the opening
        // animation runs.
        UpdateDialog* dialog = shownDialog();
        ASSERT_NE(dialog, nullptr);
        engine::Node* content = contentOf(dialog);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->getScale(), 0.0f) << "the layout gives the opening animation its scale back";
        settle();
        ASSERT_EQ(content->getScale(), 1.0f);

        const auto* title = tessera::findChildById<engine::Label>(content, "title");
        const auto* message = tessera::findChildById<engine::Label>(content, "label_msg");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(title->getString(), "A new version");
        // The title serves as the measure of a single line; a message taller than that must have
        // wrapped.
        const float lineHeight = title->getContentSize().height;
        const float h = message->getContentSize().height;
        EXPECT_GT(h, lineHeight) << "the message wraps";
        EXPECT_LE(message->getContentSize().width, content->getContentSize().width);

        const engine::Size size = content->getContentSize();
        EXPECT_FLOAT_EQ(size.width, 620);
        // The height grows with the wrapped message: one 100 high with a single button gives 100 +
        // 171 + 298 = 569.
        EXPECT_FLOAT_EQ(size.height, h + 171 + c.room);
        // Upper edge of a node whatever its anchor: at y 100 with anchor 0.5 and height 40 it is
        // 100 + 0.5 * 40 = 120.
        auto top = [](const engine::Node* node) {
            return node->getPositionY() + (1 - node->getAnchorPoint().y) * node->getContentSize().height;
        };
        EXPECT_FLOAT_EQ(size.height - top(title), 40);
        EXPECT_FLOAT_EQ(size.height - top(message), 171);
        // Half of the 620 width, so title, message and buttons share one centre line.
        EXPECT_FLOAT_EQ(title->getPositionX(), 310);
        EXPECT_FLOAT_EQ(message->getPositionX(), 310);

        for (int i = 0; i < c.count; ++i) {
            SCOPED_TRACE(i);
            auto* b = dynamic_cast<tessera::FlatButton*>(buttonOf(dialog, i));
            ASSERT_NE(b, nullptr);
            const float height = b->getContentSize().height;
            // The expected values are lower edges, so the anchor's share of the height is taken
            // off the position first.
            EXPECT_FLOAT_EQ(b->getPositionY() - b->getAnchorPoint().y * height, c.bottoms[static_cast<size_t>(i)]);
            EXPECT_FLOAT_EQ(b->getPositionX(), 310);
            const Look& look = c.looks[static_cast<size_t>(i)];
            ASSERT_NE(b->getLabel(), nullptr);
            EXPECT_EQ(b->getLabel()->getTextColor(), look.text);
            EXPECT_EQ(b->getBackground() != nullptr, look.picture);
            EXPECT_EQ(b->getUnderline() != nullptr, !look.picture);
            if (look.picture) {
                EXPECT_EQ(b->getContentSize(), engine::Size(535, 138));
                EXPECT_EQ(b->getLabel()->getEffectColor(), look.outline);
                EXPECT_EQ(b->getLabel()->getOutlineSize(), 4);
                // The insets mark the 8 by 2 area that stretches; the borders around it keep their
                // size when the picture fills 535 by 138.
                EXPECT_EQ(b->getBackground()->getCapInsets(), engine::Rect(76, 62, 8, 2));
            }
        }
        dialog->removeFromParent();
    }
}

// A relaunch is a further process of this binary on one writable folder; the server stays in this process.
int runLaunch(const std::string& dir, const std::string& baseUrl, bool expectShown, int tap) {
    // The launch parameters travel as environment variables, and OneLaunch skips itself when the
    // folder is not set, as in an ordinary run. The result is the child's exit code, 0 when its
    // checks passed.
    return testsupport::runThisBinary("UpdateRelaunch.OneLaunch",
                                      {{"TESSERA_UPDATE_RELAUNCH_DIR", dir},
                                       {"TESSERA_UPDATE_RELAUNCH_URL", baseUrl},
                                       {"TESSERA_UPDATE_EXPECT_SHOWN", expectShown ? "1" : "0"},
                                       {"TESSERA_UPDATE_TAP", std::to_string(tap)}});
}

// Separate processes make sure that nothing in memory carries the skipped id over; it has to come
// back from the shared folder.
TEST_F(UpdateDialogTest, EachLaunchChecksAgainAndASkippedIdStaysSkipped) {
    engine::testing::TempDir shared(false);
    const json skippable = json::array({button("Update", "update"), button("Skip", "skip")});
    struct Step {
        const char* name;
        LoopbackReply reply;
        bool shown;
        int tap; // -1: none
    };
    // The order matters: the failed first launch must not hide the announcement, the second stores
    // 7 as skipped, the third relies on that, and the fourth shows that 8 is unaffected.
    const Step kSteps[] = {
        {"the server fails", LoopbackReply::make(500, announcement(7, skippable).dump()), false, -1},
        {"the next launch shows it; skipped", LoopbackReply::make(200, announcement(7, skippable).dump()), true, 1},
        {"the skipped id stays hidden", LoopbackReply::make(200, announcement(7, skippable).dump()), false, -1},
        {"another id shows", LoopbackReply::make(200, announcement(8, skippable).dump()), true, -1},
    };
    size_t sent = 0;
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.name);
        serve(step.reply);
        EXPECT_EQ(runLaunch(shared.path(), kBaseUrl, step.shown, step.tap), 0);
        // The server outlives the children, so the count runs on from 1 to 4, including the launch
        // whose announcement stays hidden.
        EXPECT_EQ(checks(), ++sent) << "each launch checks once";
    }
}

// A suite of its own, so that runLaunch can select this one test by its full name.
class UpdateRelaunch : public UpdateTest {};

TEST_F(UpdateRelaunch, OneLaunch) {
    const char* dir = std::getenv("TESSERA_UPDATE_RELAUNCH_DIR");
    if (dir == nullptr) {
        GTEST_SKIP() << "runs as one launch of UpdateDialogTest.EachLaunchChecksAgainAndASkippedIdStaysSkipped";
    }
    // The settings of the shared folder from here on.
    engine::FileUtils::shared().setWritablePath(dir);
    // runLaunch sets the four variables together, so the check of the folder above stands for the
    // other three as well.
    kBaseUrl = std::getenv("TESSERA_UPDATE_RELAUNCH_URL");
    const bool expectShown = std::string(std::getenv("TESSERA_UPDATE_EXPECT_SHOWN")) == "1";
    const int tap = std::atoi(std::getenv("TESSERA_UPDATE_TAP"));
    launch();
    askForDialog();
    waitForReply();
    settle();
    UpdateDialog* dialog = shownDialog();
    // An EXPECT, because an ASSERT would return into TearDown and skip the flush and the exit code
    // below.
    EXPECT_EQ(dialog != nullptr, expectShown);
    if (dialog != nullptr && tap >= 0) {
        harness.tapNode(buttonOf(dialog, tap));
        harness.step(engine::testing::Harness::kFrame, 3);
        // The step that taps picks button 1, which is skip, and its result is 3.
        EXPECT_EQ(results, std::vector<int>{3});
    }
    // Ends here, before TearDown would wipe the shared folder's settings; nothing at exit saves for it.
    // _exit runs nothing at exit: the settings written behind go to disk here.
    (void)engine::WriteBehind::flushAll();
    // _exit does not flush the C streams either, so buffered failure messages would be lost
    // without these two calls.
    std::fflush(stdout);
    std::fflush(stderr);
    // Turns failed expectations into the exit code that the parent compares with 0.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
}

} // namespace
} // namespace updatetest
