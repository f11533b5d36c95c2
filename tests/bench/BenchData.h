// Generated language files for benchmarks: n entries of mixed lengths with
// UTF-8 text, escapes, placeholders and continued lines, always the same bytes
// for the same n.
#pragma once
#include <string>
#include <vector>

struct BenchEntry {
    std::string master, translation;
};

std::vector<BenchEntry> MakeBenchEntries(int n);
// n entries whose texts are each some cellBytes long: the generated texts of
// many entries joined by blanks.
std::vector<BenchEntry> MakeLongBenchEntries(int n, size_t cellBytes);
// The entries written as a language file, some texts continued over two lines.
std::string MakeBenchLanguageFile(int n);
