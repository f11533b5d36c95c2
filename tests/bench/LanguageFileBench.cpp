// Reading, writing and merging language files, each next to the plain pass
// over the same bytes that bounds it: a read plus a count of line feeds, and a
// plain write.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Path.h"
#include "base/SaveFile.h"
#include "lexquill/LanguageFile.h"
#include "lexquill/RowCommands.h"
#include "lexquill/lexquill.h"
#include "tests/LanguageFileReading.h"
#include "tests/TestFiles.h"
#include "tests/bench/BenchData.h"
#include "ui/headless/HeadlessBackend.h"

namespace {

// One generated file per size, kept for the whole run.
const std::string& BenchFile(int n) {
    // The directory and the map are statics, so each file of a given size is written once, on
    // first request, and kept for the whole process.
    static TempDir dir;
    static std::map<int, std::string> paths;
    auto it = paths.find(n);
    if (it == paths.end())
        it = paths.emplace(n, dir.Write("bench-" + std::to_string(n) + ".tr", MakeBenchLanguageFile(n))).first;
    return it->second;
}

// A second file for merging: every other master is new to a grid loaded from BenchFile(n).
const std::string& MergeFile(int n) {
    // Odd-numbered masters get " (new)" appended and even-numbered ones stay as generated. For n =
    // 4, rows 1 and 3 are new and rows 0 and 2 match the grid.
    static TempDir dir;
    static std::map<int, std::string> paths;
    auto it = paths.find(n);
    if (it == paths.end()) {
        std::vector<LanguageEntry> cells;
        int i = 0;
        for (BenchEntry& e : MakeBenchEntries(n))
            cells.push_back({i++ % 2 ? e.master + " (new)" : e.master, "merged " + e.master});
        it = paths.emplace(n, dir.Write("merge-" + std::to_string(n) + ".tr", WriteLanguageFile("/x/de.tr", cells)))
                 .first;
    }
    return it->second;
}

std::string ReadFileBytes(const std::string& path) {
    std::string text;
    base::ReadWholeFile(path, text);
    return text;
}

// A main window on the headless backend, with no pause after writing.
struct HeadlessEditor {
    // The constructor body runs after session and window are constructed, so the pause is set once
    // both exist.
    HeadlessEditor() { lexquill::SetWritePause(0); }
    ui::HeadlessSession session;
    lexquill window;
    void Open(const std::string& path) {
        // The path is handed to the backend before OpenLanguageFile, so the headless file chooser
        // answers with it.
        session.backend.Choose(path);
        window.OpenLanguageFile();
    }
};

// The floor for reading is the whole file read plus a count of its line feeds. The size for the
// byte rate is read again after the loop, outside the timing.
void PlainRead(benchmark::State& state) {
    const std::string& path = BenchFile((int)state.range(0));
    for (auto _ : state) {
        std::string text = ReadFileBytes(path);
        benchmark::DoNotOptimize(std::count(text.begin(), text.end(), '\n'));
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)ReadFileBytes(path).size());
}

// The reader alone: every used line's fields, without a string per field.
void ReadLines(benchmark::State& state) {
    const std::string& path = BenchFile((int)state.range(0));
    for (auto _ : state) {
        size_t lines = 0;
        // The callback ignores both fields and only counts the lines.
        ForEachLanguageLine(ReadFileBytes(path), [&](std::string_view, std::string_view, bool) { lines++; });
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)ReadFileBytes(path).size());
}

// The rows Open takes, without the grid.
void ReadRows(benchmark::State& state) {
    const std::string& path = BenchFile((int)state.range(0));
    for (auto _ : state) {
        std::vector<std::string> cells = TakeLanguageRows(ReadFileBytes(path), true);
        benchmark::DoNotOptimize(cells.data());
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)ReadFileBytes(path).size());
}

// One editor opens the same file on every iteration, so each open after the first replaces the
// rows already loaded.
void OpenCommand(benchmark::State& state) {
    const std::string& path = BenchFile((int)state.range(0));
    HeadlessEditor editor;
    for (auto _ : state)
        editor.Open(path);
    state.SetBytesProcessed(state.iterations() * (int64_t)ReadFileBytes(path).size());
}

void PlainWrite(benchmark::State& state) {
    std::string data = ReadFileBytes(BenchFile((int)state.range(0)));
    TempDir dir;
    std::string path = dir.File("plain.tr");
    for (auto _ : state) {
        // O_TRUNC makes each iteration write the whole file from empty, and fsync puts flushing to
        // storage inside the time.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        benchmark::DoNotOptimize(::write(fd, data.data(), data.size()));
        ::fsync(fd);
        ::close(fd);
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)data.size());
}

void WriteFile(benchmark::State& state) {
    // The file is parsed into entries once, before timing. Both formatting and saving are timed,
    // and size keeps the last iteration's byte count.
    std::vector<LanguageEntry> cells = OpenedEntries(ReadFileBytes(BenchFile((int)state.range(0))));
    TempDir dir;
    std::string path = dir.File("de.tr");
    size_t size = 0;
    for (auto _ : state) {
        std::string data = WriteLanguageFile(path, cells);
        base::SaveFileAtomic(path, data);
        size = data.size();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)size);
}

// The file is opened once, untimed, and every iteration saves to the same path again. The byte
// rate uses that saved file's size after the loop.
void SaveCommand(benchmark::State& state) {
    HeadlessEditor editor;
    editor.Open(BenchFile((int)state.range(0)));
    TempDir dir;
    std::string path = dir.File("de.tr");
    for (auto _ : state) {
        editor.session.backend.Choose(path);
        editor.window.SaveLanguageFile();
    }
    state.SetBytesProcessed(state.iterations() * (int64_t)ReadFileBytes(path).size());
}

// Merges a file of n entries, half of them new, into a grid of n rows.
void MergeCommand(benchmark::State& state) {
    // Reloading the grid and preparing the backend are paused out of the timing, so only
    // MergeLanguageFile is measured, starting from the same n rows each time.
    const int n = (int)state.range(0);
    HeadlessEditor editor;
    for (auto _ : state) {
        state.PauseTiming();
        editor.window.grid.ClearModify();  // so that Open asks nothing
        editor.Open(BenchFile(n));
        // The answer 1 and the merge file's path are set on the backend before the merge, which
        // may ask for either.
        editor.session.backend.Answer(1);
        editor.session.backend.Choose(MergeFile(n));
        state.ResumeTiming();
        editor.window.MergeLanguageFile();
    }
    // This reports the grid's row count after the last merge.
    state.counters["rows"] = editor.window.grid.GetCount();
}

}  // namespace

// Each benchmark is registered at 10,000, 100,000 and 200,000 entries.
BENCHMARK(PlainRead)->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadLines)->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRows)->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenCommand)->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainWrite)->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteFile)->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveCommand)->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(MergeCommand)->Arg(10000)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);
