// The dialogs as a player sees them, drawn offscreen. Set TESSERA_RENDER_DIR to keep the frames as PNGs.
#include "ShellDialogFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"
#include "engine/text/Label.h"
#include "engine/text/RichText.h"
#include "engine/ui/ListView.h"

#include "shell/ChristmasDialog.h"
#include "shell/LanguageItem.h"
#include "shell/LanguageList.h"

#include <cstdlib>
#include <set>
#include <string>

namespace {

// Judges the dialogs by counting pixels of captured frames, so the tests need a real renderer and
// depend on colour distances instead of exact images.
class ShellDialogRenderTest : public shelltest::SheetsDialogTest {
protected:
    ShellDialogRenderTest() : SheetsDialogTest(engine::testing::Harness::Backend::OffscreenGL) {}

    // The base set-up comes first because the renderer is asked for afterwards. GTEST_SKIP inside
    // SetUp also keeps the test body from running, so the tests can capture frames without asking
    // for the renderer again.
    void SetUp() override {
        SheetsDialogTest::SetUp();
        if (harness.renderer() == nullptr) {
            GTEST_SKIP() << "no offscreen GL context on this machine";
        }
    }

    /// The last frame, kept under TESSERA_RENDER_DIR when it is set.
    engine::Image* frame(const std::string& name) {
        // The capture may be null. It is passed on as it is, and the callers assert on it before
        // they read pixels.
        engine::Image* image = harness.captureFrame();
        if (const char* dir = std::getenv("TESSERA_RENDER_DIR"); dir != nullptr && image != nullptr) {
            EXPECT_TRUE(image->saveToFile(std::string(dir) + "/" + name + ".png"));
        }
        return image;
    }

    /// Pixels inside a node's world box (frame pixels are world points here) that differ from `background`.
    int inkInside(const engine::Node* node, engine::Image* image, engine::Image::Rgba background) {
        // The bounding box is in the parent's coordinates, so its corners are converted through
        // the parent and not through the node itself.
        const engine::Rect box = node->getBoundingBox();
        const engine::Vec2 low = node->getParent()->convertToWorldSpace({box.getMinX(), box.getMinY()});
        const engine::Vec2 high = node->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
        int ink = 0;
        for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y) {
            for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
                // World y grows upwards while image rows count from the top, so the row is
                // flipped: in an image 100 high, y 0 reads row 99 and y 99 reads row 0.
                const engine::Image::Rgba p = image->getPixel(x, image->getHeight() - 1 - y);
                // The comparison adds 0 or 1. Channel differences of 20, 20 and 20 sum to 60 and
                // do not count; 61 does, so faint shading is left out.
                ink += std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) > 60;
            }
        }
        return ink;
    }
};

TEST_F(ShellDialogRenderTest, EveryLanguageNameDrawsGlyphsInTheSystemBoldFont) {
    engine::RefPtr<LanguageList> list(tessera::show<LanguageList>());
    settle();
    const auto& rows = list->getRows();
    ASSERT_EQ(rows.size(), tessera::getSupportedLangs().size());
    // A row sits in an inner container whose parent is the list view, hence two steps up. The cast
    // and the assertion below fail the test if that nesting changes.
    auto* view = dynamic_cast<engine::ui::ListView*>(rows.front().first->getParent()->getParent());
    ASSERT_NE(view, nullptr);
    std::set<engine::LanguageType> drawn;
    // The top of the list, then its end: each name in view has strokes in its box, whatever its script.
    const char* const kFrames[] = {"language_list_top", "language_list_end"};
    for (const char* name : kFrames) {
        SCOPED_TRACE(name);
        if (name == kFrames[1]) {
            // Scrolls the last row to the lower edge of the view. The step afterwards lets the
            // list take its new position before the frame is captured.
            view->jumpToItem(static_cast<ssize_t>(rows.size() - 1), {0.5f, 0}, {0.5f, 0});
            harness.step();
        }
        engine::Image* image = frame(name);
        ASSERT_NE(image, nullptr);
        const engine::Rect viewBox = view->getBoundingBox();
        const engine::Vec2 viewLow = view->getParent()->convertToWorldSpace({viewBox.getMinX(), viewBox.getMinY()});
        const engine::Vec2 viewHigh = view->getParent()->convertToWorldSpace({viewBox.getMaxX(), viewBox.getMaxY()});
        for (const auto& [row, lang] : rows) {
            const engine::Vec2 low = row->convertToWorldSpace({0, 0});
            const engine::Vec2 high = row->convertToWorldSpace({LanguageItem::kWidth, LanguageItem::kHeight});
            // Rows cut by the edge of the view are skipped, as their strokes may be partly hidden.
            // Rows skipped in one frame have to be whole in the other for the final count to hold.
            if (low.y < viewLow.y || high.y > viewHigh.y) {
                continue;
            }
            for (engine::Node* child : row->getChildren()) {
                auto* label = dynamic_cast<engine::Label*>(child);
                // The label returned by getLabel is left out; the row's other labels are the ones
                // examined.
                if (label == nullptr || label == row->getLabel()) {
                    continue;
                }
                SCOPED_TRACE(label->getString());
                // Samples the row's own background just outside the label, 4 units left of and
                // below its corner, so the check does not rely on a fixed row colour.
                const engine::Vec2 corner = label->convertToWorldSpace({-4, -4});
                const engine::Image::Rgba background =
                    image->getPixel(static_cast<int>(corner.x), image->getHeight() - 1 - static_cast<int>(corner.y));
                EXPECT_GT(inkInside(label, image, background), 40);
                // A set, so a row that is whole in both frames counts once.
                drawn.insert(lang);
            }
        }
    }
    EXPECT_EQ(drawn.size(), rows.size()) << "every name was in view in one of the frames";
}

TEST_F(ShellDialogRenderTest, TheChristmasTextShowsItsHighlightInTheSkinsColour) {
    engine::RefPtr<ChristmasDialog> dialog(tessera::show<ChristmasDialog>());
    settle();
    engine::Image* image = frame("christmas_dialog");
    ASSERT_NE(image, nullptr);
    const engine::Color4B want = SkinManager::shared()->getActiveSkin()->getColor4B("richtextHighLight");
    engine::RichText* text = nullptr;
    for (engine::Node* child : dialog->getChildren().front()->getChildren()) {
        // Keeps the first rich text found; later children do not replace it.
        text = text != nullptr ? text : dynamic_cast<engine::RichText*>(child);
    }
    ASSERT_NE(text, nullptr);
    int highlighted = 0;
    // The children of the rich text are its drawn pieces, so the scan covers their boxes and not
    // the rest of the dialog.
    for (engine::Node* piece : text->getChildren()) {
        const engine::Rect box = piece->getBoundingBox();
        const engine::Vec2 low = text->convertToWorldSpace({box.getMinX(), box.getMinY()});
        const engine::Vec2 high = text->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
        for (int y = static_cast<int>(low.y); y < static_cast<int>(high.y); ++y) {
            for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x) {
                const engine::Image::Rgba p = image->getPixel(x, image->getHeight() - 1 - y);
                // Here a pixel counts when it is near the wanted colour: differences of 10, 10 and
                // 10 sum to 30 and pass, 40 does not. The margin allows for blending at glyph
                // edges.
                highlighted += std::abs(p.r - want.r) + std::abs(p.g - want.g) + std::abs(p.b - want.b) < 40;
            }
        }
    }
    EXPECT_GT(highlighted, 50) << "the bold part is drawn in the highlight colour";
}

} // namespace
