#include "framework/widgets/TextField.h"

#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/TextInput.h"

#include "framework/scene/NodeTemplates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tessera::TextField;

class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = harness.runScene(engine::Scene::create());
        field = tessera::make<TextField>(scene, engine::Size(300, 60));
        ASSERT_NE(field, nullptr);
        field->textChangedCallback = [this](const std::string& text) { changes.push_back(text); };
    }
    static engine::ui::TextInput* keyboard() { return engine::ui::TextInput::shared(); }

    engine::testing::Harness harness;
    engine::Scene* scene = nullptr;
    TextField* field = nullptr;
    std::vector<std::string> changes;
};

TEST_F(TextFieldTest, FramesACentredEditBox) {
    engine::ui::EditBox* box = field->getEditBox();
    EXPECT_EQ(box->getContentSize(), engine::Size(284, 52));
    EXPECT_EQ(box->getPosition(), engine::Vec2(150, 30));
    EXPECT_EQ(box->getFontSize(), 28);
    EXPECT_EQ(box->getFontColor(), engine::Color4B(51, 51, 51, 255));
    EXPECT_EQ(field->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(field->getContentSize(), engine::Size(300, 60));

    TextField* large = tessera::make<TextField>(scene, engine::Size(200, 50), 40.7f);
    EXPECT_EQ(large->getEditBox()->getFontSize(), 40);
}

TEST_F(TextFieldTest, ReportsEachTypedChangeButNotTextSetInCode) {
    engine::testing::LogCapture log;
    field->getEditBox()->openKeyboard();
    EXPECT_TRUE(log.contains("editBoxEditingDidBegin"));
    keyboard()->insertText("ab");
    keyboard()->deleteBackward();
    field->setString("set");
    keyboard()->insertReturn();
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "a"}));
    EXPECT_EQ(field->getString(), "set");
}

TEST_F(TextFieldTest, WithoutACallbackTypingStillWorks) {
    field->textChangedCallback = nullptr;
    field->getEditBox()->openKeyboard();
    keyboard()->insertText("ok");
    EXPECT_EQ(field->getString(), "ok");
}

TEST_F(TextFieldTest, MaxLengthAndPasswordReachTheEditBox) {
    field->setMaxLength(3);
    field->setInputFlag(engine::ui::EditBox::InputFlag::PASSWORD);
    field->getEditBox()->openKeyboard();
    keyboard()->insertText("abcdef");
    EXPECT_EQ(field->getString(), "abc");
    EXPECT_EQ(changes, (std::vector<std::string>{"abc"}));
    field->getEditBox()->closeKeyboard();
    EXPECT_EQ(field->getEditBox()->getDisplayText().find("abc"), std::string::npos);
}

} // namespace
