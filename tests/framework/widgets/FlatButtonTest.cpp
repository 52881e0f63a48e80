/*
 * Checks a button composed of optional backgrounds, icon and label: layout, look in each state,
 * clicks and animations. Setters only mark the layout as stale; the next draw or a size query runs
 * it once, so the tests step the harness or ask for the size before reading positions. The fixture
 * registers small sprite frames and writes image files of different sizes, so that a measured size
 * tells which source was used. Touches go through the harness and sounds through a recorder, which
 * shows the order of sound and callback.
 */
#include "framework/widgets/FlatButton.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/Printers.h"
#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"
#include "framework/i18n/detail/LocalizationTesting.h"
#include "framework/scene/NodeTemplates.h"

#include "shell/detail/SoundsTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Size;
using engine::Vec2;
using tessera::FlatButton;

// A scene holding the button under test; sprite frames and files of known sizes; the audio recorder.
class FlatButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This replaces the whole list, with the writable directory first so that the pictures
        // written below are found. TearDown puts the saved list back.
        engine::FileUtils::shared().setSearchPaths(
            {dir(), TESSERA_BUILD_RESOURCE_DIR "/", TESSERA_SOURCE_DIR "/resources/"});
        resetSoundsForTesting();
        audio = engine::testing::AudioRecorder::install();
        scene = harness.runScene(engine::Scene::create());

        image = makeImage(64, 64);
        texture = engine::RefPtr<engine::Texture>(new engine::Texture());
        // The RefPtr keeps its own reference, so the one from new is released.
        texture->release();
        ASSERT_TRUE(texture->initWithImage(image.get()));
        // The normal and pressed frames have equal sizes, so swapping them does not disturb the
        // layout.
        addFrame("icon_nor.png", {0, 0, 20, 30});
        addFrame("icon_click.png", {20, 0, 20, 30});
        addFrame("btn_nor.png", {0, 30, 32, 32});
        addFrame("btn_click.png", {32, 30, 32, 32});
        // This name also exists as a 50 x 50 file, written below. The two sizes reveal which of
        // them a button picked.
        addFrame("both.png", {0, 0, 10, 10});
        ASSERT_TRUE(makeImage(12, 14)->saveToFile(dir() + "file_only.png"));
        ASSERT_TRUE(makeImage(50, 50)->saveToFile(dir() + "both.png"));
        // "flat" has a disabled picture and neither a normal nor a pressed one, which tests that
        // the three are looked up independently.
        ASSERT_TRUE(makeImage(16, 16)->saveToFile(dir() + "flat_disable.png"));
    }
    void TearDown() override {
        // Frames, sounds, language and search paths are global, so leftovers would change the
        // lookups of later tests.
        engine::SpriteFrameCache::shared().removeSpriteFrames();
        engine::AudioEngine::end();
        resetSoundsForTesting();
        tessera::detail::resetLocalizationForTesting();
        engine::FileUtils::shared().setSearchPaths(m_paths);
    }

    // The slash at the end lets callers append a file name directly.
    std::string dir() const { return harness.getWritablePath().string() + "/"; }
    // Makes an opaque white picture: four bytes of 255 for each pixel. EXPECT_TRUE does not stop
    // the test, so a failure still returns the image object.
    static engine::RefPtr<engine::Image> makeImage(int w, int h) {
        engine::RefPtr<engine::Image> made(new engine::Image());
        made->release();
        std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4), 255);
        EXPECT_TRUE(made->initWithRawData(pixels.data(), pixels.size(), w, h, engine::PixelFormat::RGBA8888));
        return made;
    }
    void addFrame(const std::string& name, const engine::Rect& rect) {
        engine::SpriteFrameCache::shared().addSpriteFrame(engine::SpriteFrame::createWithTexture(texture.get(), rect),
                                                          name);
    }
    // Compares the displayed frame with the cached one of that name, which tells the normal icon
    // from the pressed one although both are 20 x 30.
    bool shows(engine::Sprite* sprite, const std::string& frame) const {
        return sprite->isFrameDisplayed(engine::SpriteFrameCache::shared().getSpriteFrameByName(frame));
    }
    FlatButton* makeButton(const std::string& iconName = "") {
        FlatButton* button = tessera::make<FlatButton>(scene, iconName);
        button->setPosition(300, 300);
        return button;
    }
    // Counts by a part of the path, so other sounds do not disturb the result.
    size_t clickSounds() const {
        size_t count = 0;
        for (const std::string& path : audio->playedPaths()) {
            if (path.find("e_common_click") != std::string::npos) {
                ++count;
            }
        }
        return count;
    }
    // Touches just inside the button's corner, converted to world space so that position and scale
    // are taken into account. The button therefore needs a size larger than 1 x 1. The frame that
    // follows lets the pressed look take effect.
    void press(FlatButton* button) {
        harness.touchDown(button->convertToWorldSpace({1, 1}));
        harness.step();
    }
    // Lifts the finger at the same place inside the button, so press() followed by this amounts to
    // a click.
    void release(FlatButton* button) {
        harness.touchUp(button->convertToWorldSpace({1, 1}));
        harness.step();
    }

    // Declared ahead of the harness and so initialised first: it holds the search paths as they
    // were before the harness was built and SetUp replaced them.
    std::vector<std::string> m_paths = engine::FileUtils::shared().getSearchPaths();
    engine::testing::Harness harness;
    std::shared_ptr<engine::testing::AudioRecorder> audio;
    engine::Scene* scene = nullptr;
    engine::RefPtr<engine::Image> image;
    engine::RefPtr<engine::Texture> texture;
};

