// Text functions shared by the language-file readers and find and replace.
#pragma once
#include <string>
#include <vector>

// Every occurrence of search in text, left to right and without overlap, replaced
// by replacement (bytes compared exactly). An empty search returns text unchanged.
std::string ReplaceAll(const std::string& text, const std::string& search, const std::string& replacement);

// ReplaceAll with a search that ignores letter case. Matches follow whole
// characters, also where lowering changes a character's UTF-8 length; the text
// outside the matches and the replacement keep their case.
std::string ReplaceAllNoCase(const std::string& text, const std::string& search, const std::string& replacement);

// Splits line into fields at separator (a byte below 0x80) and at line feeds,
// except inside double quotes; a field both beginning and ending with a quote is
// unwrapped, and doubled quotes are read as one. NUL bytes are dropped.
std::vector<std::string> SplitCsv(const std::string& line, int separator);
