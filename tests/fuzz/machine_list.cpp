// The machine-translation list on arbitrary bytes: the export line of a master
// text, the split of a returned list and the repairs of each of its lines.
// The repairs and the export only move ASCII bytes, so a line that held whole
// UTF-8 characters must still hold whole characters afterwards.
#include <cstdint>
#include <string>

#include "base/Text.h"
#include "lexquill/MachineList.h"
#include "tests/fuzz/FuzzInput.h"

namespace {

// The returned list as the merge reads it: lines cut at line feeds, empty ones
// dropped, nothing from the first NUL byte on.
std::vector<std::string> ExpectedLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (char c : text.substr(0, text.find('\0'))) {
        if (c == '\n')
            lines.emplace_back();
        else
            lines.back() += c;
    }
    std::vector<std::string> kept;
    for (std::string& line : lines)
        if (!line.empty())
            kept.push_back(std::move(line));
    return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    // Merge-back: split, then repair every line.
    std::vector<std::string> lines = SplitMachineList(input);
    fuzz::Check(lines == ExpectedLines(input), "the list splits into its non-empty lines");
    for (const std::string& line : lines) {
        std::string repaired = RepairMachineLine(line);
        fuzz::Check(repaired.find('"') == std::string::npos, "no double quote survives the repairs");
        fuzz::Check(repaired.find('\n') == std::string::npos, "a repaired line stays one line");
        if (base::IsValidUtf8(line))
            fuzz::Check(base::IsValidUtf8(repaired), "repairs cut no UTF-8 character");
    }

    // Export: every piece of the input is a master text; the list made of them
    // reads back line for line, except for masters that give an empty line.
    std::vector<std::string> masters = fuzz::Pieces(data, size);
    std::string list;
    std::vector<std::string> exported;
    for (const std::string& master : masters) {
        std::string line = MachineListLine(master);
        fuzz::Check(line.size() <= master.size(), "the export line is never longer than the master");
        if (base::IsValidUtf8(master))
            fuzz::Check(base::IsValidUtf8(line), "the export line cuts no UTF-8 character");
        if (master.find("\\v") == std::string::npos)
            fuzz::Check(line == master, "a master without the pair is exported as it is");
        if (master.find('\n') != std::string::npos)
            continue;
        list += line;
        list += '\n';
        if (!line.empty())
            exported.push_back(line);
    }
    fuzz::Check(SplitMachineList(list) == exported, "an exported list reads back line for line");
    return 0;
}
