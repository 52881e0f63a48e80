/*
 * Opens the shell's small dialogs one after another, taps their buttons through the test harness
 * and compares what comes out: result codes, bridge calls and whether the dialog is still
 * attached. A table covers the plain tap sequences, and two further tests look at a stored flag
 * and at texts. The record of bridge calls is shared by the whole run, so it is emptied before
 * each test and again by each reading, which leaves every case with its own calls only.
 */
#include "../DialogFixture.h"
#include "tests/support/JavaSide.h"

#include "engine/text/Label.h"
#include "engine/text/RichText.h"

#include "shell/AllowTrackingDialog.h"
#include "shell/BackConfirmDialog.h"
#include "shell/ConfirmDialog.h"
#include "shell/DialogPushNotification.h"
#include "shell/OpenSystemSettingDialog.h"

#include <functional>

namespace {

using nlohmann::json;
using testing_jni::JavaSide;

/// The bridge calls a player's taps cause, in order: "event:<name>" for analytics events, else
/// "<method>:<first argument>" or "<method>".
std::vector<std::string> takeBridgeCalls() {
    // Reading empties the record, so SetUp can call this just to drop old calls. Methods other
    // than the three named here are left out of the list and cannot make a case fail.
    std::vector<std::string> calls;
    for (const json& call : JavaSide::takeCalls()) {
        const std::string method = call.value("method", "");
        const json args = call.value("args", json::array());
        if (method == "onFirebaseEvent") {
            calls.push_back("event:" + args.at(0).get<std::string>());
        } else if (method == "openLink" || method == "openSetting") {
            calls.push_back(args.empty() ? method : method + ":" + args.at(0).get<std::string>());
        }
    }
    return calls;
}

class DialogCallsTest : public shelltest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // The update dialog's store link carries this package name, which the "update taken" case
        // expects after "id=".
        JavaSide::set("facts.getPackage", "com.example.blocks");
        takeBridgeCalls();
    }
};

TEST_F(DialogCallsTest, EachTapReportsWhatItsDialogPromises) {
    struct Case {
        const char* name;
        // A factory rather than a dialog, so that nothing is created, and no show event is sent,
        // before the case's own turn.
        std::function<tessera::DialogBase*()> open;
        std::vector<std::string> taps; // node ids; "back" is the back key
        // Codes the callback receives, in order. Empty means that the dialog closes, or stays,
        // without reporting anything.
        std::vector<int> results;
        bool stillOpen;
        std::vector<std::string> calls;
    };
    const Case kCases[] = {
        {"leaving cancelled",
         [] { return tessera::show<BackConfirmDialog>(std::string("Exit Game?")); },
         {"btn_cancel"},
         {},
         false,
         {}},
        {"leaving cancelled by the back key",
         [] { return tessera::show<BackConfirmDialog>(std::string("Exit Game?")); },
         {"back"},
         {},
         false,
         {}},
        {"leaving confirmed",
         [] { return tessera::show<BackConfirmDialog>(std::string("Exit Game?")); },
         {"btn_yes"},
         {0},
         false,
         {}},
        {"tracking closed", [] { return tessera::show<AllowTrackingDialog>(); }, {"btn_close"}, {0}, false, {}},
        {"tracking settings opened twice",
         [] { return tessera::show<AllowTrackingDialog>(); },
         {"btn_ok", "btn_ok"},
         {},
         true,
         {"event:Lat_setting_click_ok", "event:Lat_setting_click_ok"}},
        {"tracking stays up against the back key",
         [] { return tessera::show<AllowTrackingDialog>(); },
         {"back"},
         {},
         true,
         {}},
        {"information read",
         [] { return tessera::show<ConfirmDialog>(std::string("DIALOG_NOTICE")); },
         {"btn_ok"},
         {},
         false,
         {}},
        {"update declined",
         [] { return tessera::show<DialogPushNotification>(); },
         {"btn_close"},
         {},
         false,
         {"event:Dialog_push_page_show", "event:Dialog_push_close"}},
        {"update taken",
         [] { return tessera::show<DialogPushNotification>(); },
         {"btn_update"},
         {},
         false,
         {"event:Dialog_push_page_show", "event:Dialog_push_update_click",
          "openLink:market://details?id=com.example.blocks"}},
        {"system settings opened",
         [] { return tessera::show<OpenSystemSettingDialog>(); },
         {"btn_setting"},
         {},
         false,
         {"openSetting"}},
        {"system settings declined",
         [] { return tessera::show<OpenSystemSettingDialog>(); },
         {"btn_close"},
         {},
         false,
         {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // A tap on the tracking dialog's btn_ok stores a flag, so the settings are wiped before
        // each case to keep the cases independent of their order.
        Settings::clearAllData();
        std::vector<int> results;
        // The reference keeps the dialog alive after it has closed, since getParent() is still
        // asked below. It is declared after results, so it is released before the vector its
        // callback writes to.
        engine::RefPtr<tessera::DialogBase> dialog(c.open());
        ASSERT_NE(dialog, nullptr);
        dialog->setCallback([&results](int code) { results.push_back(code); });
        settle();
        for (const std::string& id : c.taps) {
            if (id == "back") {
                harness.pressBack();
                harness.step();
            } else {
                tap(dialog.get(), id);
            }
            // Past the button's guard against double taps.
            harness.advance(0.6f);
        }
        settle();
        EXPECT_EQ(results, c.results);
        EXPECT_EQ(dialog->getParent() != nullptr, c.stillOpen);
        EXPECT_EQ(takeBridgeCalls(), c.calls);
        // Cases that expect the dialog to stay leave it in the scene, and it must not lie under
        // the next case's dialog.
        if (dialog->getParent() != nullptr) {
            dialog->removeFromParent();
        }
    }
}

TEST_F(DialogCallsTest, TheTrackingButtonLeavesThePendingRequestForTheNextLaunch) {
    auto* dialog = tessera::show<AllowTrackingDialog>();
    ASSERT_NE(dialog, nullptr);
    settle();
    // The default of false stands for "never stored", so the two checks around the tap show that
    // the tap itself sets the flag.
    EXPECT_FALSE(Settings::getBool(Settings::kHaveAllowTrackingTask, false));
    tap(dialog, "btn_ok");
    EXPECT_TRUE(Settings::getBool(Settings::kHaveAllowTrackingTask, false));
    auto* desc = tessera::findChildById<engine::RichText>(dialog, "desc");
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->getHorizontalAlignment(), engine::RichText::HorizontalAlignment::Left);
}

TEST_F(DialogCallsTest, TheLeavingQuestionShowsItsCallersTextAsGiven) {
    auto* dialog = tessera::show<BackConfirmDialog>(std::string("Back Home?"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(tessera::findChildById<engine::Label>(dialog, "label_back")->getString(), "Back Home?");
}

} // namespace