TEST_F(FlatButtonTest, ManySettersCostOneLayoutPass) {
    FlatButton* button = makeButton("icon");
    // Creating the button may already have cost passes, so the test counts from here.
    const uint64_t before = button->getLayoutPassCount();
    button->setText("Play", 30);
    button->setTextMargin(4);
    button->setIconScale(2);
    button->setPadding({1, 2, 3, 4});
    button->setIconOffset({1, 1});
    button->setLabelOffset({0, 2});
    button->setUnderlineOffset(1);
    button->setTextAlign(FlatButton::kTextAlignHorizontal);
    EXPECT_EQ(button->getLayoutPassCount(), before) << "setters only mark the layout";
    harness.step();
    // The second frame shows that the mark is cleared: nothing changed in between, so no further
    // pass may run.
    harness.step();
    EXPECT_EQ(button->getLayoutPassCount(), before + 1) << "one pass at the next draw, none after";
    // Marks the layout again. The first of the two queries below must run the pass to give a
    // correct size, and the second must find it done.
    button->setTextMargin(8);
    (void)button->getContentSize();
    (void)button->getContentSize();
    EXPECT_EQ(button->getLayoutPassCount(), before + 2) << "a size query runs the pending pass once";
}

TEST_F(FlatButtonTest, ImageNamesAndTheFrameThenFileRule) {
    struct Case {
        const char* name;
        const char* icon;
        bool hasIcon;
        Size size;
    };
    // A name without an extension is a base name: "icon" becomes "icon_nor.png". "ng" is shorter
    // than an extension, so the test for one must cope with such a short name. For "both.png" the
    // size 10 x 10 proves that the frame was taken and not the 50 x 50 file.
    const Case cases[] = {
        {"base name takes _nor.png", "icon", true, {20, 30}},
        {"full name from a file", "file_only.png", true, {12, 14}},
        {"a frame wins over a file", "both.png", true, {10, 10}},
        {"two letters count as a base name", "ng", false, {}},
        {"missing image, no icon", "nowhere.png", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlatButton* button = makeButton(c.icon);
        ASSERT_EQ(button->getIcon() != nullptr, c.hasIcon);
        // Without an icon the expected size is the default one, 0 x 0, as these buttons have no
        // label either.
        EXPECT_EQ(button->getContentSize(), c.size) << "the instinct size is the icon's";
    }

    FlatButton* button = makeButton();
    // There are frames for btn_nor.png and btn_click.png, so two of the three backgrounds appear.
    button->setBackground("btn", FlatButton::DEFAULT_BG_INSET);
    EXPECT_NE(button->getBackground(), nullptr);
    ASSERT_NE(button->getClickBackground(), nullptr);
    EXPECT_FALSE(button->getClickBackground()->isVisible());
    EXPECT_EQ(button->getDisabledBackground(), nullptr) << "no btn_disable.png anywhere";
    button->setEnabled(false);
    harness.step();
    EXPECT_TRUE(button->getBackground()->isVisible()) << "without a disabled image nothing changes";

    button->setBackground("flat", engine::Rect());
    // The "btn" background set earlier must be gone, although "flat" has no normal picture to take
    // its place.
    EXPECT_EQ(button->getBackground(), nullptr);
    ASSERT_NE(button->getDisabledBackground(), nullptr) << "from the file flat_disable.png";
    EXPECT_FALSE(button->getDisabledBackground()->isVisible());
    // Enabling first makes the next call a real change of state, and that change brings up the
    // disabled picture.
    button->setEnabled(true);
    button->setEnabled(false);
    EXPECT_TRUE(button->getDisabledBackground()->isVisible());

    button->setBackground("btn_nor.png", engine::Rect());
    EXPECT_NE(button->getBackground(), nullptr);
    EXPECT_EQ(button->getClickBackground(), nullptr) << "a full name has no pressed image";
    EXPECT_EQ(button->getDisabledBackground(), nullptr);
}

TEST_F(FlatButtonTest, ClickPlaysTheSoundThenCallsBackThenIgnoresClicksForHalfASecond) {
    const engine::testing::LogCapture quiet; // the skin's sheets are not part of this fixture
    FlatButton* button = makeButton("icon");
    // Stores how many click sounds had been played when the callback ran, so one vector shows both
    // the number of calls and their order relative to the sound.
    std::vector<size_t> soundsAtCallback;
    button->setCallBack([&] { soundsAtCallback.push_back(clickSounds()); });

    harness.tapNode(button);
    EXPECT_EQ(soundsAtCallback, std::vector<size_t>{1}) << "the sound plays before the callback";
    harness.advance(0.3f);
    harness.tapNode(button);
    EXPECT_EQ(soundsAtCallback.size(), 1u) << "a click 0.3 s later is ignored";
    EXPECT_EQ(clickSounds(), 1u) << "ignored entirely, sound included";
    // This wait is longer than half a second even when measured from the ignored click, so the
    // result does not depend on whether that click restarts the guard.
    harness.advance(0.6f);
    harness.tapNode(button);
    EXPECT_EQ(soundsAtCallback, (std::vector<size_t>{1, 2}));
}

TEST_F(FlatButtonTest, AnEmptyCallbackOnlyPlaysTheSoundAndStartsTheGuard) {
    FlatButton* button = makeButton("icon");
    // Calling an empty std::function throws, so the button has to check for one before the call.
    button->setCallBack(std::function<void()>());
    harness.tapNode(button);
    EXPECT_EQ(clickSounds(), 1u);
    // No time is advanced between the taps, so the second falls within the guard that the first
    // one started.
    harness.tapNode(button);
    EXPECT_EQ(clickSounds(), 1u) << "guarded";
}

TEST_F(FlatButtonTest, ACallbackMayRemoveTheButton) {
    FlatButton* button = makeButton("icon");
    bool called = false;
    button->setCallBack([&] {
        called = true;
        // The scene may hold the last reference, so the button can be destroyed while its own
        // click is still being handled. It must stay valid until the handler has finished.
        button->removeFromParent();
    });
    harness.tapNode(button);
    // Runs past the half second of the click guard, so that anything still waiting for its end
    // comes due with the button gone.
    harness.advance(0.6f);
    EXPECT_TRUE(called);
}

TEST_F(FlatButtonTest, PressedIconSwitchAndInnerOffset) {
    FlatButton* button = makeButton("icon");
    button->setClickInnerOffset({0, -3});
    // The layout has to run before the icon's resting position is read.
    harness.step();
    const Vec2 home = button->getIcon()->getPosition();
    EXPECT_TRUE(shows(button->getIcon(), "icon_nor.png"));
    press(button);
    EXPECT_TRUE(shows(button->getIcon(), "icon_click.png"));
    // The offset is added to the resting position while pressed and taken back in full on release;
    // otherwise the icon would drift with each click.
    EXPECT_EQ(button->getIcon()->getPosition(), home + Vec2(0, -3));
    EXPECT_EQ(button->getOpacity(), 255) << "a pressed icon is the look, no fade";
    release(button);
    EXPECT_TRUE(shows(button->getIcon(), "icon_nor.png"));
    EXPECT_EQ(button->getIcon()->getPosition(), home);
}

TEST_F(FlatButtonTest, AButtonWithNothingToSwapFadesWhilePressed) {
    // This full file name has no pressed variant and there is no background, so fading is the only
    // feedback left.
    FlatButton* button = makeButton("file_only.png");
    EXPECT_TRUE(button->fadeOnClick());
    press(button);
    // 102 is 40% of 255.
    EXPECT_EQ(button->getOpacity(), 102);
    release(button);
    EXPECT_EQ(button->getOpacity(), 255);
}

TEST_F(FlatButtonTest, SelectedKeepsThePressedLook) {
    FlatButton* button = makeButton();
    button->setBackground("btn", engine::Rect());
    // This button has no icon or label, so the fixed size makes sure that the point press()
    // touches lies inside it.
    button->setContentSize({100, 60});
    button->setSelected(true);
    EXPECT_TRUE(button->getClickBackground()->isVisible());
    EXPECT_FALSE(button->getBackground()->isVisible());
    // Releasing normally brings back the normal background, so this checks that the selected state
    // takes precedence over it.
    press(button);
    release(button);
    EXPECT_TRUE(button->getClickBackground()->isVisible()) << "release keeps the selected look";
    button->setSelected(false);
    EXPECT_FALSE(button->getClickBackground()->isVisible());
    EXPECT_TRUE(button->getBackground()->isVisible());
}

TEST_F(FlatButtonTest, ClickMaskShowsWhilePressedAndTakesTheButtonsShape) {
    FlatButton* button = makeButton("icon");
    button->setBackground("btn", engine::Rect());
    button->setContentSize({100, 60});
    button->enableBtnClickMask({255, 255, 255, 80});
    engine::ClippingNode* mask = button->getClickMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_FALSE(mask->isVisible());
    // The high order places the mask above the button's other content, which it has to tint.
    EXPECT_EQ(mask->getLocalZOrder(), 999);
    EXPECT_FLOAT_EQ(mask->getAlphaThreshold(), 0.9f);
    ASSERT_NE(mask->getChildByName("clipping_mask"), nullptr);
    // The coloured layer covers the whole button; the stencil then cuts it to the visible shape.
    EXPECT_EQ(mask->getChildByName("clipping_mask")->getContentSize(), Size(100, 60));

    // The stencil is examined after a frame, once the layout it has to match is done.
    harness.step();
    ASSERT_NE(mask->getStencil(), nullptr);
    ASSERT_EQ(mask->getStencil()->getChildrenCount(), 2u) << "the pressed background and the icon";
    // The stencil holds its own nodes, so their size and place must follow the originals. A
    // mismatch would let the tint spill over the edge or miss a part of the button.
    EXPECT_EQ(mask->getStencil()->getChildren().at(0)->getContentSize(),
              button->getClickBackground()->getContentSize());
    EXPECT_EQ(mask->getStencil()->getChildren().at(1)->getPosition(), button->getIcon()->getPosition());

    press(button);
    EXPECT_TRUE(mask->isVisible());
    release(button);
    EXPECT_FALSE(mask->isVisible());
}

TEST_F(FlatButtonTest, AFixedSizeIsKeptAndTheContentCentredInThePadding) {
    FlatButton* button = makeButton("icon");
    EXPECT_EQ(button->getContentSize(), Size(20, 30)) << "unfixed: the instinct size";
    // The size is not fixed yet, so it follows the scaled icon: 20 x 30 becomes 40 x 60.
    button->setIconScale(2);
    EXPECT_EQ(button->getContentSize(), Size(40, 60)) << "and again at each layout";

    button->setContentSize({200, 80});
    // The first value is taken from the top and the last from the left. The background then spans
    // x from 40 to 200 and y from 0 to 70, which gives the size 160 x 70 and the centre (120, 35)
    // expected below. The icon follows the padding in y alone.
    button->setPadding({10, 0, 0, 40});
    button->setBackground("btn", engine::Rect());
    EXPECT_EQ(button->getContentSize(), Size(200, 80));
    EXPECT_EQ(button->getIcon()->getPosition(), Vec2(100, 35)) << "x at the middle; y centred in the padding";
    EXPECT_EQ(button->getBackground()->getContentSize(), Size(160, 70));
    EXPECT_EQ(button->getBackground()->getPosition(), Vec2(120, 35));
    button->setContentSize({0, 0});
    EXPECT_EQ(button->getContentSize(), Size(0, 0)) << "a zero size does not unfix it";
}

// Two buttons that differ in the margin alone are compared, so the test needs no absolute label
// position, which would depend on the font.
TEST_F(FlatButtonTest, TheMarginLowersALabelWithoutIcon) {
    FlatButton* plain = makeButton();
    plain->setText("Go", 30);
    FlatButton* spaced = makeButton();
    spaced->setText("Go", 30);
    spaced->setTextMargin(10);
    EXPECT_EQ(spaced->getContentSize(), plain->getContentSize()) << "the instinct size leaves the margin out";
    EXPECT_FLOAT_EQ(spaced->getLabel()->getPositionY(), plain->getLabel()->getPositionY() - 10);
}

TEST_F(FlatButtonTest, RightToLeftRowsPutTheLabelFirstAndMirrorOffsets) {
    struct Case {
        engine::LanguageType lang;
        bool labelFirst;
        float labelShiftX;
    };
    // Reading from right to left flips the sign of the horizontal offset, from 5 to -5, while the
    // vertical offset of 3 stays as it is.
    const Case cases[] = {{engine::LanguageType::English, false, 5}, {engine::LanguageType::Arabic, true, -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.lang));
        tessera::setSupportedLangs({engine::LanguageType::English, engine::LanguageType::Arabic});
        // The language is chosen before the buttons are made, so creation and layout both see it.
        tessera::setLang(c.lang);
        FlatButton* plain = makeButton("icon");
        plain->setText("Shop", 30);
        plain->setTextAlign(FlatButton::kTextAlignHorizontal);
        // Differs from the first button in its label offset alone, so the distance between the two
        // labels is the offset as applied.
        FlatButton* shifted = makeButton("icon");
        shifted->setText("Shop", 30);
        shifted->setTextAlign(FlatButton::kTextAlignHorizontal);
        shifted->setLabelOffset({5, 3});
        harness.step();
        EXPECT_EQ(plain->getLabel()->getPositionX() < plain->getIcon()->getPositionX(), c.labelFirst);
        EXPECT_FLOAT_EQ(shifted->getLabel()->getPositionX(), plain->getLabel()->getPositionX() + c.labelShiftX);
        EXPECT_FLOAT_EQ(shifted->getLabel()->getPositionY(), plain->getLabel()->getPositionY() + 3);
        // Each language starts from a fresh state; TearDown repeats this in case an assertion ends
        // the test early.
        tessera::detail::resetLocalizationForTesting();
    }
}

