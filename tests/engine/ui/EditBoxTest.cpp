#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Printers.h"
#include "engine/text/Label.h"
#include "engine/testing/Harness.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/TextInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

class Recorder : public EditBoxDelegate {
public:
    std::vector<std::string> calls;
    void editBoxEditingDidBegin(EditBox*) override { calls.emplace_back("began"); }
    void editBoxEditingDidEnd(EditBox*) override { calls.emplace_back("ended"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { calls.push_back("changed:" + text); }
    void editBoxReturn(EditBox*) override { calls.emplace_back("return"); }
    void editBoxEditingDidEndWithAction(EditBox*, EditBoxEndAction action) override {
        calls.push_back(action == EditBoxEndAction::RETURN ? "endedWith:return" : "endedWith:other");
    }
};

class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = harness.runScene(Scene::create());
        box = EditBox::create({300, 60}, Node::create());
        box->setPosition(375, 600);
        box->setDelegate(&recorder);
        box->setInputMode(EditBox::InputMode::SINGLE_LINE);
        scene->addChild(box);
    }
    TextInput* keyboard() { return TextInput::shared(); }

    // Declared first: the box, ended by the harness's teardown, still reports to it.
    Recorder recorder;
    engine::testing::Harness harness;
    Scene* scene = nullptr;
    EditBox* box = nullptr;
};

TEST_F(EditBoxTest, TapTypeReturnReportsInOrder) {
    harness.tap({375, 600});
    ASSERT_TRUE(box->isEditing());
    EXPECT_EQ(keyboard()->getClient(), box);
    keyboard()->insertText("hi");
    keyboard()->deleteBackward();
    keyboard()->insertReturn();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"began", "changed:hi", "changed:h", "return", "ended",
                                                        "endedWith:return"}));
    EXPECT_FALSE(box->isEditing());
    EXPECT_FALSE(keyboard()->isActive());
    keyboard()->insertText("x"); // nobody listens now
    EXPECT_EQ(box->getText(), "h");
}

TEST_F(EditBoxTest, MaxLengthCountsCharactersNotBytes) {
    box->setMaxLength(4);
    box->openKeyboard();
    keyboard()->insertText("ab");
    keyboard()->insertText("\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"); // é, 中, an emoji: only two fit
    EXPECT_EQ(box->getText(), "ab\xC3\xA9\xE4\xB8\xAD");
    keyboard()->insertText("z");
    EXPECT_EQ(recorder.calls.size(), 3u); // began and one change per insert that changed something
    keyboard()->deleteBackward();
    EXPECT_EQ(box->getText(), "ab\xC3\xA9");
    box->setText("123456");
    EXPECT_EQ(box->getText(), "1234");
}

TEST_F(EditBoxTest, ALimitSetAfterTheTextCutsItInsteadOfClearingIt) {
    box->setText("Annabelle");
    box->setMaxLength(4);
    EXPECT_EQ(box->getText(), "Anna");
}

TEST_F(EditBoxTest, TouchOutsideEndsEditingAndSetTextReportsNothing) {
    box->openKeyboard();
    box->setText("code");
    harness.tap({100, 100});
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"began", "ended", "endedWith:other"}));
    EXPECT_EQ(box->getText(), "code");
}

TEST_F(EditBoxTest, ShowsPlaceholderMaskAndCaret) {
    box->setPlaceHolder("Enter text...");
    EXPECT_EQ(box->getDisplayText(), "Enter text...");
    box->setInputFlag(EditBox::InputFlag::PASSWORD);
    box->openKeyboard();
    EXPECT_EQ(box->getDisplayText(), "");
    EXPECT_TRUE(box->isCaretVisible());
    keyboard()->insertText("ab\xC3\xA9");
    EXPECT_EQ(box->getDisplayText(), "\u2022\u2022\u2022");
    harness.advance(0.55f);
    EXPECT_FALSE(box->isCaretVisible());
}

