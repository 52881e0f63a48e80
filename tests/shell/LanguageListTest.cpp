/*
 * Drives the language list through real taps and checks its rows, the result it reports and what a
 * new language does to the running scene. Choosing a different language saves it, notifies the
 * listeners and rebuilds a stateful scene from its state, while the current language or the close
 * button only reports zero. GreetingScene stands for the page beneath: its one localised text
 * shows which language it was built in. The fixture collects results and notifications, which each
 * test compares after the animations have settled.
 */
#include "shell/LanguageList.h"

#include "ShellDialogFixture.h"
#include "ShellStrings.h"

#include "engine/base/RefPtr.h"
#include "engine/io/KeyValueStore.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"
#include "engine/ui/ListView.h"

#include "framework/anim/Labels.h"
#include "framework/i18n/LanguageChangeListener.h"
#include "framework/scene/SceneState.h"
#include "framework/scene/StatefulScene.h"

#include "shell/LanguageItem.h"

namespace {

using engine::LanguageType;

/// A page that shows one localised text and holds a dialog, as the menu over a game would.
class GreetingScene : public tessera::StatefulScene {
public:
    using tessera::StatefulScene::init;
    bool init(tessera::SceneState* state) override {
        if (!StatefulScene::init(state)) {
            return false;
        }
        // A null state means a first build and a state means a restore, so the flag makes only the
        // rebuild fail and the scene can still be created normally.
        if (state != nullptr && s_failRestore) {
            return false;
        }
        greeting = tessera::makeLabel(this, tessera::L_STR("GREETING"), 30, {0, 0, 0, 255});
        return greeting != nullptr;
    }
    // The state carries no data of its own. It names the scene type to build again, and the text
    // comes out new because init() looks it up in the language then current.
    tessera::SceneState* getState() override { return tessera::makeState<GreetingScene>(); }

    engine::Label* greeting = nullptr;
    // Static because the rebuild makes a new object, which a flag in the old scene could not
    // reach. SetUp() clears it, as it would otherwise carry over into the next test.
    static inline bool s_failRestore = false;
};

// Counts the notifications, so that a test can tell one change of language from none or from two.
struct Told final : tessera::LanguageChangeListener {
    void onLanguageChanged() override { ++count; }
    int count = 0;
};

class LanguageListTest : public shelltest::SheetsDialogTest {
protected:
    void SetUp() override {
        SheetsDialogTest::SetUp();
        GreetingScene::s_failRestore = false;
        // The same key has a different text in each language, which lets a test read the language
        // of a scene off its label.
        strings.set("en", {{"GREETING", "Hello"}});
        strings.set("de", {{"GREETING", "Hallo"}});
        tessera::registerLanguageChangeListener(&told);
    }
    void TearDown() override {
        // The registration holds a pointer to a member of the fixture, so it has to end before the
        // fixture does.
        tessera::removeLanguageChangeListener(&told);
        SheetsDialogTest::TearDown();
    }

    LanguageList* open() {
        auto* list = tessera::show<LanguageList>();
        // The callback is set before the first frames run, so no result can arrive unrecorded. A
        // test that sets its own callback later replaces this one.
        list->setCallback([this](int code) { results.push_back(code); });
        settle();
        return list;
    }

    /// Taps the row of `lang`, scrolled into view first.
    void choose(LanguageList* list, LanguageType lang) {
        for (size_t i = 0; i < list->getRows().size(); ++i) {
            if (list->getRows()[i].second == lang) {
                // The row's parent is the container inside the list view, and the parent of that
                // is the view itself. The index found in getRows() is also used as the item index
                // of the view, so the two must keep the same order.
                auto* view = dynamic_cast<engine::ui::ListView*>(list->getRows()[i].first->getParent()->getParent());
                ASSERT_NE(view, nullptr);
                view->jumpToItem(static_cast<ssize_t>(i), {0.5f, 0.5f}, {0.5f, 0.5f});
                // A frame passes between the jump and the tap, so that the row is hit where it has
                // been scrolled to.
                harness.step();
                harness.tapNode(list->getRows()[i].first);
                harness.step(engine::testing::Harness::kFrame, 3);
                return;
            }
        }
        FAIL() << "no row for language " << static_cast<int>(lang);
    }

    shelltest::FixtureStrings strings;
    Told told;
    std::vector<int> results;
};

TEST_F(LanguageListTest, OneRowPerOfferedLanguageInOrderWithOnlyTheCurrentOneSelected) {
    // The current language stands third, so a list that simply marked its first row would be
    // caught.
    tessera::setSupportedLangs({LanguageType::English, LanguageType::Russian, LanguageType::Japanese,
                                LanguageType::German, LanguageType::ChineseSimplified});
    tessera::setLang(LanguageType::Japanese);
    LanguageList* list = open();
    const auto& rows = list->getRows();
    ASSERT_EQ(rows.size(), 5u);
    engine::SpriteFrame* selected =
        engine::SpriteFrameCache::shared().getSpriteFrameByName("language/select_box_click.png");
    engine::SpriteFrame* normal =
        engine::SpriteFrameCache::shared().getSpriteFrameByName("language/select_box_nor.png");
    // Both frames are dereferenced in the loop below, so the test has to stop here if either is
    // not loaded.
    ASSERT_TRUE(selected != nullptr && normal != nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].second, tessera::getSupportedLangs()[i]);
        LanguageItem* row = rows[i].first;
        EXPECT_EQ(row->getContentSize(), engine::Size(580, 92));
        ASSERT_NE(row->getIcon(), nullptr);
        // The icon is told apart by its rectangle in the texture, which has to match that of the
        // expected frame.
        EXPECT_EQ(row->getIcon()->getTextureRect(),
                  (rows[i].second == LanguageType::Japanese ? selected : normal)->getRect());
        std::string name;
        for (engine::Node* child : row->getChildren()) {
            // The label that getLabel() returns is passed over, which leaves the one with the
            // language name. Its middle at 46 is half of the row height of 92.
            if (auto* label = dynamic_cast<engine::Label*>(child); label != nullptr && label != row->getLabel()) {
                name = label->getString();
                EXPECT_FLOAT_EQ(label->getBoundingBox().getMinX(), 54);
                EXPECT_FLOAT_EQ(label->getBoundingBox().getMidY(), 46);
            }
        }
        EXPECT_EQ(name, tessera::getLangName(rows[i].second));
    }
}