TEST_F(FlatButtonTest, AutoScaleShrinksALongLabelOnly) {
    struct Case {
        const char* text;
        bool shrinks;
    };
    const Case cases[] = {{"A rather long button title", true}, {"Ok", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FlatButton* button = makeButton();
        button->setText(c.text, 30);
        const float width = button->getLabel()->getContentSize().width;
        // Guards the fixture: if a font change put both texts on the same side of 100, one of the
        // two branches would go untested.
        ASSERT_EQ(width > 100, c.shrinks) << "the fixture's texts straddle 100 points";
        button->setContentSize({100, 50});
        button->enableAutoScale(0);
        harness.step();
        // A long label is scaled to fill exactly the button's 100 points, while a short one stays
        // at 1 and is not enlarged.
        EXPECT_FLOAT_EQ(button->getLabel()->getScale(), c.shrinks ? 100 / width : 1.0f);
    }
}

TEST_F(FlatButtonTest, BeatScalesFromTheCurrentScaleAndRestarts) {
    FlatButton* button = makeButton("icon");
    button->setScale(0.5f);
    button->runBeatAnim(1.0f, 3);
    // Time steps with the scale expected after each. The values are factors of the starting scale
    // 0.5: 1.2 gives 0.6, 0.98 gives 0.49, then back to 0.5, and a second, slightly lower swing of
    // 1.18 gives 0.59. One beat lasts 0.8 s.
    const std::pair<float, float> marks[] = {{0.16f, 0.6f},  {0.16f, 0.49f}, {0.08f, 0.5f},
                                             {0.16f, 0.59f}, {0.16f, 0.49f}, {0.08f, 0.5f}};
    for (const auto& [dt, scale] : marks) {
        harness.advance(dt);
        EXPECT_NEAR(button->getScale(), scale, 1e-3f);
    }
    EXPECT_NE(button->getActionByTag(FlatButton::kBeatTag), nullptr);
    // Covers the pause of 1 s between beats and then the 0.16 s up to the first peak.
    harness.advance(1.0f + 0.16f);
    EXPECT_NEAR(button->getScale(), 0.6f, 1e-3f) << "the second beat";
    button->runBeatAnim(1.0f, 1);
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u) << "the new beat replaces the old";
    harness.advance(0.16f);
    // The restart came at the peak, so 0.6 is the new base: 0.6 * 1.2 = 0.72.
    EXPECT_NEAR(button->getScale(), 0.72f, 1e-3f) << "from the scale it had when restarted";
}

