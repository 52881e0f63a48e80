/*
 * Builds the masked dialog frame in code and from a layout, and checks its parts, its title, its
 * background and what happens when pictures or the size are bad. A frame consists of a box
 * picture, an optional title and the active skin's background, which is clipped by a mask picture.
 * Most tests read these parts back through getters. The last one draws a frame offscreen and
 * compares pixels, since only the drawn result shows that the mask really cuts the background.
 */
#include "shell/MaskDialog.h"

#include "../support/OffscreenPixelTest.h"
#include "DialogFixture.h"

#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Printers.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/layout/CustomNodeMaker.h"

namespace {

using engine::Size;

engine::SpriteFrame* frameNamed(const char* name) {
    return engine::SpriteFrameCache::shared().getSpriteFrameByName(name);
}

/// The top edge of a node in its parent's space.
float topEdge(const engine::Node* node) {
    // Works for any anchor and scale. A node at y 446 with anchor 0.5, height 40 and scale 1 has
    // its top at 446 + 0.5 * 40 = 466.
    return node->getPosition().y + (1 - node->getAnchorPoint().y) * node->getContentSize().height * node->getScaleY();
}

class MaskDialogTest : public shelltest::DialogTest {};

TEST_F(MaskDialogTest, ATitledFrameUsesTheTitleBandAndTheSkinsTitleLook) {
    MaskDialog* dialog = tessera::make<MaskDialog>(scene, Size(600, 500), std::string("Settings"));
    ASSERT_NE(dialog, nullptr);
    Skin* skin = SkinManager::shared()->getActiveSkin();

    EXPECT_EQ(dialog->getContentSize(), Size(600, 500));
    EXPECT_EQ(dialog->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    ASSERT_NE(dialog->getFrame(), nullptr);
    EXPECT_EQ(dialog->getFrame()->getSpriteFrame(), frameNamed("dialog/popup_box_title.png"));
    EXPECT_EQ(dialog->getFrame()->getCapInsets(), engine::Rect(36, 110, 16, 56));
    EXPECT_EQ(dialog->getFrame()->getContentSize(), Size(600, 500));
    EXPECT_EQ(dialog->getMask()->getContentSize(), Size(600, 500));
    // The mask is the stencil of the clip and not a picture on show, and it has the full size of
    // the frame.
    EXPECT_EQ(dialog->getClip()->getStencil(), dialog->getMask());
    EXPECT_FLOAT_EQ(dialog->getClip()->getAlphaThreshold(), 0.5f);

    engine::Label* title = tessera::findChildById<engine::Label>(dialog, "title");
    ASSERT_EQ(title, dialog->getTitle());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), tessera::L_STR("Settings"));
    EXPECT_EQ(title->getLocalZOrder(), MaskDialog::kTitleZOrder);
    EXPECT_EQ(title->getTextColor(), skin->getColor4B("titleTextColor"));
    EXPECT_EQ(title->getShadowColor(), skin->getColor4B("titleTextShadowColor"));
    EXPECT_EQ(title->getShadowOffset(), Size(0, -2));
    EXPECT_FLOAT_EQ(tessera::getFontSize(title), 36);
    // The title is centred at half of the width of 600, and its top lies 34 below the top of the
    // frame.
    EXPECT_FLOAT_EQ(title->getPosition().x, 300);
    EXPECT_FLOAT_EQ(topEdge(title), 500 - 34);
}

TEST_F(MaskDialogTest, AFrameWithoutTitleUsesThePlainBoxAndMakesNoLabel) {
    MaskDialog* dialog = tessera::make<MaskDialog>(scene, Size(400, 300), std::string());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getFrame()->getSpriteFrame(), frameNamed("dialog/popup_box.png"));
    EXPECT_EQ(dialog->getTitle(), nullptr);
    // A frame without a title has no node under that id at all, not an empty label.
    EXPECT_EQ(tessera::findChildById<engine::Node>(dialog, "title"), nullptr);
}

