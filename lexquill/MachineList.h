// The machine-translation list (*.txt) on buffers in memory: one master text
// per line on the way out, and the repairs of what the translation service does
// to escapes and placeholders on the way back.
#pragma once
#include <string>
#include <vector>

// A master text as its list line: everything after the first backslash-v pair,
// with every later pair removed; the whole text when it holds no such pair.
std::string MachineListLine(const std::string& master);

// The lines of a returned list: cut at line feeds, empty lines dropped, nothing
// after the first NUL byte. A carriage return stays at the end of its line.
std::vector<std::string> SplitMachineList(const std::string& text);

// Undoes what the service does to a line (blanks put into escapes and
// placeholders, double quotes): fifteen fixed replacements in a fixed order.
std::string RepairMachineLine(std::string line);
