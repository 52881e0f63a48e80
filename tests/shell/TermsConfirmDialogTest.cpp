/*
 * Shows the terms dialog with texts written by the test and checks its measurements, its parsed
 * text and what the confirm button does. The texts go in through the string tables, which have to
 * be set before the dialog is shown because it takes its content while being built. The confirm
 * test uses the packaged text and looks at the stored flag and the dialog's parent.
 */
#include "shell/TermsConfirmDialog.h"

#include "ShellDialogFixture.h"
#include "ShellStrings.h"

#include "engine/base/RefPtr.h"
#include "engine/text/RichText.h"

#include "framework/util/LegalLinks.h"
#include "framework/widgets/FlatButton.h"

#include <string>

namespace {

class TermsConfirmDialogTest : public shelltest::SheetsDialogTest {
protected:
    // Its destructor clears the extra string directory, so the test's texts do not reach other
    // tests.
    shelltest::FixtureStrings strings;
};

TEST_F(TermsConfirmDialogTest, TheDialogGrowsWithItsTextAndPlacesTextAndButton) {
    std::string longText;
    for (int i = 0; i < 30; ++i) {
        longText += "Please read the <A1>terms</A1> and the <A2>privacy policy</A2> before you play. ";
    }
    // The second pointer refers to longText's buffer, so longText must stay unchanged and alive
    // during the loop.
    const char* const kTexts[] = {"Short <B>text</B>.", longText.c_str()};
    float heights[2] = {};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        strings.set("en", {{"TERMS_CONFIRM_CONTENT", kTexts[i]}});
        engine::RefPtr<TermsConfirmDialog> dialog(tessera::show<TermsConfirmDialog>());
        ASSERT_NE(dialog.get(), nullptr);
        engine::RichText* text = dialog->getRichText();
        ASSERT_NE(text, nullptr);
        engine::Node* content = text->getParent();
        const engine::Size box = content->getContentSize();
        const engine::Size textSize = text->getContentSize();
        heights[i] = box.height;

        EXPECT_FLOAT_EQ(textSize.width, 514);
        // The box is the text plus a fixed 228. A text 100 high gives a box of 328 with the text's
        // top at 271, 57 below the upper edge, which leaves 171 beneath the text for the button.
        EXPECT_FLOAT_EQ(box.height, textSize.height + 228);
        EXPECT_FLOAT_EQ(text->getBoundingBox().getMaxY(), box.height - 57);
        EXPECT_FLOAT_EQ(text->getBoundingBox().getMidX(), box.width / 2);
        EXPECT_EQ(text->getHorizontalAlignment(), engine::RichText::HorizontalAlignment::Left);

        auto* confirm = node<tessera::FlatButton>(content, "btn_confirm");
        ASSERT_NE(confirm, nullptr);
        EXPECT_FLOAT_EQ(confirm->getBoundingBox().getMaxX(), box.width - 12);
        EXPECT_FLOAT_EQ(confirm->getBoundingBox().getMinY(), 20);
        dialog->removeFromParent();
    }
    // Guards against a box of fixed height: the two texts must differ clearly, not just by
    // rounding.
    EXPECT_GT(heights[1], heights[0] + 200) << "a long text makes a taller dialog";
}

TEST_F(TermsConfirmDialogTest, TheTextIsDarkGreyAtSize33AndItsLinksUnderlined) {
    strings.set("en", {{"TERMS_CONFIRM_CONTENT", "plain <A1>terms</A1>"}});
    engine::RefPtr<TermsConfirmDialog> dialog(tessera::show<TermsConfirmDialog>());
    ASSERT_NE(dialog->getRichText(), nullptr);
    const auto& elements = dialog->getRichText()->getElements();
    // Asserted first because the lines below index two elements, split where the link tag begins.
    ASSERT_GE(elements.size(), 2u);
    EXPECT_EQ(elements[0].text, "plain ");
    EXPECT_EQ(elements[0].color, engine::Color4B(0x33, 0x33, 0x33, 255));
    EXPECT_FLOAT_EQ(elements[0].size, 33);
    EXPECT_EQ(elements[1].link, tessera::kTermsUrl);
    EXPECT_TRUE(elements[1].underline);
}

TEST_F(TermsConfirmDialogTest, ConfirmStoresTheAcceptanceAndClosesWithoutAResult) {
    // The reference held here keeps the dialog alive after it closes, so its parent can still be
    // read at the end.
    engine::RefPtr<TermsConfirmDialog> dialog(tessera::show<TermsConfirmDialog>());
    int results = 0;
    dialog->setCallback([&results](int) { ++results; });
    settle();
    // Makes sure the flag is not already set, so that the true read after the tap comes from the
    // button.
    ASSERT_FALSE(Settings::getBool(Settings::kAcceptPrivacy, false));
    tap(dialog, "btn_confirm");
    settle();
    EXPECT_TRUE(Settings::getBool(Settings::kAcceptPrivacy, false));
    EXPECT_EQ(dialog->getParent(), nullptr);
    // Closing this way must not run the callback, so code that waits for a result gets none from
    // confirm.
    EXPECT_EQ(results, 0);
}

} // namespace
