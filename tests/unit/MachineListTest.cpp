// The machine-translation list on buffers: export lines, returned lines, repairs.
#include "lexquill/MachineList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The cases show what MachineListLine does. It drops everything up to and including the first
// backslash-v pair, and it removes any later pairs. "a\vb\vc" becomes "bc", and "x\vv\vv" becomes
// "vv". A master with no pair is left unchanged, including its tildes, quotes and escapes.
TEST(MachineList, VerticalTabRule) {
    struct Case {
        std::string master, line;
    } cases[] = {
        {"plain text", "plain text"},
        {"before\\vafter", "after"},
        {"a\\vb\\vc", "bc"},
        {"ends\\v", ""},
        {"\\vstart", "start"},
        {"~lead %s \"q\"\\n", "~lead %s \"q\"\\n"},
        {"a\\\\vb", "b"},  // the pair is the backslash right before v
        {"x\\vv\\vv", "vv"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MachineListLine(c.master), c.line) << c.master;
}

// The numbered cases each show one repair on its own. The last two show that a line with nothing
// to repair, even one ending in CR or made only of blanks, comes back unchanged.
TEST(MachineList, EachRepair) {
    struct Case {
        std::string returned, repaired;
    } cases[] = {
        {"say \"x\"", "say 'x'"},         // 1
        {"a \\ n b", "a\\n b"},           // 2
        {"a \\ N b", "a\\n b"},           // 3
        {"a\\ nb", "a\\nb"},              // 4
        {"a\\ Nb", "a\\nb"},              // 5
        {"Save & Close", "Save &Close"},  // 6
        {"x \\ 001]y", "x\\001]y"},       // 7
        {"x\\ 001]y", "x\\001]y"},        // 8
        {"a% s", "a %s"},                 // 9: the blank moves in front
        {"a\\ tb", "a\\tb"},              // 10
        {"Ctrl +S", "Ctrl+S"},            // 11
        {"Alt +F", "Alt+F"},              // 12
        {"a \\ 001 b", "a \\001b"},       // 13: keeps the blank before, drops the one after
        {"% D%", "%d%"},                  // 14
        {"% S%", "%s%"},                  // 15
        {"nothing to do\r", "nothing to do\r"},
        {"   ", "   "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RepairMachineLine(c.returned), c.repaired) << c.returned;
}

// Each input lets two repairs overlap, so the output depends on their order. In "% S% s", repair 9
// first turns "% s" into " %s", which gives "% S %s". The "% S%" that repair 15 looks for is then
// gone.
TEST(MachineList, RepairsRunInOrder) {
    struct Case {
        const char* why;
        std::string returned, repaired;
    } cases[] = {
        {"2 before 4: both blanks go", "a \\ n", "a\\n"},
        {"3 before 5", "a \\ N", "a\\n"},
        {"7 before 8 and 13", "a \\ 001]", "a\\001]"},
        {"1 before 9: no quote survives", "\"% s\"", "' %s'"},
        {"9 before 15: the placeholder is split first", "% S% s", "% S %s"},
        {"9 before 15", "% s%", " %s%"},
        {"6 before 11: & + stays apart", "l & +", "l &+"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RepairMachineLine(c.returned), c.repaired) << c.why;
}

// The cases show how SplitMachineList works. It splits only on LF, and it drops empty lines while
// keeping lines of blanks or a lone CR. It stops at the first NUL, so "a\nb\0c\nd\n" gives only
// "a" and "b".
TEST(MachineList, ReturnedLines) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"plain", "a\nb\n", {"a", "b"}},
        {"no final line feed", "a\nb", {"a", "b"}},
        {"empty lines dropped", "\n\na\n\n\nb\n\n", {"a", "b"}},
        {"CR LF keeps the CR", "a\r\nb\r\n", {"a\r", "b\r"}},
        {"a lone CR counts", "a\n\r\nb\n", {"a", "\r", "b"}},
        {"blanks count", "  \nb\n", {"  ", "b"}},
        {"stops at NUL", std::string("a\nb\0c\nd\n", 9), {"a", "b"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitMachineList(c.text), c.lines) << c.what;
}
