// Find and replace over large grids: whole runs of FindReplace on a headless
// main window (the report answered with Yes), for each search method, against
// one plain std::string::find pass over the same translations, and against one
// pass of lowering and finding (the measure for regular expressions).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Text.h"
#include "lexquill/FindReplaceKeys.h"
#include "lexquill/lexquill.h"
#include "tests/bench/BenchData.h"
#include "ui/headless/HeadlessBackend.h"

namespace {

using findreplace::kAnyKey;
using findreplace::kAppendKey;
using findreplace::kExactKey;
using findreplace::kLeftKey;
using findreplace::kRegexKey;
using findreplace::kReplaceKey;

struct Search {
    const char* label;
    const char* search;
    const char* replace;
    const char* replaceMethod;
    const char* searchMethod;
};

// The exact search looks for one whole translation of the generated data.
const Search kSearches[] = {
    {"contains", "file", "Datei", kReplaceKey, kAnyKey},
    {"exact match", "Save file 3", "Speichern", kReplaceKey, kExactKey},
    {"begins with", "Open", "Öffnen", kReplaceKey, kLeftKey},
    {"regular expression", "/[0-9]+$/", "#", kReplaceKey, kRegexKey},
    {"contains, append", "menu", "!", kAppendKey, kAnyKey},
    {"regular expression, groups", "/(\\w+) (\\d+)/", "(x)(#)", kReplaceKey, kRegexKey},
};
constexpr int kFirstRegex = 3;

// One headless main window per grid (its rows and, for grids of long cells,
// the bytes of each cell), filled once.
using GridKey = std::pair<int, size_t>;

struct FindReplaceBenchWindows {
    ui::HeadlessSession session;
    std::map<GridKey, std::unique_ptr<lexquill>> windows;
    std::map<GridKey, std::vector<BenchEntry>> entries;
    std::map<GridKey, std::pair<double, double>> baselineSeconds;

    lexquill& Window(const GridKey& key) {
        auto& w = windows[key];
        if (!w) {
            w = std::make_unique<lexquill>();
            entries[key] = key.second ? MakeLongBenchEntries(key.first, key.second) : MakeBenchEntries(key.first);
            w->grid.Clear();
            Refill(key);
            w->fileLoaded = true;
        }
        return *w;
    }

    // Puts every translation back as generated, so that each run starts alike.
    void Refill(const GridKey& key) {
        lexquill& w = *windows[key];
        const std::vector<BenchEntry>& e = entries[key];
        for (int r = 0; r < key.first; r++) {
            w.grid.Set(r, 0, e[r].master);
            w.grid.Set(r, 1, e[r].translation);
        }
    }

    // Two plain passes over every translation: a substring search, and a
    // substring search in the lowered text.
    std::pair<double, double> Baselines(const GridKey& key) {
        auto it = baselineSeconds.find(key);
        if (it != baselineSeconds.end())
            return it->second;
        const std::vector<BenchEntry>& e = entries[key];
        double find = 1e9, lowerFind = 1e9;
        for (int pass = 0; pass < 5; pass++) {
            auto start = std::chrono::steady_clock::now();
            int found = 0;
            for (const BenchEntry& entry : e)
                found += entry.translation.find("file") != std::string::npos;
            benchmark::DoNotOptimize(found);
            auto middle = std::chrono::steady_clock::now();
            for (const BenchEntry& entry : e)
                found += base::ToLower(entry.translation).find("file") != std::string::npos;
            benchmark::DoNotOptimize(found);
            auto end = std::chrono::steady_clock::now();
            find = std::min(find, std::chrono::duration<double>(middle - start).count());
            lowerFind = std::min(lowerFind, std::chrono::duration<double>(end - middle).count());
        }
        return baselineSeconds[key] = {find, lowerFind};
    }
};

FindReplaceBenchWindows& Windows() {
    static FindReplaceBenchWindows* windows = new FindReplaceBenchWindows;  // lives until the process ends
    return *windows;
}

void RunFindReplaceBench(benchmark::State& state, const GridKey& key, const Search& s) {
    FindReplaceBenchWindows& windows = Windows();
    lexquill& w = windows.Window(key);
    ui::HeadlessBackend& backend = windows.session.backend;
    const std::pair<double, double> baselines = windows.Baselines(key);
    double total = 0;
    for (auto _ : state) {
        backend.ClearRecords();
        backend.Answer(1);
        auto start = std::chrono::steady_clock::now();
        w.FindReplace(s.search, s.replace, s.replaceMethod, s.searchMethod);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        windows.Refill(key);
    }
    state.counters["rows_per_s"] = benchmark::Counter((double)key.first, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["x_find"] = total / state.iterations() / baselines.first;
    state.counters["x_lower_find"] = total / state.iterations() / baselines.second;
    state.SetLabel(std::string(s.label) + (key.second ? ", 1 MB cells" : ""));
}

void BM_FindReplace(benchmark::State& state) {
    RunFindReplaceBench(state, {(int)state.range(0), 0}, kSearches[state.range(1)]);
}

BENCHMARK(BM_FindReplace)
    ->ArgsProduct({{10000, 100000, 200000}, {0, 1, 2, 3, 4, 5}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The regular expressions over translations of a megabyte each.
void BM_FindReplaceLongCells(benchmark::State& state) {
    RunFindReplaceBench(state, {(int)state.range(0), size_t(1) << 20}, kSearches[state.range(1)]);
}

BENCHMARK(BM_FindReplaceLongCells)
    ->ArgsProduct({{20}, {kFirstRegex, kFirstRegex + 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
