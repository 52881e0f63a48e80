// The classic scene's ways in and out drawn offscreen: the first game's board entry with the finger, the
// records dialog, and the home scene reached from the menu. TESSERA_RENDER_DIR names a folder to keep the
// frames to, for the developer to look at.

#include "ClassicRenderSetup.h"
#include "support/KeepFrame.h"
#include "support/JavaSide.h"

#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/AudioRecorder.h"
#include "engine/testing/Harness.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/scene/StatefulScene.h"
#include "services/db/DbHelper.h"

#include "classic/Drawer.h"
#include "classic/GameScene.h"
#include "classic/PointsManager.h"
#include "classic/RecordsDialog.h"
#include "classic/StateManager.h"
#include "economy/CoinManager.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "shell/HomeScene.h"
#include "shell/MenuDialog.h"
#include "shell/Settings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Checks the state that leads to each picture and then saves the frame; the pictures are not
// compared with anything. A test fails when a scene, dialog or finger is missing, not when it
// looks different.
class NavigationRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (harness.renderer() == nullptr) {
            // Skipping returns from SetUp and leaves out the test body, but TearDown still runs,
            // which is why it checks the renderer again.
            GTEST_SKIP() << "no offscreen GL context on this machine";
        }
        audio = engine::testing::AudioRecorder::install();
        classictest::prepareClassicRender(harness, true);
    }
    void TearDown() override {
        if (harness.renderer() != nullptr) {
            // Swaps in an empty scene so that the tested one is no longer running when the harness
            // goes away.
            harness.runScene(engine::Scene::create());
        }
        // Waits for queued IO work so that none of it runs on into the next test.
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    }

    // Goes in through the animated transition and gives it 3 seconds to finish. The result is null
    // if the scene could not be made or if something other than a GameScene is running by then, so
    // callers check it.
    GameScene* enterGame() {
        if (tessera::replaceSceneWithAnim<GameScene>("trans/home_game") == nullptr) {
            return nullptr;
        }
        harness.advance(3.0f);
        return dynamic_cast<GameScene*>(harness.director()->getRunningScene());
    }

    // A fatal check in here ends only this helper, not the test that called it. It also requires
    // the return type to be void.
    void save(const char* name) {
        engine::Image* frame = harness.captureFrame();
        ASSERT_NE(frame, nullptr);
        testsupport::keepFrame(frame, name);
    }

    // Declared before audio, so it is destroyed after it.
    engine::testing::Harness harness{{750, 1334}, engine::testing::Harness::Backend::OffscreenGL};
    std::shared_ptr<engine::testing::AudioRecorder> audio;
};

TEST_F(NavigationRenderTest, TheFirstGameBoardEntryAndTheFinger) {
    // Both settings are written before the scene is created, so that it is built as a first game.
    Settings::set(Settings::kFirstFill, true);
    Settings::set(Settings::kFinishCount, 0);
    GameScene* game = tessera::create<GameScene>();
    ASSERT_NE(game, nullptr);
    // Runs the scene directly, without the transition of enterGame, so the 0.45 seconds that
    // follow catch the board still entering. The finger is checked at 1.75 seconds in total,
    // nearly opaque at over 200 of 255.
    harness.runScene(game);
    harness.advance(0.45f);
    save("classic_first_game_entry");
    harness.advance(1.3f);
    ASSERT_NE(game->noviceFinger, nullptr);
    EXPECT_GT(game->noviceFinger->getOpacity(), 200);
    save("classic_first_game_finger");
}

TEST_F(NavigationRenderTest, TheRecordsDialog) {
    // Empties the database first, so the row inserted below is the only record the dialog can
    // list.
    DbHelper::shared()->clearData();
    for (const auto& [date, record] : std::vector<std::pair<const char*, int>>{{"2020-01-01", 4210}}) {
        ASSERT_TRUE(DbHelper::shared()->execSql("INSERT INTO records (date, record) VALUES (?, ?);", date, record));
    }
    // Has to follow the insert, and comes before the scene is entered, so that the high score in
    // memory agrees with the new row.
    StateManager::shared()->reloadHighScore();
    GameScene* game = enterGame();
    ASSERT_NE(game, nullptr);
    harness.tapNode(tessera::findChildById<engine::Node>(game, "btn_score"));
    harness.advance(1.0f);
    save("classic_records_dialog");
}

TEST_F(NavigationRenderTest, HomeReachedFromTheMenu) {
    GameScene* game = enterGame();
    ASSERT_NE(game, nullptr);
    harness.tapNode(tessera::findChildById<engine::Node>(game, "btn_menu"));
    harness.advance(1.0f);
    MenuDialog* menu = nullptr;
    for (engine::Node* child : game->getChildren()) {
        // Keeps the first match: once menu is set, later children no longer replace it.
        menu = menu != nullptr ? menu : dynamic_cast<MenuDialog*>(child);
    }
    ASSERT_NE(menu, nullptr);
    harness.tapNode(tessera::findChildById<engine::Node>(menu, "btn_home"));
    // Leaves time for the change of scene; the cast then confirms that home is the running scene
    // before the frame is saved.
    harness.advance(3.0f);
    ASSERT_NE(dynamic_cast<HomeScene*>(harness.director()->getRunningScene()), nullptr);
    save("classic_home_from_menu");
}

} // namespace
