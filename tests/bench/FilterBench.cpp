// The search filter over large grids: whole runs of RunFilter on a headless
// main window, against one lower-cased substring pass over the same texts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Text.h"
#include "lexquill/lexquill.h"
#include "tests/bench/BenchData.h"
#include "ui/headless/HeadlessBackend.h"

namespace {

// One headless main window per grid (its rows and, for grids of long cells,
// the bytes of each cell), filled once.
using GridKey = std::pair<int, size_t>;

std::vector<BenchEntry> Entries(const GridKey& key) {
    return key.second ? MakeLongBenchEntries(key.first, key.second) : MakeBenchEntries(key.first);
}

// The session is declared before the maps, so it is constructed before any window and destroyed
// after all of them. Both caches are keyed by grid, so benchmarks that share a grid size fill and
// measure it only once.
struct FilterBenchWindows {
    ui::HeadlessSession session;
    std::map<GridKey, std::unique_ptr<lexquill>> windows;
    std::map<GridKey, double> baselineSeconds;

    lexquill& Window(const GridKey& key) {
        // On a first lookup, operator[] inserts a null pointer, which the check below turns into a
        // filled window.
        auto& w = windows[key];
        if (!w) {
            w = std::make_unique<lexquill>();
            w->grid.Clear();
            std::vector<BenchEntry> entries = Entries(key);
            // The loop reads key.first entries, the count the generators are asked for.
            for (int r = 0; r < key.first; r++) {
                w->grid.Set(r, 0, entries[r].master);
                w->grid.Set(r, 1, entries[r].translation);
            }
            // The window is marked loaded and its filter opened here, before any timing, so the
            // timed loop covers RunFilter alone.
            w->fileLoaded = true;
            w->OpenFilter();
        }
        return *w;
    }

    // One pass of ToLower and a substring search over every cell.
    double Baseline(const GridKey& key) {
        auto it = baselineSeconds.find(key);
        if (it != baselineSeconds.end())
            return it->second;
        std::vector<BenchEntry> entries = Entries(key);
        const std::string needle = "file";
        // Starting at 1e9 seconds means the first pass always replaces the value. Only the fastest
        // of five passes is kept, so a one-off stall does not inflate the baseline.
        double best = 1e9;
        for (int pass = 0; pass < 5; pass++) {
            auto start = std::chrono::steady_clock::now();
            int found = 0;
            for (const BenchEntry& e : entries) {
                // Each comparison adds 0 or 1, and DoNotOptimize below keeps the count alive so
                // the loop is not dropped.
                found += base::ToLower(e.master).find(needle) != std::string::npos;
                found += base::ToLower(e.translation).find(needle) != std::string::npos;
            }
            benchmark::DoNotOptimize(found);
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return baselineSeconds[key] = best;
    }
};

FilterBenchWindows& Windows() {
    static FilterBenchWindows* windows = new FilterBenchWindows;  // lives until the process ends
    return *windows;
}

// The values 0, 1 and 2 serve as benchmark arguments and as indices into the term tables and the
// kinds label array.
enum Kind { Plain, Qualified, Regex };

// Each list holds ten terms, so the term count asked for must not exceed ten, which is the largest
// count registered below.
const char* const kPlainTerms[] = {"file", "the", "menu", "open", "größe", "fenster", "%s", "item", "value", "edit"};
const char* const kQualifiedTerms[] = {"e==file",    "t==the", "e==menu", "t==open",  "e==größe",
                                       "t==fenster", "e==%s",  "t==item", "e==value", "t==edit"};
// Escaped backslashes in these literals become single ones, so "/\\d{3}/" reaches the filter as
// /\d{3}/.
const char* const kRegexTerms[] = {"/[0-9]+7$/", "/^Open/", "/Fenster|menu/", "/\\d{3}/", "/Größe/",
                                   "/^[a-z]/",   "/%[sd]/", "/item \\w+/",    "/value$/", "/ed.t/"};

// Joins the first terms of the list with commas, for example FilterText(Plain, 3) gives
// "file,the,menu".
std::string FilterText(Kind kind, int terms) {
    const char* const* list = kind == Plain ? kPlainTerms : kind == Qualified ? kQualifiedTerms : kRegexTerms;
    std::string text;
    for (int i = 0; i < terms; i++)
        text += (i ? "," : "") + std::string(list[i]);
    return text;
}

// The filter text is set once, so every iteration runs the same filter again. Only the RunFilter
// call is timed, and the times are summed for the ratio below.
void RunFilterBench(benchmark::State& state, const GridKey& key, Kind kind, int terms) {
    lexquill& w = Windows().Window(key);
    double baseline = Windows().Baseline(key);
    w.filterField.SetData(FilterText(kind, terms));
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        w.RunFilter();
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // kIsIterationInvariantRate multiplies the row count by the iterations and divides by the
    // elapsed time, giving rows filtered per second.
    state.counters["rows_per_s"] = benchmark::Counter((double)key.first, benchmark::Counter::kIsIterationInvariantRate);
    // This is the mean seconds per run over the baseline pass. For example, 0.02 s per run against
    // a 0.01 s baseline gives 2.
    state.counters["x_lower_find"] = total / state.iterations() / baseline;
    state.counters["visible"] = w.grid.GetVisibleCount();
    static const char* const kinds[] = {"plain", "qualified", "regex"};
    // The label reads, for example, "regex x3, 1 MB cells".
    state.SetLabel(std::string(kinds[kind]) + " x" + std::to_string(terms) + (key.second ? ", 1 MB cells" : ""));
}

void BM_RunFilter(benchmark::State& state) {
    RunFilterBench(state, {(int)state.range(0), 0}, (Kind)state.range(1), (int)state.range(2));
}

// Three row counts, three kinds and three term counts give 27 runs.
BENCHMARK(BM_RunFilter)
    ->ArgsProduct({{10000, 100000, 200000}, {Plain, Qualified, Regex}, {1, 3, 10}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Regular expressions over grids of cells of a megabyte each.
void BM_RunFilterLongCells(benchmark::State& state) {
    // Each cell is 1 << 20 = 1,048,576 bytes.
    RunFilterBench(state, {(int)state.range(0), size_t(1) << 20}, Regex, (int)state.range(1));
}

BENCHMARK(BM_RunFilterLongCells)->ArgsProduct({{20}, {1, 3, 10}})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
