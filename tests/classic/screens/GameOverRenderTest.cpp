// The end-of-game screens drawn offscreen as a player sees them: the frozen board under the banner, the continue
// offer and the game-over dialog celebrating a record. TESSERA_RENDER_DIR names a folder to keep the frames in
// to, for the developer to look at.

#include "GameOverFixture.h"
#include "support/KeepFrame.h"

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"

#include "framework/i18n/Localization.h"

#include <cstdlib>

namespace {

using nlohmann::json;

/// The classic scene drawn offscreen on a checkerboard where only single blocks fit, at the fixture's pinned day.
class GameOverRenderTest : public ::testing::Test {
protected:
    // 12:00 UTC on 2024-03-13, a Wednesday. With the time zone set to UTC, "today" is that date in
    // every run, so the record stored for 2024-03-12 is yesterday's and falls in the same week,
    // month and year.
    static constexpr int64_t kWednesdayNoonMs = 1710331200000;

    void SetUp() override {
        // The harness is a member, so it exists before SetUp runs. A skip still leads to TearDown,
        // which therefore checks the renderer again before it runs a scene.
        if (harness.renderer() == nullptr) {
            GTEST_SKIP() << "no offscreen GL context on this machine";
        }
        audio = engine::testing::AudioRecorder::install();
        testing_jni::JavaSide::set("intConfig.shape_generate_constraints", 1);
        testing_jni::JavaSide::set("intConfig.generator_bad", 0);
        testing_jni::JavaSide::set("intConfig.generator_combo", 0);
        testing_jni::JavaSide::set("bannerHeight", 0);
        engine::timezone::set("UTC");
        engine::wallclock::setForTesting(kWednesdayNoonMs);
        // FileUtils is shared by the whole process, so the folder is added only when an earlier
        // test has not already added it. Strings, skins and sprite sheets are loaded after this.
        const std::vector<std::string>& paths = engine::FileUtils::shared().getSearchPaths();
        if (std::find(paths.begin(), paths.end(), TESSERA_BUILD_RESOURCE_DIR "/") == paths.end()) {
            engine::FileUtils::shared().addSearchPath(TESSERA_BUILD_RESOURCE_DIR "/");
        }
        tessera::loadStrings();
        SkinManager* skins = SkinManager::shared();
        skins->setActive(skins->getDefaultSkin());
        skins->getActiveSkin()->loadRes();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/shop.plist");
        CoinManager::shared()->onDailyCoinCollected();
        Settings::set(Settings::kFirstFill, false);
        // Clears the stored records, so the only score to beat is the one the test writes itself.
        DbHelper::shared()->clearData();
        PointsManager::shared()->pointLevel = 1;
        PointsManager::shared()->pointExp = 0;
        harness.renderer()->setClearColor({0, 0, 0, 1});
        harness.runScene(engine::Scene::create());
    }
    void TearDown() override {
        if (harness.renderer() != nullptr) {
            harness.runScene(engine::Scene::create());
        }
        // Lets the queued file work finish before the next test starts, so that late writes cannot
        // land in its data. Only then is the pinned clock released.
        engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
        engine::wallclock::setForTesting(std::nullopt);
    }

    // A null frame fails the test, but ASSERT_NE leaves only this helper: the calling test runs
    // on.
    void save(engine::Image* frame, const char* name) {
        ASSERT_NE(frame, nullptr);
        testsupport::keepFrame(frame, name);
    }

    // Keeps overwriting its result while it walks the children, so the last match wins, and null
    // means no match. Only direct children count. A scene must be running, since the pointer is
    // used unchecked.
    template <typename T> static T* dialog() {
        T* found = nullptr;
        for (engine::Node* child : engine::Director::shared()->getRunningScene()->getChildren()) {
            found = dynamic_cast<T*>(child) != nullptr ? dynamic_cast<T*>(child) : found;
        }
        return found;
    }

    // Sum of the three colour channels, from 0 to 765; alpha is left out. Two different colours
    // can give the same sum, so it serves for rough comparisons only.
    static int brightness(engine::Image::Rgba p) { return p.r + p.g + p.b; }

    engine::testing::Harness harness{{750, 1334}, engine::testing::Harness::Backend::OffscreenGL};
    std::shared_ptr<engine::testing::AudioRecorder> audio;
};

TEST_F(GameOverRenderTest, TheFrozenBoardTheOfferAndTheRecordDialog) {
    // The game's 480 points beat yesterday's 300, the only stored record, which is what makes
    // recordBroken true further down.
    ASSERT_TRUE(StateManager::shared()->updateDataRecords(nlohmann::json{{"2024-03-12", 300}}));
    json state = classictest::checkerboard();
    state["csc"] = 480;
    state["shd"] = classictest::trayOf({"1", "11", "111"}, "11");
    {
        // The saved game is MessagePack in the file "state". The inner block closes the stream,
        // which flushes it to disk before loadData reads the file.
        const std::vector<uint8_t> bytes = json::to_msgpack(state);
        std::ofstream out(engine::FileUtils::shared().getWritablePath() + "state", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    StateManager::shared()->loadData();
    auto* game = tessera::create<GameScene>();
    ASSERT_NE(game, nullptr);
    harness.runScene(game);
    harness.advance(1.0f);
    // Cell (1, 0) is filled on the checkerboard because 1 + 0 is odd. Its brightness is taken
    // before the block, as the reference for the later frames.
    const engine::Vec2 filledCell = game->metrics.getCellCenter({1, 0});
    const int before = brightness(harness.pixelAt(filledCell));

    // Reports the block directly instead of playing a move. The offer comes 2 s after a block, so
    // the frame at 1.9 s still shows the banner over the frozen board.
    game->onAllShapeDisabled();
    harness.advance(1.9f);
    save(harness.captureFrame(), "classic_no_moves");
    EXPECT_NE(brightness(harness.pixelAt(filledCell)), before) << "the frozen cell looks different";

    harness.advance(3.0f);
    ASSERT_NE(dialog<ContinueDialog>(), nullptr);
    save(harness.captureFrame(), "classic_continue");
    EXPECT_LT(brightness(harness.pixelAt({20, 20})), before) << "the backdrop dims the screen";

    // Turning down the offer ends the game, which brings up the game-over dialog.
    harness.tapNode(tessera::findChildById<tessera::FlatButton>(dialog<ContinueDialog>(), "btn_close"));
    harness.advance(1.0f);
    const DoneDialog* result = dialog<DoneDialog>();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->recordBroken);
    // One more second before the capture, so that the frame shows the celebration of the record
    // and not the dialog's entrance.
    harness.advance(1.0f);
    save(harness.captureFrame(), "classic_game_over");
}

} // namespace
