// The text helpers as the filter and find and replace use them: once per cell
// over 100,000 entries (200,000 cells).
#include <benchmark/benchmark.h>

#include "base/RegExp.h"
#include "base/Text.h"
#include "lexquill/TextFunctions.h"
#include "tests/bench/BenchData.h"

namespace {

// The 100,000 entries are built on the first call and shared by every benchmark in this file.
const std::vector<BenchEntry>& Entries() {
    static const std::vector<BenchEntry> entries = MakeBenchEntries(100000);
    return entries;
}

void BM_ToLowerAllCells(benchmark::State& state) {
    for (auto _ : state) {
        size_t total = 0;
        for (const BenchEntry& e : Entries())
            total += base::ToLower(e.master).size() + base::ToLower(e.translation).size();
        benchmark::DoNotOptimize(total);
    }
    // There are two cells per entry, so 200,000 items per iteration.
    state.SetItemsProcessed(state.iterations() * Entries().size() * 2);
}
BENCHMARK(BM_ToLowerAllCells)->Unit(benchmark::kMillisecond);

void BM_ReplaceAllNoCaseAllCells(benchmark::State& state) {
    for (auto _ : state) {
        size_t total = 0;
        for (const BenchEntry& e : Entries())
            total += ReplaceAllNoCase(e.translation, "e", "E").size();
        benchmark::DoNotOptimize(total);
    }
    // Only translations are processed here, so the items count is one per entry.
    state.SetItemsProcessed(state.iterations() * Entries().size());
}
BENCHMARK(BM_ReplaceAllNoCaseAllCells)->Unit(benchmark::kMillisecond);

// Without and with a run's budget: the difference is what the time guard costs.
void BM_RegExpMatchAllCells(benchmark::State& state) {
    const bool guarded = state.range(0) != 0;
    for (auto _ : state) {
        // A new budget and expression are made in each iteration, so every pass starts with a
        // fresh budget, and their construction is part of the time.
        base::RegExpBudget budget;
        // The literal gives the pattern %[sd]|\\n, which matches %s, %d, or a backslash followed
        // by n.
        base::RegExp re("%[sd]|\\\\n", base::RegExp::UTF8);
        if (guarded)
            re.SetBudget(&budget);
        int hits = 0;
        for (const BenchEntry& e : Entries())
            hits += re.Match(e.master) + re.Match(e.translation);
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(state.iterations() * Entries().size() * 2);
    state.SetLabel(guarded ? "with a budget" : "without a budget");
}
BENCHMARK(BM_RegExpMatchAllCells)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SplitCsvLines(benchmark::State& state) {
    // Each line quotes both texts and joins them with a comma. The lines are built before timing,
    // so only SplitCsv is measured.
    std::vector<std::string> lines;
    for (const BenchEntry& e : Entries())
        lines.push_back("\"" + e.master + "\",\"" + e.translation + "\"");
    for (auto _ : state) {
        size_t fields = 0;
        for (const std::string& line : lines)
            fields += SplitCsv(line, ',').size();
        benchmark::DoNotOptimize(fields);
    }
    state.SetItemsProcessed(state.iterations() * lines.size());
}
BENCHMARK(BM_SplitCsvLines)->Unit(benchmark::kMillisecond);

}  // namespace