TEST_F(EditBoxTest, LabelShowsPlaceholderOrTextInTheirColoursAndTheCaretFollowsTheText) {
    box->setPlaceHolder("Name");
    box->setPlaceholderFontColor(Color3B(200, 0, 0));
    box->setFontColor(Color3B(0, 0, 200));
    Label* label = box->getDisplayLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Name");
    EXPECT_EQ(label->getTextColor(), Color4B(200, 0, 0, 255));

    box->openKeyboard();
    label = box->getDisplayLabel();
    EXPECT_EQ(label->getString(), "");
    EXPECT_EQ(label->getTextColor(), Color4B(0, 0, 200, 255));
    float emptyCaret = box->getCaretRect().getMinX();
    keyboard()->insertText("abc");
    label = box->getDisplayLabel();
    Rect caret = box->getCaretRect();
    EXPECT_GT(caret.getMinX(), emptyCaret);
    EXPECT_NEAR(caret.getMinX(), label->getPositionX() + label->getContentSize().width, 0.5f);
    EXPECT_GT(caret.size.height, 0);

    // A text wider than the box keeps its end, and the caret, inside the box.
    keyboard()->insertText(std::string(60, 'w'));
    label = box->getDisplayLabel();
    caret = box->getCaretRect();
    EXPECT_LE(caret.getMaxX(), box->getContentSize().width);
    EXPECT_NEAR(label->getPositionX() + label->getContentSize().width, caret.getMinX(), 0.5f);
    EXPECT_LT(label->getPositionX(), 0);
}

TEST_F(EditBoxTest, InputModesFilterTypedCharacters) {
    struct Case {
        const char* name;
        EditBox::InputMode mode;
        const char* typed;
        const char* kept;
    };
    const Case kCases[] = {
        {"numeric", EditBox::InputMode::NUMERIC, "a1b2.", "12"},
        {"decimal", EditBox::InputMode::DECIMAL, "-1.5e", "-1.5"},
        {"single line drops new lines", EditBox::InputMode::SINGLE_LINE, "a\nb", "ab"},
        {"any keeps them", EditBox::InputMode::ANY, "a\nb", "a\nb"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        box->setText("");
        box->setInputMode(c.mode);
        box->openKeyboard();
        keyboard()->insertText(c.typed);
        EXPECT_EQ(box->getText(), c.kept);
        box->closeKeyboard();
    }
}

TEST_F(EditBoxTest, SecondBoxTakesTheKeyboardAndRemovalReleasesIt) {
    EditBox* other = EditBox::create({300, 60}, Node::create());
    scene->addChild(other);
    box->openKeyboard();
    other->openKeyboard();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(keyboard()->getClient(), other);
    other->removeFromParent();
    EXPECT_FALSE(keyboard()->isActive());
}

/// A sprite frame of a w x h texture, in the frame cache under `name`.
void addFrame(const std::string& name, int w, int h) {
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    auto* image = new Image();
    ASSERT_TRUE(image->initWithRawData(pixels.data(), pixels.size(), w, h, PixelFormat::RGBA8888));
    Texture* texture = TextureCache::shared().addImage(image, name);
    image->release();
    SpriteFrameCache::shared().addSpriteFrame(
        SpriteFrame::createWithTexture(texture, Rect(0, 0, static_cast<float>(w), static_cast<float>(h))), name);
}

TEST(CheckBoxTest, ClickTogglesAndReports) {
    engine::testing::Harness harness;
    Scene* scene = harness.runScene(Scene::create());
    addFrame("check_bg.png", 40, 40);
    addFrame("check_cross.png", 30, 30);
    CheckBox* box = CheckBox::create("check_bg.png", "check_cross.png", Widget::TextureResType::PLIST);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentSize(), Size(40, 40)); // the background's
    ASSERT_NE(box->getRendererFrontCross(), nullptr);
    EXPECT_FALSE(box->getRendererFrontCross()->isVisible());
    box->setPosition(100, 100);
    scene->addChild(box);
    std::vector<CheckBox::EventType> events;
    box->addEventListener([&events](Ref*, CheckBox::EventType type) { events.push_back(type); });

    harness.tap({100, 100});
    EXPECT_TRUE(box->isSelected());
    EXPECT_TRUE(box->getRendererFrontCross()->isVisible());
    harness.tap({100, 100});
    EXPECT_FALSE(box->getRendererFrontCross()->isVisible());
    EXPECT_FALSE(box->isSelected());
    box->setSelected(true); // from code: no report
    EXPECT_EQ(events, (std::vector<CheckBox::EventType>{CheckBox::EventType::SELECTED, CheckBox::EventType::UNSELECTED}));
    harness.drag({{100, 100}, {300, 300}}, 2); // ends outside: no toggle
    EXPECT_TRUE(box->isSelected());
}

} // namespace