TEST_F(MaskDialogTest, ATitleWiderThanTheFrameLessItsSidesIsShrunkToFit) {
    struct Case {
        const char* name;
        const char* title;
        float width;
    };
    const Case kCases[] = {
        {"short", "OK", 600},
        {"long", "A title far too long to fit into this narrow frame of a popup", 400},
        {"frame narrower than the sides", "Title", 100},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MaskDialog* dialog = tessera::make<MaskDialog>(scene, Size(c.width, 300), std::string(c.title));
        ASSERT_NE(dialog, nullptr);
        engine::Label* title = dialog->getTitle();
        ASSERT_NE(title, nullptr);
        const float width = title->getContentSize().width;
        const float room = c.width - MaskDialog::kTitleSideRoom;
        // The title is shrunk by one factor for both axes and is not enlarged. A title 800 wide
        // with room for 300 gets 300 / 800 = 0.375. In the narrowest case the room is negative, so
        // it counts as zero and the scale becomes 0 instead of mirroring the text.
        const float want = width > room ? std::max(room, 0.0f) / width : 1.0f;
        EXPECT_FLOAT_EQ(title->getScaleX(), want);
        EXPECT_FLOAT_EQ(title->getScaleY(), want);
        EXPECT_LE(width * title->getScaleX(), std::max(room, 0.0f) + 0.01f);
        // The top edge stays at 266 whatever the scale, so a shrunken title has to be placed by
        // its scaled height.
        EXPECT_FLOAT_EQ(topEdge(title), 300 - 34);
    }
}

TEST_F(MaskDialogTest, TheBackgroundIsTheCurrentSkinsGameBackground) {
    for (const int id : {0, 1}) {
        Skin* skin = SkinManager::shared()->getSkinById(id);
        // The skin has to be active before the dialog is made, because the dialog takes its
        // background from the skin active at that time.
        SkinManager::shared()->setActive(skin);
        SCOPED_TRACE(skin->getString("name"));
        MaskDialog* dialog = tessera::make<MaskDialog>(scene, Size(500, 400), std::string());
        ASSERT_NE(dialog->getBackground(), nullptr);
        EXPECT_EQ(dialog->getBackground()->getParent(), dialog->getClip());
        EXPECT_EQ(dialog->getBackground()->getTexture(),
                  engine::TextureCache::shared().addImage("res/skins/" + skin->getString("name") + "/bg_game.jpg"));
        // The middle of a frame of 500 by 400, as the clip has the frame's space.
        EXPECT_EQ(dialog->getBackground()->getPosition(), engine::Vec2(250, 200));
    }
}

TEST_F(MaskDialogTest, MissingPicturesLeaveTheirPartsOutAndTheFrameIsStillMade) {
    // With the frame cache emptied, the box and the mask can't be found by name. The title needs
    // no picture and must still appear.
    engine::SpriteFrameCache::shared().removeSpriteFrames();
    engine::testing::LogCapture log;
    MaskDialog* dialog = tessera::make<MaskDialog>(scene, Size(500, 400), std::string("Settings"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getFrame(), nullptr);
    EXPECT_EQ(dialog->getMask(), nullptr);
    EXPECT_NE(dialog->getTitle(), nullptr);
    EXPECT_TRUE(log.contains("dialog/popup_box_title.png"));
    EXPECT_TRUE(log.contains("dialog/popup_mask.png"));
    // Runs a frame to show that the dialog also gets through an update without its box and its
    // mask.
    harness.step();
}

TEST_F(MaskDialogTest, TheLayoutElementMakesTheFrameFromItsSizeAndTitle) {
    // The title is a placeholder that is filled from the parameters, so the test covers the
    // substitution as well as the attribute.
    engine::Node* root = tessera::makeNodeWithXmlData(scene, R"(
        <Container>
            <MaskDialog id="frame" size="640,480" title="${key}">
                <Label id="inside" text="x"/>
            </MaskDialog>
        </Container>)",
                                                      {{"key", "Settings"}});
    auto* dialog = tessera::findChildById<MaskDialog>(root, "frame");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getContentSize(), Size(640, 480));
    EXPECT_EQ(dialog->getFrame()->getContentSize(), Size(640, 480));
    ASSERT_NE(dialog->getTitle(), nullptr);
    EXPECT_EQ(dialog->getTitle()->getString(), tessera::L_STR("Settings"));
    EXPECT_NE(tessera::findChildById<engine::Label>(dialog, "inside"), nullptr) << "children go inside the frame";
}

