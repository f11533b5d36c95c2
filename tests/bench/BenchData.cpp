#include "tests/bench/BenchData.h"

#include <cstdint>

namespace {

const char* const Words[] = {"Open", "file", "Save", "the", "Größe", "Übersetzung", "%s", "%d", "\\n",
                             "value", "Fenster", "item", "Ελληνικά", "кнопка", "\\t", "menu", "edit"};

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
        int len = 1 + (int)(Next(state) % 12);
        BenchEntry e;
        e.master = Sentence(state, len) + " " + std::to_string(i);
        e.translation = (Next(state) % 5 == 0) ? std::string() : Sentence(state, len) + " " + std::to_string(i);
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string MakeBenchLanguageFile(int n) {
    std::string out = "LANGUAGE \"DE-DE UTF-8\";\n";
    int i = 0;
    for (const BenchEntry& e : MakeBenchEntries(n)) {
        if (i++ % 10 == 0 && e.master.size() > 8) {
            // A master continued on the next line as a second quoted piece.
            size_t cut = e.master.size() / 2;
            while (cut < e.master.size() && (static_cast<unsigned char>(e.master[cut]) & 0xC0) == 0x80)
                cut++;
            out += "\"" + e.master.substr(0, cut) + "\"\n\"" + e.master.substr(cut) + "\",\n";
        } else {
            out += "\"" + e.master + "\",\n";
        }
        out += "\t\"" + e.translation + "\";\n\n";
    }
    return out;
}