TEST_F(FlatButtonTest, FlashKeepsOneSweepAndNeedsAShape) {
    FlatButton* bare = makeButton();
    // The sweep is clipped to the button's background or icon, and with neither there is no shape
    // to clip to.
    bare->runFlashAnim("file_only.png", 1, -1);
    EXPECT_EQ(bare->getChildByName("flashlight"), nullptr) << "no background and no icon: nothing";

    FlatButton* button = makeButton();
    button->setBackground("btn", engine::Rect());
    button->setContentSize({100, 40});
    button->runFlashAnim("file_only.png", 1, -1);
    auto* flash = dynamic_cast<engine::ClippingNode*>(button->getChildByName("flashlight"));
    ASSERT_NE(flash, nullptr);
    engine::Node* firstShape = flash->getStencil();
    button->runFlashAnim("file_only.png", 1, -1);
    size_t flashes = 0;
    // A lookup by name returns a single child, so a second sweep would go unnoticed without
    // counting.
    for (engine::Node* child : button->getChildren()) {
        if (child->getName() == "flashlight") {
            ++flashes;
        }
    }
    EXPECT_EQ(flashes, 1u);
    // The clipping node found before the second call is still the one in use; it got a new
    // stencil, and its light was not doubled.
    EXPECT_NE(flash->getStencil(), firstShape) << "only the shape is replaced";
    ASSERT_EQ(flash->getChildrenCount(), 1u);
    engine::Node* light = flash->getChildren().at(0);
    // The light starts one picture width, 12 for file_only.png, left of the origin, just outside
    // the button.
    EXPECT_FLOAT_EQ(light->getPositionX(), -12);
    harness.advance(0.05f);
    EXPECT_GT(light->getPositionX(), -12) << "the light sweeps";
}

} // namespace
