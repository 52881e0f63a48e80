#include "engine/base/Clock.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/util/JsonUtils.h"
#include "framework/widgets/TableView.h"

#include "economy/SkinManager.h"
#include "economy/detail/SkinManagerTesting.h"
#include "shell/Settings.h"
#include "social/LeaderboardContent.h"
#include "social/LeaderboardDialog.h"
#include "social/LeaderboardManager.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int64_t kNowMs = 1718452800000;

nlohmann::json rowsJson(int from, int count) {
    nlohmann::json out = nlohmann::json::array();
    for (int i = from; i < from + count; ++i) {
        out.push_back({{"id", 1000 + i},
                       {"rank", i},
                       {"score", 90000 - i * 7},
                       {"name", "Player number " + std::to_string(i)},
                       {"avatar", "res/avatar/img_portrait_" + std::to_string(i % 16 + 1) + ".png"}});
    }
    return out;
}

/// Resources, strings, the skin and a running scene under the null renderer; the boards already loaded (and
/// the clock pinned inside their throttle), so nothing goes to the network.
class Stage {
public:
    explicit Stage(int weeklyRows) : harness({750, 1334}, engine::testing::Harness::Backend::None) {
        engine::FileUtils::shared().setSearchPaths({TESSERA_SOURCE_DIR "/resources/", TESSERA_BUILD_RESOURCE_DIR "/"});
        engine::wallclock::setForTesting(kNowMs);
        tessera::loadStrings();
        resetSkinManagerForTesting();
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile("res/main.plist");
        SkinManager::shared()->getActiveSkin()->loadRes();
        Settings::set(Settings::kFirstEnterLeaderBoard, false);
        Settings::set(Settings::kLastUploadRecordsSuccess, true);
        LeaderboardManager::shared()->clearData();
        for (const auto type : {LeaderboardManager::kWeekly, LeaderboardManager::kAllTime}) {
            LeaderboardData* board = LeaderboardManager::shared()->getLeaderboardData(type);
            board->rows =
                rowsJson(1, type == LeaderboardManager::kWeekly ? weeklyRows : 100).get<std::vector<RankUser>>();
            board->rank = 150;
            board->noMore = true;
            board->lastLoad = static_cast<double>(kNowMs) / 1000.0;
        }
        scene = engine::Scene::create();
        harness.runScene(scene.get());
        harness.step();
    }
    ~Stage() {
        resetSkinManagerForTesting();
        engine::wallclock::setForTesting(std::nullopt);
    }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    engine::testing::TempDir dir;
    engine::testing::Harness harness;
    engine::RefPtr<engine::Scene> scene;
};

// A first page of 100 rows as the server sends it, read into rows.
void BM_LeaderboardPageParse(benchmark::State& state) {
    const std::string body = nlohmann::json{{"rank", 150}, {"top", rowsJson(1, 100)}, {"ts", 1718452800}}.dump();
    for (auto _ : state) {
        const nlohmann::json reply = tessera::parseJson(body);
        auto rows = reply["top"].get<std::vector<RankUser>>();
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_LeaderboardPageParse)->Unit(benchmark::kMicrosecond);

// One scroll step through a 1000-row weekly board and the frame after it: rows leaving the view go to the
// reuse pool and come back bound to the new rows, with their packaged avatars.
void BM_LeaderboardScrollStep(benchmark::State& state) {
    Stage stage(1000);
    auto* view = tessera::make<LeaderboardContent>(stage.scene.get(), LeaderboardManager::kWeekly);
    if (view == nullptr) {
        state.SkipWithError("the board view is not made");
        return;
    }
    view->onLoadTopUsersFinished(true);
    stage.harness.step();
    tessera::TableView* table = view->getTableView();
    const float low = table->getContentSize().height - table->getInnerContainerSize().height;
    float y = low;
    // About a third of a row per step, a quick flick at 60 frames per second.
    constexpr float kStep = 46.0f;
    for (auto _ : state) {
        y += kStep;
        if (y > 0) {
            y = low;
        }
        table->jumpToPosition({0, y});
        stage.harness.step();
        benchmark::DoNotOptimize(table->getActiveCellCount());
    }
    state.counters["cells_alive"] = static_cast<double>(table->getActiveCellCount() + table->getReusePool().size());
    view->removeFromParent();
}
BENCHMARK(BM_LeaderboardScrollStep)->Unit(benchmark::kMillisecond);

// Opening the leaderboard: its layout, the tab bar, both board views with their first rows, the own row, and
// the first frame.
void BM_LeaderboardDialogOpen(benchmark::State& state) {
    Stage stage(100);
    for (auto _ : state) {
        engine::RefPtr<LeaderboardDialog> dialog(tessera::show<LeaderboardDialog>(0.0f));
        stage.harness.step();
        benchmark::DoNotOptimize(dialog.get());
        state.PauseTiming();
        dialog->removeFromParent();
        stage.harness.step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LeaderboardDialogOpen)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
