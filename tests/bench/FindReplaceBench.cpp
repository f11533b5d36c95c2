// Find and replace over large grids: whole runs of FindReplace on a headless
// main window (the report answered with Yes), for each search method, against
// one plain std::string::find pass over the same translations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
    {kExactKey, "Save file 3", "Speichern", kReplaceKey, kExactKey},
    {"begins with", "Open", "Öffnen", kReplaceKey, kLeftKey},
    {kRegexKey, "/[0-9]+$/", "#", kReplaceKey, kRegexKey},
    {"contains, append", "menu", "!", kAppendKey, kAnyKey},
};

struct FindReplaceBenchWindows {
    ui::HeadlessSession session;
    std::map<int, std::unique_ptr<lexquill>> windows;
    std::map<int, std::vector<BenchEntry>> entries;
    std::map<int, double> baselineSeconds;

    lexquill& Window(int rows) {
        auto& w = windows[rows];
        if (!w) {
            w = std::make_unique<lexquill>();
            entries[rows] = MakeBenchEntries(rows);
            w->grid.Clear();
            Refill(rows);
            w->fileLoaded = true;
        }
        return *w;
    }

    // Puts every translation back as generated, so that each run starts alike.
    void Refill(int rows) {
        lexquill& w = *windows[rows];
        const std::vector<BenchEntry>& e = entries[rows];
        for (int r = 0; r < rows; r++) {
            w.grid.Set(r, 0, e[r].master);
            w.grid.Set(r, 1, e[r].translation);
        }
    }

    // One plain substring search over every translation.
    double Baseline(int rows) {
        auto it = baselineSeconds.find(rows);
        if (it != baselineSeconds.end())
            return it->second;
        const std::vector<BenchEntry>& e = entries[rows];
        double best = 1e9;
        for (int pass = 0; pass < 5; pass++) {
            auto start = std::chrono::steady_clock::now();
            int found = 0;
            for (const BenchEntry& entry : e)
                found += entry.translation.find("file") != std::string::npos;
            benchmark::DoNotOptimize(found);
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        return baselineSeconds[rows] = best;
    }
};

FindReplaceBenchWindows& Windows() {
    static FindReplaceBenchWindows* windows = new FindReplaceBenchWindows;  // lives until the process ends
    return *windows;
}

void BM_FindReplace(benchmark::State& state) {
    const int rows = (int)state.range(0);
    const Search& s = kSearches[state.range(1)];
    FindReplaceBenchWindows& windows = Windows();
    lexquill& w = windows.Window(rows);
    ui::HeadlessBackend& backend = windows.session.backend;
    double baseline = windows.Baseline(rows);
    double total = 0;
    for (auto _ : state) {
        backend.ClearRecords();
        backend.Answer(1);
        auto start = std::chrono::steady_clock::now();
        w.FindReplace(s.search, s.replace, s.replaceMethod, s.searchMethod);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        windows.Refill(rows);
    }
    state.counters["rows_per_s"] = benchmark::Counter((double)rows, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["x_find"] = total / state.iterations() / baseline;
    state.SetLabel(s.label);
}

BENCHMARK(BM_FindReplace)
    ->ArgsProduct({{10000, 100000, 200000}, {0, 1, 2, 3, 4}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
