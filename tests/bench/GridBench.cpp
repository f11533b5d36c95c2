// The entry grid on large files: filling, sorting, hiding and painting.
#include <benchmark/benchmark.h>

#include "tests/bench/BenchData.h"
#include "ui/GridCtrl.h"
#include "ui/headless/HeadlessBackend.h"

namespace {

class NullCanvas : public ui::Canvas {
public:
    void FillRect(const ui::Rect&, ui::Color) override {}
    void DrawLine(int, int, int, int, ui::Color) override {}
    void DrawText(int, int, const std::string& t, ui::Color, const ui::Rect&, bool) override {
        benchmark::DoNotOptimize(t.data());
    }
    int GetTextWidth(const std::string& t, bool) override { return 7 * (int)t.size(); }
    int GetFontHeight() override { return 16; }
    void DrawImage(int, int, const ui::Image&) override {}
    void DrawFocusRect(const ui::Rect&) override {}
};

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

void BM_GridHideHalfAndRepaint(benchmark::State& state) {
    BenchGrid g(MakeBenchEntries((int)state.range(0)));
    NullCanvas canvas;
    for (auto _ : state) {
        g.grid.ShowRows(false);
        g.grid.Ready(false);
        for (int j = 0; j < g.grid.GetCount(); j += 2)
            g.grid.HideRow(j + 1, true);
        g.grid.Ready(true);
        g.grid.Repaint(true, true);
        g.grid.Paint(canvas);
    }
}
BENCHMARK(BM_GridHideHalfAndRepaint)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_GridPaintScrolled(benchmark::State& state) {
    BenchGrid g(MakeBenchEntries((int)state.range(0)));
    NullCanvas canvas;
    int y = 0;
    for (auto _ : state) {
        y = (y + 7919 * 26) % (g.grid.GetCount() * 26);
        g.grid.SetScroll(0, y);
        g.grid.Paint(canvas);
    }
}
BENCHMARK(BM_GridPaintScrolled)->Arg(200000)->Unit(benchmark::kMicrosecond);

}  // namespace
