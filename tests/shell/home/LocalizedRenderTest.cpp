// Home, the shop, the settings and the classic game drawn in another language, reached as a player reaches
// them. With TESSERA_RENDER_DIR set the frames are kept as <code>_<screen>.png, to look at for text that is
// clipped, overlaps or falls back to missing-glyph boxes.
#include "HomeFixture.h"

#include "engine/render/Image.h"

#include "framework/i18n/TextFormat.h"

#include "classic/GameScene.h"
#include "economy/CoinManager.h"
#include "economy/ShopDialog.h"
#include "shell/SettingsScene.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace hometest {
namespace {

// Runs once for each language in the instantiation below. The offscreen GL backend gives the
// harness a renderer, which the test needs because it reads drawn frames back.
class LocalizedRenderTest : public HomeTest, public ::testing::WithParamInterface<engine::LanguageType> {
protected:
    LocalizedRenderTest() : HomeTest(engine::testing::Harness::Backend::OffscreenGL) {}

    void SetUp() override {
        HomeTest::SetUp();
        if (harness.renderer() == nullptr) {
            // Skipping returns from SetUp before the language is changed. Googletest then leaves
            // out the test body but still runs TearDown.
            GTEST_SKIP() << "no offscreen GL context on this machine";
        }
        tessera::setLang(GetParam());
        // Without this check, a language that was not taken over would have its screens drawn and
        // saved under another one's code.
        ASSERT_EQ(tessera::getLang(), GetParam());
        // The classic game's gift dialog would cover its HUD.
        CoinManager::shared()->onDailyCoinCollected();
    }

    void TearDown() override {
        // The choice is stored: the next test must start in English again.
        tessera::setLang(engine::LanguageType::English);
        HomeTest::TearDown();
    }

    // Asks `done` before each frame and once more after the last, so a condition that the final
    // frame fulfils still counts as reached.
    bool stepUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += engine::testing::Harness::kFrame) {
            if (done()) {
                return true;
            }
            harness.step();
        }
        return done();
    }

    /// Fails for each shown text that runs past the screen's left or right edge.
    static void expectTextsWithinTheWidth(const engine::Node* node, float width) {
        // A hidden node ends the walk for its whole subtree, so a label that is itself visible
        // under a hidden parent is not measured.
        if (!node->isVisible()) {
            return;
        }
        if (const auto* label = dynamic_cast<const engine::Label*>(node);
            label != nullptr && !label->getString().empty()) {
            // The label's own left and right ends are taken to world space, so the position and
            // scale of its parents count. With a width of 750, a label from 30 to 730 passes,
            // while one from 60 to 760 fails, being past 750.5.
            const engine::Size size = label->getContentSize();
            const float left = label->convertToWorldSpace({0, 0}).x;
            const float right = label->convertToWorldSpace({size.width, 0}).x;
            EXPECT_GE(left, -0.5f) << "\"" << label->getString() << "\" is cut at the left edge";
            EXPECT_LE(right, width + 0.5f) << "\"" << label->getString() << "\" is cut at the right edge";
        }
        for (const engine::Node* child : node->getChildren()) {
            expectTextsWithinTheWidth(child, width);
        }
    }

    // A failed ASSERT in here returns from this method only; the test goes on to the next screen.
    void capture(const char* screen) {
        SCOPED_TRACE(screen);
        expectTextsWithinTheWidth(running(), engine::Director::shared()->getVisibleSize().width);
        harness.step();
        engine::Image* frame = harness.captureFrame();
        ASSERT_NE(frame, nullptr);
        // The frame is captured and checked for null even when the variable is unset; only the
        // saving depends on it.
        if (const char* dir = std::getenv("TESSERA_RENDER_DIR")) {
            const std::string name = std::string(dir) + "/" + tessera::getLanguageCode() + "_" + screen + ".png";
            EXPECT_TRUE(frame->saveToFile(name));
        }
    }
};

TEST_P(LocalizedRenderTest, HomeShopSettingsAndClassicAreDrawn) {
    StateManager::shared()->updateDateRecords(1280);
    buildHome();
    harness.advance(1.0f);
    // The expected text comes from the same localized key, so the check holds in each language
    // without a table of translations here.
    EXPECT_EQ(node<engine::Label>(home, "label_level")->getString(), tessera::formatLocalized("LEVEL_NUMBER", {1}));
    capture("home");

    tap(home, "btn_shop");
    settle();
    // Has to be an ASSERT, since the taps below call front(), which is undefined on an empty
    // vector.
    ASSERT_EQ(dialogsOf<ShopDialog>().size(), 1u);
    capture("shop");
    tap(dialogsOf<ShopDialog>().front(), "btn_back");
    settle();
    ASSERT_TRUE(dialogsOf<ShopDialog>().empty());

    tap(home, "btn_settings");
    ASSERT_TRUE(stepUntil([] { return dynamic_cast<SettingsScene*>(running()) != nullptr; }, 3.0f));
    harness.advance(1.5f);
    capture("settings");
    tap(running(), "btn_back");
    ASSERT_TRUE(stepUntil([] { return dynamic_cast<HomeScene*>(running()) != nullptr; }, 3.0f));
    // Waits out the home scene's fade and half a second more before the next tap.
    harness.advance(HomeScene::kFadeSeconds + 0.5f);

    tap(running(), "btn_classic");
    ASSERT_TRUE(stepUntil([] { return dynamic_cast<GameScene*>(running()) != nullptr; }, 4.0f));
    harness.advance(3.0f);
    capture("classic");
}

// Gives the suffix of each test's name, which googletest requires to be unique and made of
// letters, digits or underscores. A language without a case here still gets a valid name from its
// enum number, such as Language7 for value 7.
std::string languageName(const ::testing::TestParamInfo<engine::LanguageType>& info) {
    switch (info.param) {
    case engine::LanguageType::Russian:
        return "Russian";
    case engine::LanguageType::Japanese:
        return "Japanese";
    case engine::LanguageType::German:
        return "German";
    case engine::LanguageType::ChineseTraditional:
        return "TraditionalChinese";
    default:
        return "Language" + std::to_string(static_cast<int>(info.param));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LocalizedRenderTest,
                         ::testing::Values(engine::LanguageType::Russian, engine::LanguageType::Japanese,
                                           engine::LanguageType::German, engine::LanguageType::ChineseTraditional),
                         languageName);

} // namespace
} // namespace hometest
