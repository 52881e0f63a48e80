/*
 * Times building two dialogs and scrolling one of them, with no rendering backend. Screen prepares
 * what they need in a fixed order: search paths, strings, skin manager reset, sprite sheets,
 * active skin and finally the running scene. The build benchmarks use the packaged skins, while
 * the scroll benchmark asks Screen for generated ones so that the list length is known.
 */
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/TableView.h"

#include "economy/DailyTaskDialog.h"
#include "economy/DailyTaskManager.h"
#include "economy/SkinListDialog.h"
#include "economy/SkinManager.h"
#include "economy/detail/SkinManagerTesting.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// The packaged resources and sheets, a fresh writable folder and a running scene; `skins` fixture skins (all
// from the classic skin's pictures) in place of the catalogue when it is not zero.
struct Screen {
    explicit Screen(int skins = 0) : harness({750, 1334}, engine::testing::Harness::Backend::None) {
        std::vector<std::string> paths = {TESSERA_SOURCE_DIR "/resources/", TESSERA_BUILD_RESOURCE_DIR "/"};
        if (skins > 0) {
            std::ifstream in(TESSERA_SOURCE_DIR "/resources/config/skins.json");
            const nlohmann::json packaged = nlohmann::json::parse(in);
            nlohmann::json entries = nlohmann::json::array();
            for (int i = 0; i < skins; ++i) {
                // A deep copy of the first packaged skin's config, so the edit below touches this
                // entry alone.
                nlohmann::json config = packaged.at(0).at("config");
                config["unlockLevel"] = i % 2 == 0 ? "1" : "30";
                // Nine skins get the ids 0, 10, 11 and so on to 17: index 0 keeps id 0 and index 8
                // becomes 17. The cover file names below use the same 9 + i.
                entries.push_back({{"id", i == 0 ? 0 : 9 + i}, {"config", config}});
            }
            // Neither the image writer nor ofstream is relied on to make folders, so both exist
            // before the first file is written.
            std::filesystem::create_directories(catalogue.path() + "config");
            std::filesystem::create_directories(catalogue.path() + "card");
            // A plain cover per fixture skin, as the packaged skins have theirs.
            const std::vector<uint8_t> pixels(220 * 300 * 4, 200);
            // The RefPtr takes its own reference, and the release gives back the one from new,
            // leaving the RefPtr as owner.
            engine::RefPtr<engine::Image> cover(new engine::Image());
            cover->release();
            (void)cover->initWithRawData(pixels.data(), pixels.size(), 220, 300, engine::PixelFormat::RGBA8888);
            for (int i = 1; i < skins; ++i) {
                (void)cover->saveToFile(catalogue.path() + "card/skin_" + std::to_string(9 + i) + ".png");
            }
            // The temporary stream closes at the end of this statement, so the catalogue is
            // complete on disk before the search paths change.
            std::ofstream(catalogue.path() + "config/skins.json") << entries.dump();
            // In front of the packaged paths, so that the generated skins.json is found first.
            paths.insert(paths.begin(), catalogue.path());
        }
        engine::FileUtils::shared().setSearchPaths(paths);
        tessera::loadStrings();
        resetSkinManagerForTesting();
        for (const char* sheet : {"res/main.plist", "res/shop.plist", "res/card.plist"}) {
            engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
        }
        SkinManager::shared()->getActiveSkin()->loadRes();
        scene = engine::Scene::create();
        harness.runScene(scene.get());
    }
    // Runs before the members are destroyed, while the scene, harness and both folders still
    // exist.
    ~Screen() { resetSkinManagerForTesting(); }

    // Members are built in this order and destroyed in reverse: the folders come before the
    // harness and outlive it.
    engine::testing::TempDir dir;
    engine::testing::TempDir catalogue{false};
    engine::testing::Harness harness;
    engine::RefPtr<engine::Scene> scene;
};

void BM_DailyTaskDialogBuild(benchmark::State& state) {
    Screen screen;
    DailyTaskManager::shared()->clearData();
    for (auto _ : state) {
        // This reference keeps the dialog alive through removeFromParent. Removing it in each
        // iteration stops dialogs from piling up in the scene.
        engine::RefPtr<DailyTaskDialog> dialog(tessera::show<DailyTaskDialog>());
        benchmark::DoNotOptimize(dialog.get());
        dialog->removeFromParent();
    }
}
BENCHMARK(BM_DailyTaskDialogBuild)->Unit(benchmark::kMillisecond);

void BM_SkinListDialogBuild(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        engine::RefPtr<SkinListDialog> dialog(tessera::show<SkinListDialog>(0.0f));
        benchmark::DoNotOptimize(dialog.get());
        dialog->removeFromParent();
    }
}
BENCHMARK(BM_SkinListDialogBuild)->Unit(benchmark::kMillisecond);

// One step of 40 points through the nine-skin list, back and forth: rows leave for the pool and come back rebound.
void BM_SkinListScrollStep(benchmark::State& state) {
    Screen screen(9);
    engine::RefPtr<SkinListDialog> dialog(tessera::show<SkinListDialog>(0.0f));
    tessera::TableView* view = nullptr;
    // Takes the first TableView among the children of the node found by id; later matches are
    // ignored.
    for (engine::Node* child : tessera::findChildById<engine::Node>(dialog.get(), "table_view")->getChildren()) {
        view = view != nullptr ? view : dynamic_cast<tessera::TableView*>(child);
    }
    // The height that does not fit in the view. Positions run from -range to 0.
    const float range = view->getInnerContainerSize().height - view->getContentSize().height;
    float y = -range;
    float step = 40;
    for (auto _ : state) {
        y += step;
        // Turns round at either end by undoing the step and taking one the other way: from -20,
        // adding 40 gives 20, then the step becomes -40 and y ends at -60. A range of at least 80
        // keeps the result inside.
        if (y > 0 || y < -range) {
            step = -step;
            y += 2 * step;
        }
        view->jumpToPosition({0, y});
    }
    dialog->removeFromParent();
}
BENCHMARK(BM_SkinListScrollStep)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
