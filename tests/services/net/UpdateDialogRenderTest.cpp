#include "../../shell/DialogFixture.h"

#include "services/net/UpdateChecker.h"

#include <nlohmann/json.hpp>

namespace {

// The update dialog with three buttons drawn for real over the game's background. Set TESSERA_RENDER_DIR to keep
// the frame as PNG.
using UpdateDialogRenderTest = shelltest::DialogRenderFixture;

TEST_F(UpdateDialogRenderTest, ThreeButtonsUnderAWrappedMessage) {
    auto* dialog = tessera::show<UpdateDialog>(0.0f);
    ASSERT_NE(dialog, nullptr);
    dialog->bindMessage({{"id", 3},
                         {"title", "A new version"},
                         {"msg", "Version 2 brings a new mode, faster starts and many fixes. Update now to play it."},
                         {"buttons",
                          {{{"title", "Update"}, {"action", "update"}},
                           {{"title", "What is new"}, {"action", "openUrl"}, {"url", "https://news.example.com"}},
                           {{"title", "Later"}, {"action", "cancel"}}}}});
    ASSERT_NE(render("update_dialog"), nullptr);
    // The two picture buttons in their colours, seen beside their titles.
    const engine::Node* content = tessera::findChildById<engine::Node>(dialog, "title")->getParent();
    const engine::Image::Rgba green = harness.pixelAt(content->getChildByTag(0)->convertToWorldSpace({40, 69}));
    const engine::Image::Rgba blue = harness.pixelAt(content->getChildByTag(1)->convertToWorldSpace({40, 69}));
    EXPECT_GT(green.g, green.r);
    EXPECT_GT(green.g, green.b);
    EXPECT_GT(blue.b, blue.r);
    EXPECT_GT(blue.b, blue.g);
}

} // namespace
