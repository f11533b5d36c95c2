// The entry grid on large files: filling, sorting, hiding and painting.
#include <benchmark/benchmark.h>

#include "tests/TestCanvas.h"
#include "tests/bench/BenchData.h"
#include "ui/GridCtrl.h"
#include "ui/headless/HeadlessBackend.h"

namespace {

// The session is declared before the grid, so it exists while the grid is built and outlives it.
// The two 750-wide columns fill the 1500-wide rectangle.
struct BenchGrid {
    ui::HeadlessSession session;
    ui::GridCtrl grid;
    explicit BenchGrid(const std::vector<BenchEntry>& entries) {
        grid.SetRect(0, 0, 1500, 800);
        grid.AddColumn("English", 750);
        grid.AddColumn("Translation", 750);
        for (int i = 0; i < (int)entries.size(); ++i) {
            grid.Set(i, 0, entries[i].master);
            grid.Set(i, 1, entries[i].translation);
        }
    }
};

// The entries are generated once, before the loop. Each iteration builds a whole new grid, so the
// time covers construction, columns and every Set. The items count is the rows per iteration.
void BM_GridFill(benchmark::State& state) {
    auto entries = MakeBenchEntries((int)state.range(0));
    for (auto _ : state) {
        BenchGrid g(entries);
        benchmark::DoNotOptimize(g.grid.GetCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GridFill)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_GridSort(benchmark::State& state) {
    BenchGrid g(MakeBenchEntries((int)state.range(0)));
    for (auto _ : state)
        g.grid.SortByColumn(0);  // alternates between ascending and descending
}
BENCHMARK(BM_GridSort)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

// Hiding every second row hides half of the grid, 100,000 rows for 200,000, and then one paint is
// done per iteration.
void BM_GridHideHalfAndRepaint(benchmark::State& state) {
    BenchGrid g(MakeBenchEntries((int)state.range(0)));
    TestCanvas canvas;
    for (auto _ : state) {
        g.grid.ShowRows(false);
        g.grid.Ready(false);
        for (int j = 0; j < g.grid.GetCount(); j += 2)
            g.grid.HideRow(j + 1, true);
        g.grid.Ready(true);
        canvas.Clear();
        g.grid.Paint(canvas);
    }
}
BENCHMARK(BM_GridHideHalfAndRepaint)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_GridPaintScrolled(benchmark::State& state) {
    BenchGrid g(MakeBenchEntries((int)state.range(0)));
    TestCanvas canvas;
    int y = 0;
    for (auto _ : state) {
        // The offset steps by 7919 × 26 and wraps at GetCount() × 26. Because 7919 shares no
        // factor with 200,000, the offsets go through every multiple of 26 before repeating.
        y = (y + 7919 * 26) % (g.grid.GetCount() * 26);
        g.grid.SetScroll(0, y);
        canvas.Clear();
        g.grid.Paint(canvas);
    }
}
BENCHMARK(BM_GridPaintScrolled)->Arg(200000)->Unit(benchmark::kMicrosecond);

}  // namespace
