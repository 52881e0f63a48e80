// Scroll steps of a long table: the visible rows are found by binary search over the precomputed
// offsets, so a step costs the same for 1,000 rows as for 100,000.
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/TableView.h"
#include "framework/widgets/TableViewDataSource.h"

#include <benchmark/benchmark.h>

namespace {

class Cell : public tessera::TableViewCell {
public:
    Cell() = default;
};

class Rows : public tessera::TableViewDataSource {
public:
    explicit Rows(int count) : m_count(count) {}
    int numOfSections() override { return 4; }
    int numOfCellsInSection(int) override { return m_count / 4; }
    // Mixed heights, like a leaderboard with taller entries now and then.
    float heightOfCell(int, int row) override { return row % 7 == 0 ? 140.0f : 96.0f; }
    tessera::TableViewCell* cellAtIndex(int, int) override {
        Cell* cell = table->dequeueCell<Cell>();
        return cell != nullptr ? cell : tessera::create<Cell>();
    }
    tessera::TableView* table = nullptr;

private:
    int m_count;
};

void BM_TableScrollStep(benchmark::State& state) {
    engine::testing::Harness harness;
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    harness.runScene(scene.get());
    Rows rows(static_cast<int>(state.range(0)));
    auto* table = tessera::make<tessera::TableView>(scene.get(), engine::Size(750, 1200));
    rows.table = table;
    table->setDataSource(&rows);
    const float low = table->getContentSize().height - table->getInnerContainerSize().height;
    float y = low;
    // About a third of a row per step, the speed of a quick flick at 60 frames per second.
    constexpr float kStep = 37.0f;
    for (auto _ : state) {
        y += kStep;
        if (y > 0) {
            y = low;
        }
        table->jumpToPosition({0, y});
        benchmark::DoNotOptimize(table->getActiveCellCount());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["cells_alive"] = static_cast<double>(table->getActiveCellCount() + table->getReusePool().size());
}
BENCHMARK(BM_TableScrollStep)->Arg(1000)->Arg(10000)->Arg(100000);

} // namespace

BENCHMARK_MAIN();