TEST_F(MaskDialogTest, AMalformedSizeLogsOnceAndMakesAFrameOfSizeZero) {
    engine::testing::LogCapture log;
    engine::Node* root = tessera::makeNodeWithXmlData(scene, R"(
        <Container>
            <MaskDialog id="frame" size="wide,tall"/>
            <Label id="after" text="still built"/>
        </Container>)",
                                                      nullptr);
    auto* dialog = tessera::findChildById<MaskDialog>(root, "frame");
    ASSERT_NE(dialog, nullptr);
    // Neither part of the size is a number, so both become 0. The complaint is logged once for the
    // whole attribute and not once for each part.
    EXPECT_EQ(dialog->getContentSize(), Size(0, 0));
    EXPECT_EQ(dialog->getTitle(), nullptr);
    EXPECT_EQ(log.count("MaskDialog size"), 1u);
    // A bad size must not stop the layout, so the element after the frame is still built.
    EXPECT_NE(tessera::findChildById<engine::Label>(root, "after"), nullptr);
}

// The mask on a 200 x 200 frame: the skin's background shows inside it and nothing in its rounded corner.
class MaskDialogPixelTest : public testsupport::OffscreenPixelTest {
protected:
    void SetUp() override {
        OffscreenPixelTest::SetUp();
        // The base may have skipped the test. The saved paths then stay empty, which tells
        // TearDown() that there is nothing to undo.
        if (IsSkipped()) {
            return;
        }
        // The old paths are saved before they are replaced, since TearDown() puts them back for
        // the tests that follow.
        m_paths = engine::FileUtils::shared().getSearchPaths();
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/", TESSERA_BUILD_RESOURCE_DIR "/"});
        resetSkinManagerForTesting();
        resetSoundsForTesting();
        LevelManager::shared()->curLevel = 1;
    }
    void TearDown() override {
        if (!m_paths.empty()) {
            // Skins, frames and textures loaded through the test's own paths are dropped before
            // the old paths return, so that later tests do not find them in the caches.
            resetSkinManagerForTesting();
            engine::SpriteFrameCache::shared().removeSpriteFrames();
            engine::TextureCache::shared().removeAllTextures();
            engine::FileUtils::shared().setSearchPaths(m_paths);
        }
    }
    // The search paths from before the test. They are empty if the set-up was skipped.
    std::vector<std::string> m_paths;
};

TEST_F(MaskDialogPixelTest, TheBackgroundShowsInsideTheMaskOnly) {
    MaskDialog* dialog = tessera::make<MaskDialog>(scene.get(), Size(160, 160), std::string());
    ASSERT_NE(dialog, nullptr);
    // With its anchor in the middle, the frame covers 20 to 180 on both axes, which the points
    // below rely on.
    dialog->setPosition(100, 100);
    // The frame's opaque body would cover what the mask lets through.
    ASSERT_NE(dialog->getFrame(), nullptr);
    dialog->getFrame()->setVisible(false);
    harness.step();

    engine::RefPtr<engine::Image> bg(new engine::Image());
    // A new image starts with one reference and the RefPtr adds its own. Releasing the first
    // leaves the RefPtr as the only owner.
    bg->release();
    ASSERT_TRUE(bg->initWithImageFile(engine::FileUtils::shared().fullPathForFilename(
        "res/skins/" + SkinManager::shared()->getActiveSkin()->getString("name") + "/bg_game.jpg")));
    // The background is centred on the frame, unscaled: world (100, 100) is its middle pixel.
    const engine::Image::Rgba middle = bg->getPixel(bg->getWidth() / 2, bg->getHeight() / 2);
    expectPixel("inside the mask", {100, 100}, middle);
    // The frame's corner is at (20, 180), so this point lies 1.5 inside it on both axes. It is
    // black because of the mask's rounding and not because the frame ends there.
    expectPixel("in the mask's rounded corner", {21.5f, 178.5f}, {0, 0, 0, 255});
    // Ten to the left of the frame's edge at 20, so a background that spilled over the frame would
    // show here.
    expectPixel("outside the frame", {10, 100}, {0, 0, 0, 255});
}

} // namespace
