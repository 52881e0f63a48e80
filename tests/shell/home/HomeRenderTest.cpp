#include "HomeFixture.h"

#include "engine/render/Image.h"

#include "shell/SettingsScene.h"

#include <cstdlib>

namespace hometest {
namespace {

/// Home and the settings drawn for real; skips where there is no offscreen GL context.
class HomeRenderTest : public HomeTest {
protected:
    HomeRenderTest() : HomeTest(engine::testing::Harness::Backend::OffscreenGL) {}

    void SetUp() override {
        HomeTest::SetUp();
        if (harness.renderer() == nullptr) {
            GTEST_SKIP() << "no offscreen GL context on this machine";
        }
    }

    /// A frame, kept as <name>.png in TESSERA_RENDER_DIR when that is set.
    engine::Image* capture(const char* name) {
        harness.step();
        engine::Image* frame = harness.captureFrame();
        EXPECT_NE(frame, nullptr);
        if (const char* dir = std::getenv("TESSERA_RENDER_DIR"); dir != nullptr && frame != nullptr) {
            EXPECT_TRUE(frame->saveToFile(std::string(dir) + "/" + name + ".png"));
        }
        return frame;
    }
};

TEST_F(HomeRenderTest, HomeAndSettingsAreDrawn) {
    StateManager::shared()->updateDateRecords(1280);
    buildHome();
    harness.advance(1.0f);
    EXPECT_NE(capture("home"), nullptr);

    tap(home, "btn_settings");
    harness.advance(1.5f);
    ASSERT_NE(dynamic_cast<SettingsScene*>(running()), nullptr);
    EXPECT_NE(capture("settings"), nullptr);
}

} // namespace
} // namespace hometest
