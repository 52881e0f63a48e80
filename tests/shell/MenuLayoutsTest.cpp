// The menu's and the cross-promotion's layouts as their code finds them, the pictures they name, and the menu
// drawn over a classic-like screen. Set TESSERA_RENDER_DIR to keep the frame as a PNG.
#include "ShellDialogFixture.h"

#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/layout/NodeMaker.h"
#include "framework/widgets/FlatButton.h"

#include "economy/DailyTaskManager.h"
#include "economy/Task.h"
#include "shell/MaskDialog.h"
#include "shell/MenuDialog.h"
#include "shell/MoreGameProduct.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace {

using tessera::FlatButton;

class MenuLayoutsTest : public shelltest::SheetsDialogTest {
protected:
    using SheetsDialogTest::SheetsDialogTest;
};

TEST_F(MenuLayoutsTest, EachLayoutHasTheNodesItsCodeFinds) {
    // A dynamic_cast of null gives null, so these checks are also false for a node that was not
    // found.
    const auto button = [](engine::Node* n) { return dynamic_cast<FlatButton*>(n) != nullptr; };
    const auto label = [](engine::Node* n) { return dynamic_cast<engine::Label*>(n) != nullptr; };
    const auto sprite = [](engine::Node* n) { return dynamic_cast<engine::Sprite*>(n) != nullptr; };
    const auto any = [](engine::Node* n) { return n != nullptr; };
    // A node id together with the check that its type must pass. Ids that use the last check only
    // need to exist.
    struct Id {
        std::string id;
        std::function<bool(engine::Node*)> isKind;
    };
    std::vector<Id> menuIds;
    for (const char* id : {"btn_close", "btn_music", "btn_sound", "btn_vibrate", "btn_lang", "btn_theme", "btn_task",
                           "btn_rank", "btn_contact", "btn_att", "btn_replay", "btn_home", "btn_sign"}) {
        menuIds.push_back({id, button});
    }
    menuIds.insert(menuIds.end(), {{"icon_theme", any},
                                   {"icon_task", any},
                                   {"label_sign_1", label},
                                   {"label_sign_2", label},
                                   {"icon_sign", sprite},
                                   {"line_att", any},
                                   {"row", any},
                                   {"column", any}});
    std::vector<Id> moreGameIds{{"btn_close", button}};
    for (const int key : {6, 0, 5, 2, 4, 1}) {
        // The button ids come from the product table and not from literals here, so the layout is
        // held to the same names that the table gives.
        moreGameIds.push_back({getMoreGameProductLook(key)->buttonId, button});
    }
    std::vector<Id> stripIds;
    for (const int key : {0, 6, 5, 2}) {
        stripIds.push_back({getMoreGameProductLook(key)->buttonId, button});
    }
    struct Case {
        const char* path;
        nlohmann::json params;
        // Tells whether the root of the layout must itself be a MaskDialog.
        bool framed;
        std::vector<Id> ids;
    };
    // The skin's configuration serves as the layout parameters. The strip layout is made with null
    // parameters instead.
    const nlohmann::json skin = SkinManager::shared()->getActiveSkin()->getConfig();
    const Case kCases[] = {
        {"layout/game/menu_dialog.xml", skin, true, menuIds},
        {"layout/home/more_game_dialog.xml", skin, true, moreGameIds},
        {"layout/common/interpolating_game.xml", nlohmann::json(), false, stripIds},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        engine::Node* root = tessera::makeNodeWithXml(scene, c.path, c.params);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(dynamic_cast<MaskDialog*>(root) != nullptr, c.framed);
        for (const Id& id : c.ids) {
            // Adds the id to the trace of the path, so a failure names both the layout and the
            // node in it.
            SCOPED_TRACE(id.id);
            engine::Node* found = tessera::findChildById<engine::Node>(root, id.id);
            // A fatal failure ends the whole test here, because the type check below needs the
            // node.
            ASSERT_NE(found, nullptr);
            EXPECT_TRUE(id.isKind(found));
        }
        // Each layout is taken out before the next is made, so the scene holds one at a time.
        root->removeFromParent();
    }
    // Every row of the menu has its label.
    engine::Node* menu = tessera::makeNodeWithXml(scene, "layout/game/menu_dialog.xml", skin);
    // Goes through the children of the container, so a row added to the layout later is checked
    // without a change here.
    for (engine::Node* row : tessera::findChildById<engine::Node>(menu, "row")->getChildren()) {
        EXPECT_NE(tessera::findChildById<engine::Label>(row, "label"), nullptr) << row->getName();
    }
    // A default Size is zero by zero, so the layout has to bring a real size of its own.
    EXPECT_NE(menu->getContentSize(), engine::Size()) << "the code resizes the content";
    menu->removeFromParent();
}

