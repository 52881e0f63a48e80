// One offscreen frame of the sign-in dialog and of the profile editor, for their developer to look at (kept
// when TESSERA_RENDER_DIR is set).
#include "AccountDialogsFixture.h"

#include "engine/render/Image.h"

#include "social/LoginGuideDialog.h"
#include "social/SNSRewardDialog.h"
#include "social/SignErrorDialog.h"
#include "social/SignInDialog.h"
#include "social/SignOutDialog.h"
#include "social/SignSuccessDialog.h"
#include "social/UserProfileDialog.h"

#include <cstdlib>
#include <functional>
#include <utility>

namespace {

using namespace dialogstest;

// Runs the dialog tests on an offscreen GL backend so that frames can be captured. A dialog has to
// be removed before the next one opens, or it would still be on the scene in the next picture.
class AccountDialogsRenderTest : public AccountDialogsTest {
protected:
    AccountDialogsRenderTest() : AccountDialogsTest(engine::testing::Harness::Backend::OffscreenGL) {}

    void SetUp() override {
        AccountDialogsTest::SetUp();
        // The renderer exists only after the base SetUp. Skipping from here keeps the test body
        // from running, while TearDown still removes the listener.
        if (harness.renderer() == nullptr) {
            GTEST_SKIP() << "no offscreen GL context on this machine";
        }
    }

    // Settles the scene, draws one more frame and captures that. It uses EXPECT because ASSERT
    // can't be used in a function that returns a value, so the caller has to check for null
    // itself.
    engine::Image* render(const char* name) {
        settle();
        harness.step();
        engine::Image* frame = harness.captureFrame();
        EXPECT_NE(frame, nullptr);
        if (const char* dir = std::getenv("TESSERA_RENDER_DIR"); dir != nullptr && frame != nullptr) {
            EXPECT_TRUE(frame->saveToFile(std::string(dir) + "/" + name + ".png"));
        }
        return frame;
    }
};

TEST_F(AccountDialogsRenderTest, TheSignInDialogAndTheProfileEditorWithItsFrame) {
    pushSettings();
    tapRowAndWait(settings, "btn_sign");
    ASSERT_EQ(dialogsOf<SignInDialog>().size(), 1u);
    render("sign_in_dialog");
    // Takes the first dialog away so that the profile editor is captured without it.
    dialogsOf<SignInDialog>().front()->removeFromParent();

    registerGuest("tok-guest");
    AccountInfo info = AccountStore::shared()->getAccount();
    info.name = "Ann";
    // at() throws if there are fewer than six default avatars. The changed copy is stored before
    // the dialog opens, so the dialog can show it.
    info.avatar = AccountStore::shared()->defaultAvatars.at(5);
    setAccountRecordForTesting(info);
    ASSERT_NE(tessera::show<UserProfileDialog>(), nullptr);
    engine::Image* frame = render("user_profile_dialog");
    ASSERT_NE(frame, nullptr);
}

TEST_F(AccountDialogsRenderTest, TheOtherAccountDialogs) {
    // Each name serves as trace text and as file name. The dialogs are wrapped in functions so
    // that one opens only when its turn comes.
    const std::pair<const char*, std::function<tessera::DialogBase*()>> kDialogs[] = {
        {"sign_out_dialog", [] { return tessera::show<SignOutDialog>(); }},
        {"sign_error_dialog", [] { return tessera::show<SignErrorDialog>(); }},
        {"sign_succ_dialog", [] { return tessera::show<SignSuccessDialog>(); }},
        {"login_guide_dialog", [] { return tessera::show<LoginGuideDialog>(); }},
        {"sns_reward_dialog", [] { return tessera::show<SNSRewardDialog>(tessera::L_STR("Thanks for liking us!")); }},
    };
    for (const auto& [name, open] : kDialogs) {
        SCOPED_TRACE(name);
        tessera::DialogBase* dialog = open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_NE(render(name), nullptr);
        dialog->removeFromParent();
    }
}

} // namespace
