// Memory after paging through 200 pages of a RecyclePageView: only three pages hold content, and
// what leaves is freed at the end of the frame.
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/PageViewDataSource.h"
#include "framework/widgets/RecyclePageView.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

/// A page's content with a picture-sized payload (256 KiB), counting what is alive.
class Content : public engine::ui::Widget {
public:
    // The destructor subtracts the same size again, so the payload must keep its length for the
    // totals to return to zero.
    Content() : m_payload(256 * 1024, 1) {
        ++s_alive;
        s_bytes += m_payload.size();
    }
    ~Content() override {
        --s_alive;
        s_bytes -= m_payload.size();
    }
    // Shared by all instances and never reset. Three live pages count as 3 and 3 * 256 = 768 KiB.
    static inline long s_alive = 0;
    static inline size_t s_bytes = 0;

private:
    std::vector<uint8_t> m_payload;
};

class Pages : public tessera::PageViewDataSource {
public:
    int numOfPages() override { return 200; }
    // Makes new content on each call and reuses nothing, so every page built shows up in the
    // counts.
    engine::ui::Widget* pageAtIndex(int) override { return tessera::create<Content>(); }
};

void BM_PageThrough200Pages(benchmark::State& state) {
    engine::testing::Harness harness;
    engine::testing::Harness* h = &harness;
    engine::RefPtr<engine::Scene> scene(engine::Scene::create());
    harness.runScene(scene.get());
    // The view gets a bare pointer to this object, which therefore has to outlive it.
    Pages pages;
    // The peaks run over all iterations.
    long peakAlive = 0;
    size_t peakBytes = 0;
    for (auto _ : state) {
        auto* view = tessera::make<tessera::RecyclePageView>(scene.get(), engine::Size(750, 1334));
        view->setDataSource(&pages);
        for (int page = 1; page < 200; ++page) {
            view->setCurrentPageIndex(page);
            // Pages that left are freed within this step, so the samples below count what survives
            // a frame.
            h->step();
            peakAlive = std::max(peakAlive, Content::s_alive);
            peakBytes = std::max(peakBytes, Content::s_bytes);
        }
        view->removeFromParent();
        // The removed view needs one more frame to be freed; otherwise its pages would still count
        // in pages_alive_after.
        h->step();
    }
    state.counters["pages_alive_peak"] = static_cast<double>(peakAlive);
    state.counters["content_KiB_peak"] = static_cast<double>(peakBytes) / 1024.0;
    state.counters["pages_alive_after"] = static_cast<double>(Content::s_alive);
}
BENCHMARK(BM_PageThrough200Pages)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
