/*
 * Drives the delete-data pages, the confirm dialog and the tracking guide through taps, the back
 * key and scene changes, then checks what the player sees and what the caller is told. The
 * delete-data tests open a warning page whose callback fills a shared result list, and go on from
 * there to the confirmation page. Pages are looked up on the running scene, so the same helpers
 * work before and after a transition. The guide tests can put their own layout file ahead of the
 * packaged one to vary the text length.
 */
#include "DialogFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/testing/Printers.h"
#include "engine/text/Label.h"

#include "framework/layout/Align.h"
#include "framework/scene/TransitionCustom.h"
#include "framework/widgets/EmbedScrollView.h"

#include "shell/AttGuideDialog.h"
#include "shell/ConfirmDialog.h"
#include "shell/DeleteDataDialog.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using engine::Vec2;

class DialogsTest : public shelltest::DialogTest {
protected:
    /// Replaces the running scene through a real transition and lets it finish; returns the new scene.
    engine::Scene* changeScene() {
        // The wait must outlast the transition, and the check proves that the new scene itself is
        // running by then. The fixture's scene pointer moves along, so later checks do not use the
        // replaced scene.
        engine::Scene* next = engine::Scene::create();
        engine::Director::shared()->replaceScene(tessera::TransitionCustom::create(next, "trans/fade_in"));
        harness.advance(3);
        EXPECT_EQ(engine::Director::shared()->getRunningScene(), next);
        scene = next;
        return next;
    }

    /// The delete-data pages on the running scene, in child order.
    std::vector<DeleteDataDialog*> pages() const {
        // Asks the director instead of the fixture's scene pointer, and includes pages that are
        // hidden but still attached.
        std::vector<DeleteDataDialog*> found;
        for (engine::Node* child : engine::Director::shared()->getRunningScene()->getChildren()) {
            if (auto* page = dynamic_cast<DeleteDataDialog*>(child)) {
                found.push_back(page);
            }
        }
        return found;
    }

    // Only this page gets a callback. Settling lets the opening animation end before a test taps a
    // button.
    DeleteDataDialog* openWarningPage() {
        auto* page = tessera::show<DeleteDataDialog>(DeleteDataDialog::kWarningPage);
        EXPECT_NE(page, nullptr);
        page->setCallback([this](int code) { results.push_back(code); });
        settle();
        return page;
    }

    /// Opens the warning page and goes on to the confirmation page; returns both, warning page first.
    std::pair<DeleteDataDialog*, DeleteDataDialog*> openBothPages() {
        // The confirmation is taken as the second page in child order. With any other number of
        // pages the second pointer is null, so callers check it before use.
        DeleteDataDialog* warning = openWarningPage();
        tap(warning, "btn_yes");
        settle();
        const std::vector<DeleteDataDialog*> open = pages();
        EXPECT_EQ(open.size(), 2u);
        return {warning, open.size() == 2 ? open[1] : nullptr};
    }

    // Codes received through the warning page's callback, in order of arrival; the outcome of the
    // confirmation page has to arrive here too.
    std::vector<int> results;
};

TEST_F(DialogsTest, YesOnTheWarningPageOpensTheConfirmationAndHidesTheWarning) {
    DeleteDataDialog* warning = openWarningPage();
    // The parent of the button is the content node that shrinks. The reference keeps it readable
    // whatever the page does with it while it hides.
    engine::RefPtr<engine::Node> content(tessera::findChildById<engine::Node>(warning, "btn_yes")->getParent());
    harness.tapNode(tessera::findChildById<engine::Node>(warning, "btn_yes"));
    // These two frames already count towards the 0.2 s and 0.3 s measured below.
    harness.step(engine::testing::Harness::kFrame, 2);

    const std::vector<DeleteDataDialog*> open = pages();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0], warning);
    EXPECT_EQ(open[1]->getPage(), DeleteDataDialog::kConfirmPage);
    EXPECT_EQ(open[1]->getLocalZOrder(), 500);

    harness.advance(0.2f);
    EXPECT_FLOAT_EQ(content->getScale(), 0) << "the warning content shrinks away in 0.2 s";
    EXPECT_GT(warning->getOpacity(), 0) << "and the page fades for 0.3 s";
    harness.advance(0.1f);
    EXPECT_EQ(warning->getOpacity(), 0);
    harness.advance(1);
    // The hidden page has to stay attached because the caller's callback was set on it. Moving on
    // to the confirmation is not yet a result, so the list is still empty.
    EXPECT_EQ(warning->getParent(), scene) << "hidden, not closed";
    EXPECT_TRUE(results.empty());
}

