// A skin chosen in the list is the skin of the next launch: a second process on the same folder.
#include "EconomyDialogFixture.h"

#include "engine/io/KeyValueStore.h"
#include "engine/io/WriteBehind.h"
#include "engine/scene/Director.h"

#include "framework/scene/SceneState.h"
#include "framework/scene/StatefulScene.h"
#include "framework/util/JsonUtils.h"
#include "framework/widgets/TableView.h"
#include "framework/widgets/TableViewRow.h"

#include "classic/LevelManager.h"
#include "economy/SkinCard.h"
#include "economy/SkinListDialog.h"
#include "economy/SkinManager.h"
#include "tests/support/Relaunch.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Set only for the child process. It both marks the child and tells it which folder to use.
const char* const kRelaunchDir = "TESSERA_SKIN_RELAUNCH_DIR";

// Runs the tests matching the filter in a new process and returns its exit code, where 0 means
// that they passed.
int runChild(const std::string& filter, const std::string& dir) {
    return testsupport::runThisBinary(filter, {{kRelaunchDir, dir}});
}

// The smallest page whose state can be turned back into a page, which the scene rebuild after a
// choice needs.
class PlainPage : public tessera::StatefulScene {
public:
    tessera::SceneState* getState() override { return tessera::makeState<PlainPage>(); }
};

class SkinRelaunchTest : public economytest::EconomyDialogTest {};

TEST_F(SkinRelaunchTest, TheChosenSkinIsTheNextLaunchsSkin) {
    // Keeps a child from starting children of its own.
    if (std::getenv(kRelaunchDir) != nullptr) {
        GTEST_SKIP() << "the parent's half";
    }
    LevelManager::shared()->curLevel = 5;
    SkinManager::shared()->checkNewSkins();
    harness.runScene(tessera::create<PlainPage>(static_cast<tessera::SceneState*>(nullptr)));
    auto* dialog = tessera::show<SkinListDialog>(0.0f);
    ASSERT_NE(dialog, nullptr);
    settle();
    auto* view = dynamic_cast<tessera::TableView*>(
        tessera::findChildById<engine::Node>(dialog, "table_view")->getChildren().at(0));
    ASSERT_NE(view, nullptr);
    // The right card of the first row is the second skin, and the id check below stops the test if
    // the order changes.
    auto* wood = dynamic_cast<SkinCard*>(dynamic_cast<tessera::TableViewRow*>(view->getCell(0, 0))->getWidgets().at(1));
    ASSERT_EQ(wood->getSkin()->getId(), 1);
    harness.tapNode(wood);
    harness.step(engine::testing::Harness::kFrame, 3);
    ASSERT_EQ(SkinManager::shared()->getActiveSkin()->getId(), 1);
    // The child reads the files and not this process's memory, so the saved skin has to be on disk
    // before it starts.
    ASSERT_TRUE(engine::KeyValueStore::shared().flush());
    EXPECT_EQ(runChild("SkinRelaunchChild.*", engine::FileUtils::shared().getWritablePath()), 0);
}

// Runs only as the child of the test above.
TEST(SkinRelaunchChild, StartsInTheChosenSkinListedUnlockedAndViewed) {
    const char* dir = std::getenv(kRelaunchDir);
    if (dir == nullptr) {
        GTEST_SKIP() << "runs as a relaunch only";
    }
    // This test has no fixture, so it sets the paths itself, before the first use of SkinManager
    // loads anything from them.
    engine::FileUtils::shared().setWritablePath(dir);
    engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/"});
    SkinManager* skins = SkinManager::shared();
    EXPECT_EQ(skins->getActiveSkin()->getId(), 1);
    // The name is appended without a separator, so the folder passed by the parent has to end with
    // one.
    const nlohmann::json file = tessera::parseMsgPackFile(std::string(dir) + "skins");
    ASSERT_TRUE(file.is_object()) << "skins";
    // A missing key arrives as null and gives false, which fails the check and doesn't throw.
    const auto has = [](const nlohmann::json& list, int id) {
        return list.is_array() && std::find(list.begin(), list.end(), id) != list.end();
    };
    EXPECT_TRUE(has(file.value("unLock", nlohmann::json()), 1));
    EXPECT_TRUE(has(file.value("view", nlohmann::json()), 1));
    std::fflush(stdout);
    std::fflush(stderr);
    // Leaves without running static destructors or exit handlers, so nothing there can write to
    // the parent's folder. It doesn't flush stdio either, hence the two calls above. The code
    // carries the result to the parent.
    _exit(::testing::Test::HasFailure() ? 1 : 0);
}

} // namespace
