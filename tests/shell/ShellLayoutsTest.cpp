// The layouts of the shell's dialogs as the code looks them up: every id exists with the kind the code
// expects, and every picture the code names is a frame or a file.
#include "ShellDialogFixture.h"

#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/text/RichText.h"
#include "engine/ui/ListView.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/widgets/FlatButton.h"

#include "shell/MaskDialog.h"

#include <functional>

namespace {

using tessera::FlatButton;

class ShellLayoutsTest : public shelltest::SheetsDialogTest {};

// Builds each layout from its XML with a set of parameters, then looks up each id and tests its
// type. A renamed id or a changed widget type in a layout fails here.
TEST_F(ShellLayoutsTest, EveryDialogLayoutHasTheNodesItsCodeFinds) {
    struct Id {
        const char* id;
        // Type test run on the found node. It is a dynamic_cast, so a class derived from the
        // expected one passes too.
        std::function<bool(engine::Node*)> isKind;
    };
    const auto button = [](engine::Node* n) { return dynamic_cast<FlatButton*>(n) != nullptr; };
    const auto richText = [](engine::Node* n) { return dynamic_cast<engine::RichText*>(n) != nullptr; };
    const auto listView = [](engine::Node* n) { return dynamic_cast<engine::ui::ListView*>(n) != nullptr; };
    struct Case {
        const char* path;
        nlohmann::json params;
        std::vector<Id> ids;
    };
    nlohmann::json skin = SkinManager::shared()->getActiveSkin()->getConfig();
    // A copy of the skin's values, so that the added desc stays out of the parameters for the
    // other layouts.
    nlohmann::json christmas = skin;
    christmas["desc"] = "a <font color='#FFC83A'>text</font>";
    const Case kCases[] = {
        {"layout/common/christmas_dialog.xml", christmas, {{"btn_close", button}, {"btn_try", button}}},
        {"layout/settings/language_list_dialog.xml", skin, {{"btn_close", button}, {"list", listView}}},
        {"layout/common/terms_confirm_dialog.xml", nlohmann::json::object(), {{"btn_confirm", button}}},
        {"layout/common/gift_popup.xml", nlohmann::json::object(), {{"btn_claim", button}}},
        {"layout/common/fb_like_dialog.xml", skin, {{"btn_like", button}, {"btn_close", button}, {"desc", richText}}},
        {"layout/common/ins_like_dialog.xml",
         skin,
         {{"btn_follow", button}, {"btn_close", button}, {"desc", richText}}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        // The node is built under the fixture's scene, which is why each round ends by removing
        // it.
        engine::Node* root = tessera::makeNodeWithXml(scene, c.path, c.params);
        ASSERT_NE(root, nullptr);
        EXPECT_NE(dynamic_cast<MaskDialog*>(root), nullptr) << "framed by the popup frame";
        for (const Id& id : c.ids) {
            SCOPED_TRACE(id.id);
            // Looked up as a plain Node first, so that a missing id and a node of the wrong kind
            // give two different failures.
            engine::Node* found = tessera::findChildById<engine::Node>(root, id.id);
            ASSERT_NE(found, nullptr);
            EXPECT_TRUE(id.isKind(found));
        }
        // Takes this dialog out before the next one is built, so dialogs do not pile up in the
        // scene.
        root->removeFromParent();
    }
}

// Passes a marked-up text as a parameter and follows it into the parsed elements, which shows both
// that the layout uses the variable and that the font tag is interpreted.
TEST_F(ShellLayoutsTest, TheChristmasTextIsTheDescVariableAsRichText) {
    nlohmann::json params = SkinManager::shared()->getActiveSkin()->getConfig();
    params["desc"] = "plain <font color='#123456'>marked</font>";
    engine::Node* root = tessera::makeNodeWithXml(scene, "layout/common/christmas_dialog.xml", params);
    ASSERT_NE(root, nullptr);
    engine::RichText* text = nullptr;
    for (engine::Node* child : root->getChildren()) {
        // Only direct children of the root are searched, so the rich text must stay at that level
        // of the layout.
        text = text != nullptr ? text : dynamic_cast<engine::RichText*>(child);
    }
    ASSERT_NE(text, nullptr);
    std::string shown;
    bool marked = false;
    // Elements are joined in order because the text is split where the formatting changes: "plain
    // " and "marked" together give "plain marked", with no tag left in it.
    for (const auto& element : text->getElements()) {
        shown += element.text;
        // #123456 splits into the bytes 0x12, 0x34 and 0x56, and a colour given without alpha is
        // expected to be opaque, 255.
        marked = marked || (element.text == "marked" && element.color == engine::Color4B(0x12, 0x34, 0x56, 255));
    }
    EXPECT_EQ(shown, "plain marked");
    EXPECT_TRUE(marked);
}

TEST_F(ShellLayoutsTest, ThePicturesTheCodeNamesAreFramesOrFiles) {
    const char* const kPictures[] = {
        "shop/img_coin_2.png",           "bonus/img_rotate.png", "bonus/img_light_m.png", "language/select_box_nor.png",
        "language/select_box_click.png", "common/line.png",      "rate/img_box.png"};
    for (const char* name : kPictures) {
        SCOPED_TRACE(name);
        // Either source will do. Frames come from the sheets loaded by the fixture, so a picture
        // moved from a sheet to a file of its own, or back, still passes.
        EXPECT_TRUE(engine::SpriteFrameCache::shared().getSpriteFrameByName(name) != nullptr ||
                    engine::FileUtils::shared().isFileExist(name));
    }
    EXPECT_TRUE(engine::FileUtils::shared().isFileExist("particle/coin_shine_list.plist"));
    EXPECT_TRUE(engine::FileUtils::shared().isFileExist("anim/common_shaking.xml"));
}

} // namespace
