/*
 * Builds repeatable benchmark inputs and measures peak heap use. A fixed-seed generator picks
 * words from a small list with several scripts to make entries, long entries and a language-file
 * text, so the same n always gives the same data. The second part replaces the global operator new
 * and delete. This lets a registered memory manager report the most heap held and the number of
 * allocations during Google Benchmark's memory run.
 */
#include "tests/bench/BenchData.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "base/Utf8.h"

namespace {

const char* const Words[] = {"Open",  "file",    "Save", "the",      "Größe",  "Übersetzung", "%s",   "%d",  "\\n",
                             "value", "Fenster", "item", "Ελληνικά", "кнопка", "\\t",         "menu", "edit"};

// One linear congruential step; the low 8 bits are dropped because they repeat with short periods.
uint32_t Next(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

std::string Sentence(uint32_t& state, int words) {
    std::string s;
    for (int i = 0; i < words; i++) {
        if (i)
            s += ' ';
        s += Words[Next(state) % (sizeof(Words) / sizeof(Words[0]))];
    }
    return s;
}

}  // namespace

std::vector<BenchEntry> MakeBenchEntries(int n) {
    std::vector<BenchEntry> entries;
    entries.reserve(n);
    uint32_t state = 12345;
    for (int i = 0; i < n; i++) {
        // Both cells of an entry use the same word count, from 1 to 12. The index suffix makes
        // every master distinct.
        int len = 1 + (int)(Next(state) % 12);
        BenchEntry e;
        e.master = Sentence(state, len) + " " + std::to_string(i);
        // About one entry in five gets an empty translation, and Sentence is then not called, so
        // fewer numbers are drawn for that entry.
        e.translation = (Next(state) % 5 == 0) ? std::string() : Sentence(state, len) + " " + std::to_string(i);
        entries.push_back(std::move(e));
    }
    return entries;
}

std::vector<BenchEntry> MakeLongBenchEntries(int n, size_t cellBytes) {
    std::vector<BenchEntry> entries(n);
    // Cells grow by cycling through 4096 short entries until both cells reach cellBytes. A piece
    // with an empty translation adds only a space.
    std::vector<BenchEntry> pieces = MakeBenchEntries(4096);
    size_t next = 0;
    for (BenchEntry& e : entries) {
        while (e.master.size() < cellBytes || e.translation.size() < cellBytes) {
            const BenchEntry& piece = pieces[next++ % pieces.size()];
            if (e.master.size() < cellBytes)
                e.master += piece.master + " ";
            if (e.translation.size() < cellBytes)
                e.translation += piece.translation + " ";
        }
    }
    return entries;
}

std::string MakeBenchLanguageFile(int n) {
    std::string out = "LANGUAGE \"DE-DE UTF-8\";\n";
    int i = 0;
    for (const BenchEntry& e : MakeBenchEntries(n)) {
        // Every tenth entry whose master is longer than 8 bytes is cut near its middle, at the
        // position base::Utf8CharStart gives.
        if (i++ % 10 == 0 && e.master.size() > 8) {
            // A master continued on the next line as a second quoted piece.
            size_t cut = base::Utf8CharStart(e.master, e.master.size() / 2);
            out += "\"" + e.master.substr(0, cut) + "\"\n\"" + e.master.substr(cut) + "\",\n";
        } else {
            out += "\"" + e.master + "\",\n";
        }
        // The tab, the semicolon and the blank line are forms the reader's replacements strip.
        out += "\t\"" + e.translation + "\";\n\n";
    }
    return out;
}

// [SECTION] Peak memory
//
// Google Benchmark runs each benchmark once more, with a few iterations,
// between Start and Stop of the registered memory manager. During that run
// every operator new and delete of the program is counted, so that each
// benchmark reports the most heap it held above what was in use when it
// started. The timed runs count nothing and pay only a flag test.

namespace {

bool counting = false;
std::atomic<int64_t> heapGrowth{0};  // bytes allocated minus bytes freed since Start
std::atomic<int64_t> heapPeak{0};
std::atomic<int64_t> allocations{0};

void* CountedAlloc(size_t size) {
    // A zero-byte request asks malloc for one byte, so new never returns null on success.
    void* p = std::malloc(size ? size : 1);
    if (!p)
        throw std::bad_alloc();
    if (counting) {
        // The usable size is counted, not the requested size, so CountedFree subtracts exactly
        // what was added.
        const int64_t bytes = (int64_t)malloc_usable_size(p);
        const int64_t now = heapGrowth.fetch_add(bytes, std::memory_order_relaxed) + bytes;
        int64_t peak = heapPeak.load(std::memory_order_relaxed);
        // Raises the peak to now unless another thread already stored more; a failed exchange
        // reloads peak.
        while (now > peak && !heapPeak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
        }
        allocations.fetch_add(1, std::memory_order_relaxed);
    }
    return p;
}

void CountedFree(void* p) {
    // Blocks allocated before Start are subtracted too, so heapGrowth can drop below zero, while
    // the peak never falls.
    if (p && counting)
        heapGrowth.fetch_sub((int64_t)malloc_usable_size(p), std::memory_order_relaxed);
    std::free(p);
}

class HeapPeakManager : public benchmark::MemoryManager {
public:
    void Start() override {
        heapGrowth = 0;
        heapPeak = 0;
        allocations = 0;
        counting = true;
    }
    // The pointer overload forwards to the reference one.
    void Stop(Result* result) override { Stop(*result); }
    void Stop(Result& result) override {
        counting = false;
        result.max_bytes_used = heapPeak.load();
        result.num_allocs = allocations.load();
    }
};

// Registers the manager during static initialization, before any benchmark runs.
const bool registered = [] {
    static HeapPeakManager manager;
    benchmark::RegisterMemoryManager(&manager);
    return true;
}();

}  // namespace

void* operator new(size_t size) { return CountedAlloc(size); }
void* operator new[](size_t size) { return CountedAlloc(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    // The nothrow form turns CountedAlloc's bad_alloc into a null result.
    try {
        return CountedAlloc(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { CountedFree(p); }
void operator delete[](void* p) noexcept { CountedFree(p); }
void operator delete(void* p, size_t) noexcept { CountedFree(p); }
void operator delete[](void* p, size_t) noexcept { CountedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { CountedFree(p); }
