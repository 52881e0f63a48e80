#include "DialogFixture.h"

#include "engine/render/Image.h"
#include "engine/text/Label.h"

#include "shell/BackConfirmDialog.h"
#include "shell/DeleteDataDialog.h"

#include <functional>

namespace {

// The dialogs drawn for real over the game's background. Set TESSERA_RENDER_DIR to keep the frames as PNG.
class DialogRenderTest : public shelltest::DialogRenderFixture {
protected:
    /// The frame's cream body shows at a point inside the popup, not the dimmed game behind it.
    void expectFrameBodyAt(engine::Vec2 at) {
        const engine::Image::Rgba got = harness.pixelAt(at);
        EXPECT_GT(got.r, 235);
        EXPECT_GT(got.g, 225);
        EXPECT_GT(got.b, 190);
    }
};

TEST_F(DialogRenderTest, TheLeavingQuestionOverTheGame) {
    ASSERT_NE(tessera::show<BackConfirmDialog>(std::string("Exit Game?")), nullptr);
    ASSERT_NE(render("back_confirm_dialog"), nullptr);
    expectFrameBodyAt({375 - 310 + 30, 667 - 100});
}

TEST_F(DialogRenderTest, TheDeleteDataWarningPage) {
    auto* page = tessera::show<DeleteDataDialog>(DeleteDataDialog::kWarningPage);
    ASSERT_NE(page, nullptr);
    ASSERT_NE(render("delete_data_dialog"), nullptr);
    expectFrameBodyAt({375 - 310 + 30, 667});
}

} // namespace
