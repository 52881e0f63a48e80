// The feedback form drawn for real: two topics ticked and one picture attached.
#include "FeedbackFixture.h"

#include "engine/scene/Sprite.h"

#include <cstdlib>

namespace feedbacktest {
namespace {

// Fills in the feedback form on an offscreen GL backend, captures a frame and reads one pixel
// back, which shows that the attached picture was really drawn. SetUp skips the test when the
// harness has no renderer; otherwise it adds a background sprite to the scene before the form
// opens. The frame goes to disk only when TESSERA_RENDER_DIR is set.
class FeedbackRenderTest : public FeedbackTest {
protected:
    FeedbackRenderTest() : FeedbackTest(engine::testing::Harness::Backend::OffscreenGL) {}

    void SetUp() override {
        FeedbackTest::SetUp();
        if (harness.renderer() == nullptr) {
            GTEST_SKIP() << "no offscreen GL context on this machine";
        }
        engine::Sprite* bg = engine::Sprite::createWithFrameOrFile("res/skins/classic/bg_game.jpg");
        ASSERT_NE(bg, nullptr);
        bg->setPosition(375, 667);
        scene->addChild(bg);
    }
};

TEST_F(FeedbackRenderTest, TwoTopicsAndOnePicture) {
    open();
    tickTopic(0);
    tickTopic(2);
    type("edit_content", "The board froze after a big combo.");
    type("edit_email", "player@example.com");
    attach(0);
    settle();
    harness.step();
    engine::Image* frame = harness.captureFrame();
    ASSERT_NE(frame, nullptr);
    if (const char* dir = std::getenv("TESSERA_RENDER_DIR"); dir != nullptr) {
        EXPECT_TRUE(frame->saveToFile(std::string(dir) + "/feedback_form.png"));
    }
    // The attached picture shows its own colour inside its item.
    const tessera::PictureItem* item = dialog->pictures.at(0);
    // The point lies 30 units below the middle of the item, worked out in the item's own space and
    // then converted, since the pixel is looked up by its place in the scene.
    const engine::Vec2 centre = item->convertToWorldSpace(
        engine::Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2 - 30));
    const engine::Image::Rgba pixel = harness.pixelAt(centre);
    EXPECT_EQ(pixel.r, 0);
    EXPECT_EQ(pixel.g, 120);
    EXPECT_EQ(pixel.b, 200);
}

} // namespace
} // namespace feedbacktest