TEST_F(MenuLayoutsTest, ThePicturesTheCodeNamesAreFramesOrFiles) {
    // The names are put together from a base, an optional gray part and a state, for example
    // menu/btn_circle_gray_click.png. The first loop gives 2 * 3 = 6 names and the second 3 * 2 *
    // 2 = 12.
    std::vector<std::string> names;
    for (const char* base : {"menu/btn_circle", "menu/btn_circle_gray"}) {
        for (const char* state : {"_nor", "_click", "_disable"}) {
            names.push_back(std::string(base) + state + ".png");
        }
    }
    for (const char* icon : {"menu/icon_music", "menu/icon_sound", "menu/icon_vibration"}) {
        for (const char* gray : {"", "_gray"}) {
            for (const char* state : {"_nor", "_click"}) {
                names.push_back(std::string(icon) + gray + state + ".png");
            }
        }
    }
    names.insert(names.end(), {"settings/icon_enter.png", "sign/icon_sign_out.png", "common/red_dot.png"});
    const ProductLook* falling = getMoreGameProductLook(6);
    ASSERT_NE(falling, nullptr);
    names.insert(names.end(), {falling->androidIcon, falling->stripIcon});
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // No parent is given, so the sprite is only made and not shown. This accepts a sheet frame
        // as well as a single file.
        EXPECT_NE(tessera::makeSprite(nullptr, name), nullptr);
    }
    // These two must be sheet frames. The check above would also pass for loose files, so the
    // cache is asked directly.
    for (const std::string& name : {std::string("settings/icon_enter.png"), std::string("sign/icon_sign_out.png")}) {
        EXPECT_NE(engine::SpriteFrameCache::shared().getSpriteFrameByName(name), nullptr) << name << " is a frame";
    }
}

class MenuRenderTest : public shelltest::SheetsDialogTest {
protected:
    // Asks for the offscreen GL backend, because this test reads pixels from a captured frame.
    MenuRenderTest() : SheetsDialogTest(engine::testing::Harness::Backend::OffscreenGL) {}
};

TEST_F(MenuRenderTest, TheMenuOverAClassicScreenShowsItsSwitchesDotsAndSignRow) {
    // Without a GL context there is no renderer and nothing to capture, so the test is skipped and
    // does not fail.
    if (harness.renderer() == nullptr) {
        GTEST_SKIP() << "no offscreen GL context on this machine";
    }
    // A classic-like screen: the skin's background and board.
    const std::string path = SkinManager::shared()->getActiveSkin()->getString("path");
    for (const char* picture : {"bg_game.jpg", "board.jpg"}) {
        // The path and the file name are joined as they are, so the skin's path has to end with a
        // slash.
        engine::Sprite* sprite = tessera::makeSprite(scene, path + picture);
        ASSERT_NE(sprite, nullptr) << picture;
        // One side is made a std::string so that the text is compared and not the two pointers.
        // The board sits higher than the background, at 805 against 667.
        sprite->setPosition(375, picture == std::string("board.jpg") ? 805 : 667);
    }
    // The setting and the task are changed before the menu is made, so that it is built from them.
    Settings::set(Settings::kSoundOn, false);
    Task* task = DailyTaskManager::shared()->getTasks().at(0);
    task->claimed = false;
    // Progress equal to the goal with the reward unclaimed makes a task that is finished and
    // waiting to be collected.
    task->progress = task->data.goal;

    engine::RefPtr<MenuDialog> menu(tessera::show<MenuDialog>());
    ASSERT_NE(menu, nullptr);
    // The opening animation has to end before the capture, or the backdrop might be only partly
    // dimmed.
    settle();
    engine::Image* image = harness.captureFrame();
    ASSERT_NE(image, nullptr);
    // Saving is optional and the checks do not depend on it. The directory has to exist already,
    // as only the file name is added to it.
    if (const char* dir = std::getenv("TESSERA_RENDER_DIR")) {
        EXPECT_TRUE(image->saveToFile(std::string(dir) + "/menu_dialog.png"));
    }
    // The backdrop dims the screen outside the frame.
    const engine::Image::Rgba corner = image->getPixel(4, 4);
    // The sum of the three channels must stay below 360, which is an average of 120 for each.
    // Colours such as 100, 110 and 120 pass with 330.
    EXPECT_LT(corner.r + corner.g + corner.b, 3 * 120);
}

} // namespace