TEST_F(LanguageListTest, ALanguageWithoutANameIsLeftOutAndTheOthersStay) {
    // The nameless language stands in the middle, so the row after it must move up: German is
    // third among the supported languages but has row index 1.
    tessera::setSupportedLangs({LanguageType::English, LanguageType::Hungarian, LanguageType::German});
    engine::testing::LogCapture log;
    LanguageList* list = open();
    ASSERT_EQ(list->getRows().size(), 2u);
    EXPECT_EQ(list->getRows()[0].second, LanguageType::English);
    EXPECT_EQ(list->getRows()[1].second, LanguageType::German);
    EXPECT_TRUE(log.contains("has no name"));
}

TEST_F(LanguageListTest, ChoosingTheCurrentLanguageClosesWithZeroAndReloadsNothing) {
    // The cast gives the null its type, so that it reaches init() as a state pointer and means a
    // first build.
    harness.runScene(tessera::create<GreetingScene>(static_cast<tessera::SceneState*>(nullptr)));
    engine::Scene* before = engine::Director::shared()->getRunningScene();
    engine::RefPtr<LanguageList> list(open());
    choose(list, LanguageType::English);
    settle();
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(list->getParent(), nullptr);
    EXPECT_EQ(told.count, 0);
    // Choosing the current language must not even write the setting, so the key stays absent.
    EXPECT_FALSE(engine::KeyValueStore::shared().hasKey("lang"));
    EXPECT_EQ(engine::Director::shared()->getRunningScene(), before);
}

TEST_F(LanguageListTest, AnotherLanguageRebuildsTheStatefulSceneInThatLanguage) {
    harness.runScene(tessera::create<GreetingScene>(static_cast<tessera::SceneState*>(nullptr)));
    auto* before = dynamic_cast<GreetingScene*>(engine::Director::shared()->getRunningScene());
    ASSERT_EQ(before->greeting->getString(), "Hello");
    // Holding the list keeps it valid for the check of its parent after the old scene has been
    // replaced.
    engine::RefPtr<LanguageList> list(open());
    ASSERT_EQ(list->getParent(), before);

    choose(list, LanguageType::German);
    settle();
    EXPECT_TRUE(results.empty()) << "no result when the scene is rebuilt";
    // The default of -1 tells a key that was not written from a stored language.
    EXPECT_EQ(engine::KeyValueStore::shared().getIntegerForKey("lang", -1), static_cast<int>(LanguageType::German));
    EXPECT_EQ(told.count, 1);
    auto* after = dynamic_cast<GreetingScene*>(engine::Director::shared()->getRunningScene());
    ASSERT_NE(after, nullptr);
    // Only the address of the old scene is compared here. It may be gone by now and must not be
    // dereferenced.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->greeting->getString(), "Hallo");
    EXPECT_EQ(list->getParent(), nullptr) << "the list went with the old scene";
    for (engine::Node* child : after->getChildren()) {
        EXPECT_EQ(dynamic_cast<tessera::DialogBase*>(child), nullptr);
    }
}

TEST_F(LanguageListTest, APlainSceneOrAFailedRebuildStaysOnScreen) {
    struct Case {
        const char* name;
        bool stateful;
    };
    const Case kCases[] = {{"a scene that is not stateful", false}, {"a state whose restore fails", true}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // The pass before leaves German as the current language, and choosing German again would
        // count as no change.
        tessera::setLang(LanguageType::English);
        // Set before the scene is made, which does no harm because the first build has no state.
        GreetingScene::s_failRestore = c.stateful;
        harness.runScene(c.stateful ? tessera::create<GreetingScene>(static_cast<tessera::SceneState*>(nullptr))
                                    : engine::Scene::create());
        engine::Scene* before = engine::Director::shared()->getRunningScene();
        engine::testing::LogCapture log;
        engine::RefPtr<LanguageList> list(open());
        choose(list, LanguageType::German);
        settle();
        EXPECT_EQ(tessera::getLang(), LanguageType::German);
        EXPECT_EQ(engine::Director::shared()->getRunningScene(), before);
        // The message belongs to a restore that was tried and failed. A plain scene has no state
        // to restore, so nothing is logged for it.
        EXPECT_EQ(log.contains("could not be rebuilt"), c.stateful);
    }
}

TEST_F(LanguageListTest, CloseReportsZeroAfterTheListBeganToClose) {
    engine::RefPtr<LanguageList> list(open());
    bool closingWhenReported = false;
    list->setCallback([&](int code) {
        results.push_back(code);
        // Taken at the moment of the report: the list is either hidden already or has a running
        // action, which here is its closing animation.
        closingWhenReported = !list->isVisible() || list->getNumberOfRunningActions() > 0;
    });
    tap(list, "btn_close");
    // Checked before settle(), so the result has to arrive without waiting for the animation to
    // end.
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_TRUE(closingWhenReported);
    settle();
    EXPECT_EQ(list->getParent(), nullptr);
}

} // namespace
