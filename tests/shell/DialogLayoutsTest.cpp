/*
 * Builds each dialog layout from its XML with the active skin's configuration and checks that the
 * ids the dialogs look up exist and have the expected node type. One table drives a single test,
 * so covering another layout means adding a row. Each pass captures its own log and takes its root
 * off the scene again, which keeps the layouts from affecting each other.
 */
#include "DialogFixture.h"

#include "engine/scene/Sprite.h"
#include "engine/testing/LogCapture.h"
#include "engine/text/Label.h"
#include "engine/text/RichText.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/widgets/EmbedScrollView.h"
#include "framework/widgets/FlatButton.h"

#include "shell/MaskDialog.h"

#include <functional>

namespace {

enum class Kind { Label, Button, RichText, ScrollView, Sprite };

// Uses dynamic_cast, so a subclass of the expected type passes too; a null node matches no kind.
bool isKind(const engine::Node* node, Kind kind) {
    switch (kind) {
    case Kind::Label:
        return dynamic_cast<const engine::Label*>(node) != nullptr;
    case Kind::Button:
        return dynamic_cast<const tessera::FlatButton*>(node) != nullptr;
    case Kind::RichText:
        return dynamic_cast<const engine::RichText*>(node) != nullptr;
    case Kind::ScrollView:
        return dynamic_cast<const tessera::EmbedScrollView*>(node) != nullptr;
    case Kind::Sprite:
        return dynamic_cast<const engine::Sprite*>(node) != nullptr;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so compilers can
    // warn when a new Kind lacks a case.
    return false;
}

struct Id {
    const char* id;
    Kind kind;
};

struct Layout {
    const char* path;
    std::vector<Id> ids;
};

// Shared by both delete-data layouts, whose pages are driven through the same button ids. It must
// stay above kLayouts, which copies it during initialization: within a file, such objects are
// initialized in order of definition.
const std::vector<Id> kDeletePage = {{"icon_warning", Kind::Sprite},
                                     {"label_title", Kind::Label},
                                     {"label_content", Kind::Label},
                                     {"btn_yes", Kind::Button},
                                     {"btn_cancel", Kind::Button}};

const Layout kLayouts[] = {
    {"layout/common/back_confirm_dialog.xml",
     {{"label_back", Kind::Label}, {"btn_yes", Kind::Button}, {"btn_cancel", Kind::Button}}},
    {"layout/common/confirm_dialog.xml", {{"desc_label", Kind::Label}, {"btn_ok", Kind::Button}}},
    {"layout/common/allow_tracking_dialog.xml",
     {{"btn_close", Kind::Button}, {"btn_ok", Kind::Button}, {"desc", Kind::RichText}}},
    {"layout/common/attguide_dialog.xml",
     {{"btn_close", Kind::Button}, {"scroll", Kind::ScrollView}, {"label_content", Kind::Label}}},
    {"layout/common/push_dialog.xml", {{"btn_close", Kind::Button}, {"btn_update", Kind::Button}}},
    {"layout/common/permission_dialog.xml", {{"btn_setting", Kind::Button}, {"btn_close", Kind::Button}}},
    {"layout/common/update_dialog.xml", {{"title", Kind::Label}, {"label_msg", Kind::Label}}},
    {"layout/settings/delete_data_dialog.xml", kDeletePage},
    {"layout/settings/delete_data_confirm_dialog.xml", kDeletePage},
};

class DialogLayoutsTest : public shelltest::DialogTest {};

TEST_F(DialogLayoutsTest, EveryLayoutBuildsInItsFrameWithEveryIdOfItsKind) {
    for (const Layout& layout : kLayouts) {
        SCOPED_TRACE(layout.path);
        // Created inside the loop so that a captured line belongs to the layout named in the
        // trace.
        engine::testing::LogCapture log;
        engine::Node* root =
            tessera::makeNodeWithXml(scene, layout.path, SkinManager::shared()->getActiveSkin()->getConfig());
        ASSERT_NE(root, nullptr);
        EXPECT_NE(dynamic_cast<MaskDialog*>(root), nullptr) << "each dialog frames itself with the MaskDialog";
        for (const Id& id : layout.ids) {
            SCOPED_TRACE(id.id);
            const engine::Node* found = tessera::findChildById<engine::Node>(root, id.id);
            // A fatal check: the first missing id ends the whole test, and later layouts are not
            // visited.
            ASSERT_NE(found, nullptr);
            EXPECT_TRUE(isKind(found, id.kind));
        }
        // Any logged line fails the layout, whatever its level.
        for (const std::string& line : log.lines()) {
            ADD_FAILURE() << "building logged: " << line;
        }
        // A layout has only some of these buttons, so absent ones are skipped here; the id table
        // above has already caught any that are required.
        for (const char* button : {"btn_yes", "btn_cancel", "btn_ok", "btn_update", "btn_setting"}) {
            if (auto* found = tessera::findChildById<tessera::FlatButton>(root, button)) {
                EXPECT_NE(found->getBackground(), nullptr) << button << " has its picture";
                ASSERT_NE(found->getLabel(), nullptr) << button << " has its title";
                // Text keys such as DIALOG_OK contain an underscore, so one in a title means the
                // key was not translated. A translation that contains an underscore would fail
                // here as well.
                EXPECT_EQ(found->getLabel()->getString().find('_'), std::string::npos)
                    << button << " shows a text, not a key: " << found->getLabel()->getString();
            }
        }
        root->removeFromParent();
    }
}

} // namespace