// Code 0 means confirmed and 1 means cancelled, on whichever page that happens. Comparing the
// whole list catches a missing result as well as a doubled one.
TEST_F(DialogsTest, TheChainGivesTheCallerExactlyOneResultAndClosesBothPages) {
    struct Case {
        const char* name;
        bool onConfirmationPage;
        const char* button;
        int result;
    };
    const Case kCases[] = {
        {"confirmed", true, "btn_yes", 0},
        {"cancelled on the confirmation page", true, "btn_cancel", 1},
        {"cancelled on the warning page", false, "btn_cancel", 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so old results must go. The pages are gone already, as the
        // end of each case checks, which openBothPages() relies on to find exactly two.
        results.clear();
        DeleteDataDialog* page = c.onConfirmationPage ? openBothPages().second : openWarningPage();
        ASSERT_NE(page, nullptr);
        tap(page, c.button);
        settle();
        EXPECT_EQ(results, std::vector<int>{c.result});
        EXPECT_TRUE(pages().empty());
    }
}

TEST_F(DialogsTest, TheBackKeyClosesNoPage) {
    openBothPages();
    harness.pressBack();
    settle();
    // The hidden warning page is counted too, so 2 means that neither page was removed.
    EXPECT_EQ(pages().size(), 2u);
    EXPECT_TRUE(results.empty());
}

TEST_F(DialogsTest, APageGrowsWithItsTextsAndKeepsItsButtonsInPlace) {
    DeleteDataDialog* page = openWarningPage();
    auto* text = tessera::findChildById<engine::Label>(page, "label_content");
    ASSERT_NE(text, nullptr);
    engine::Node* content = text->getParent();
    // Measured before the text changes, since the same node is resized in place.
    const float shortHeight = content->getContentSize().height;
    text->setString(text->getString() + "\n\n" + text->getString() + "\n\n" + text->getString());
    // The new height is checked only after this call, which lays the page out again for the longer
    // text.
    page->updateLayout();

    const auto height = [](const char* id, const engine::Node* root) {
        return tessera::findChildById<engine::Node>(root, id)->getContentSize().height;
    };
    const float title = height("label_title", content);
    const float body = height("label_content", content);
    const float h = content->getContentSize().height;
    EXPECT_GT(h, shortHeight);
    EXPECT_FLOAT_EQ(h, title + 483 + body + height("btn_yes", content));
    EXPECT_EQ(content->getContentSize().width, 620) << "the width stays the layout's";

    // Upper edge of an unscaled node for any anchor: at y 100 with anchor 0.5 and height 40 it is
    // 120.
    const auto top = [](const engine::Node* node) {
        return node->getPosition().y + (1 - node->getAnchorPoint().y) * node->getContentSize().height;
    };
    EXPECT_FLOAT_EQ(top(tessera::findChildById<engine::Node>(content, "icon_warning")), h + 68);
    EXPECT_FLOAT_EQ(top(tessera::findChildById<engine::Node>(content, "label_title")), h - 140);
    // The text starts 48 below the title, whose own top is 140 below the upper edge. The title and
    // icon follow that edge as the page grows, while the buttons below keep fixed distances from
    // the bottom.
    EXPECT_FLOAT_EQ(top(text), h - (title + 48 + 140));
    EXPECT_EQ(tessera::findChildById<engine::Node>(content, "btn_yes")->getPosition(), Vec2(310, 247));
    const auto* cancel = tessera::findChildById<engine::Node>(content, "btn_cancel");
    EXPECT_EQ(cancel->getPosition(), Vec2(310, 96));
    // With its centre at 96, the button may be at most 112 high.
    EXPECT_GE(cancel->getPosition().y - cancel->getContentSize().height / 2, 40) << "Cancel keeps clear of the rim";
    const float textBottom = top(text) - body;
    const auto* yes = tessera::findChildById<engine::Node>(content, "btn_yes");
    // By the formulas above the text ends at 295 plus the height of the Yes button, however long
    // it is, and the button's top is at 247 plus half its height. That leaves a gap of 48 plus
    // half a button.
    EXPECT_GT(textBottom, yes->getPosition().y + yes->getContentSize().height / 2) << "no overlap with the buttons";
}

// The confirmation moves to the new scene while the warning page, which carried the caller's
// callback, goes with the old one. Yes must then still close the page, but there is nobody left to
// report to.
TEST_F(DialogsTest, AfterASceneChangeTheConfirmationPageReportsNothingAndCloses) {
    DeleteDataDialog* confirmation = openBothPages().second;
    ASSERT_NE(confirmation, nullptr);
    engine::Scene* next = changeScene();
    const std::vector<DeleteDataDialog*> open = pages();
    ASSERT_EQ(open.size(), 1u) << "the warning page went with its scene";
    EXPECT_EQ(open[0], confirmation);
    EXPECT_EQ(confirmation->getParent(), next);

    tap(confirmation, "btn_yes");
    settle();
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(pages().empty());
}

TEST_F(DialogsTest, AConfirmationOpenedJustBeforeASceneChangeStaysOnScreen) {
    auto* dialog = tessera::show<ConfirmDialog>(std::string("DELETE_DATA_TITLE"));
    ASSERT_NE(dialog, nullptr);
    // No settling after show(), so the scene changes while the dialog is still opening.
    engine::Scene* next = changeScene();
    EXPECT_EQ(dialog->getParent(), next);
    EXPECT_TRUE(dialog->isRunning());
    EXPECT_EQ(tessera::findChildById<engine::Label>(dialog, "desc_label")->getString(),
              tessera::L_STR("DELETE_DATA_TITLE"));
    // Keeps the check above meaningful: if the key had no translation, the label would match by
    // showing the bare key.
    EXPECT_NE(tessera::L_STR("DELETE_DATA_TITLE"), "DELETE_DATA_TITLE");

    tap(dialog, "btn_ok");
    settle();
    EXPECT_EQ(next->getChildrenCount(), 0u);
}

TEST_F(DialogsTest, AMessageKeyWithoutATranslationShowsTheKey) {
    auto* dialog = tessera::show<ConfirmDialog>(std::string("NO_TEXT_FOR_THIS_KEY"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(tessera::findChildById<engine::Label>(dialog, "desc_label")->getString(), "NO_TEXT_FOR_THIS_KEY");
    // setMessage() takes a key as well and translates it on a dialog that is already open.
    dialog->setMessage("DIALOG_OK");
    EXPECT_EQ(tessera::findChildById<engine::Label>(dialog, "desc_label")->getString(), tessera::L_STR("DIALOG_OK"));
}

class AttGuideDialogTest : public shelltest::DialogTest {
protected:
    /// The guide's layout with another text, found before the packaged one.
    void useGuideText(const std::string& text) {
        // Call this before showing the dialog, which reads the layout while it is being built. The
        // text goes into the XML unescaped, so it must not contain markup characters.
        const std::string src = TESSERA_SOURCE_DIR "/resources/layout/common/attguide_dialog.xml";
        std::ifstream in(src);
        std::string xml((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string key = "ATT_GUIDE_CONTENT";
        // If the key is not in the file, find() returns npos and replace() throws, so the test
        // cannot quietly go on with the packaged text.
        xml.replace(xml.find(key), key.size(), text);
        const std::filesystem::path dir = harness.getWritablePath() / "override";
        std::filesystem::create_directories(dir / "layout/common");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the search path leads to it.
        std::ofstream(dir / "layout/common/attguide_dialog.xml") << xml;
        std::vector<std::string> paths = engine::FileUtils::shared().getSearchPaths();
        // Earlier paths win, so the override goes first; the fixture's TearDown restores the saved
        // list.
        paths.insert(paths.begin(), dir.string() + "/");
        engine::FileUtils::shared().setSearchPaths(paths);
    }
};

TEST_F(AttGuideDialogTest, TheScrollViewIsSizedAndPlacedAroundTheFrameCentre) {
    auto* dialog = tessera::show<AttGuideDialog>();
    ASSERT_NE(dialog, nullptr);
    auto* scroll = tessera::findChildById<tessera::EmbedScrollView>(dialog, "scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getContentSize(), engine::Size(640, 540));
    EXPECT_EQ(scroll->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(scroll->getDirection(), engine::ui::ScrollView::Direction::VERTICAL);
    EXPECT_EQ(scroll->getPosition(), tessera::getCenter(scroll->getParent()) + Vec2(-20, 40));
    auto* label = tessera::findChildById<engine::Label>(scroll, "label_content");
    ASSERT_NE(label, nullptr);
    const float inner = label->getContentSize().height + 50;
    // The engine never makes the inner container narrower than the view.
    EXPECT_EQ(scroll->getInnerContainer()->getContentSize(), engine::Size(640, std::max(inner, 540.0f)));
    // The label is centred on the unclamped height: a label 430 high gives 480 and sits at 240,
    // although the container is 540 high.
    EXPECT_FLOAT_EQ(label->getPosition().y, inner / 2);
}

TEST_F(AttGuideDialogTest, ALongGuideGetsAPermanentBrownScrollBar) {
    auto* dialog = tessera::show<AttGuideDialog>();
    auto* scroll = tessera::findChildById<tessera::EmbedScrollView>(dialog, "scroll");
    ASSERT_NE(scroll, nullptr);
    // Confirms that the packaged text is long enough for this case. More than 480 with the 50
    // added means a label higher than 430, the same limit the short-guide test stays within.
    ASSERT_GT(tessera::findChildById<engine::Label>(scroll, "label_content")->getContentSize().height + 50, 480);
    EXPECT_TRUE(scroll->isScrollBarEnabled());
    EXPECT_EQ(scroll->getScrollBarColor(), engine::Color3B(148, 94, 41));
    EXPECT_FALSE(scroll->isScrollBarAutoHideEnabled());
    // Five seconds without a touch give an auto-hiding bar time to fade.
    harness.advance(5);
    EXPECT_GT(scroll->getScrollBarDisplayedOpacity(), 0) << "never hides";
}

TEST_F(AttGuideDialogTest, AShortGuideShowsNoScrollBar) {
    useGuideText("Tracking helps us keep the game free.");
    auto* dialog = tessera::show<AttGuideDialog>();
    auto* scroll = tessera::findChildById<tessera::EmbedScrollView>(dialog, "scroll");
    ASSERT_NE(scroll, nullptr);
    // Makes sure the replacement text was picked up and is short enough, so the missing bar is due
    // to the length.
    ASSERT_LE(tessera::findChildById<engine::Label>(scroll, "label_content")->getContentSize().height, 430);
    EXPECT_FALSE(scroll->isScrollBarEnabled());
}

} // namespace
