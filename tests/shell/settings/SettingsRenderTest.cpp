// One offscreen frame of each screen, for its developer to look at (kept when TESSERA_RENDER_DIR is set).
#include "SettingsFixture.h"

#include "engine/render/Image.h"

#include "shell/AboutDialog.h"

#include <cstdlib>

namespace {

using namespace settingstest;

class SettingsRenderTest : public SettingsTest {
protected:
    // Asks for the offscreen GL backend, as captureFrame() is to deliver a drawn picture.
    SettingsRenderTest() : SettingsTest(engine::testing::Harness::Backend::OffscreenGL) {}

    void SetUp() override {
        SettingsTest::SetUp();
        // Checked after the base SetUp has finished: GoogleTest runs TearDown for a skipped test
        // too, and that uses the server made there.
        if (harness.renderer() == nullptr) {
            GTEST_SKIP() << "no offscreen GL context on this machine";
        }
    }

    static void scrollToEnd(const engine::Node* root) {
        auto* list = tessera::findChildById<engine::ui::ListView>(root, "list_view");
        ASSERT_NE(list, nullptr);
        // The size is cast to a signed type before 1 is taken off, so an empty list gives -1 and
        // not a huge index.
        list->jumpToItem(static_cast<ssize_t>(list->getItems().size()) - 1, {0.5f, 0}, {0.5f, 0});
    }

    void render(const char* name) {
        settle();
        harness.step();
        engine::Image* frame = harness.captureFrame();
        ASSERT_NE(frame, nullptr);
        // Without the variable the frame is still drawn and checked for null, but nothing is
        // written.
        if (const char* dir = std::getenv("TESSERA_RENDER_DIR")) {
            EXPECT_TRUE(frame->saveToFile(std::string(dir) + "/" + name + ".png"));
        }
    }
};

TEST_F(SettingsRenderTest, TheSettingsScreenAndTheAboutPage) {
    // The fixture has marked the unlocked skins as seen, so the one unlocked here is the only
    // unseen one. It has to happen before the settings scene is built.
    SkinManager* skins = SkinManager::shared();
    for (Skin* skin : skins->getSkins()) {
        if (skins->isLocked(skin)) {
            skins->unlockSkin(skin); // a red dot on the theme row
            break;
        }
    }
    Settings::set(Settings::kSoundOn, false);
    pushSettings();
    render("settings_scene");
    scrollToEnd(settings);
    render("settings_scene_end");
    AboutDialog* about = tessera::show<AboutDialog>();
    ASSERT_NE(about, nullptr);
    render("about_dialog");
    scrollToEnd(about);
    render("about_dialog_end");
}

} // namespace
