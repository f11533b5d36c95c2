// Translation of interface texts. At start-up every *.tr file in $HOME whose
// LANGUAGE header names the current language is loaded; t_ looks texts up.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace base {

// The translation of text for the current language, or text itself.
const char* t_(const char* text);
std::string t_(const std::string& text);

// Language of the process from LC_ALL, LC_MESSAGES, LANG ("de_DE.UTF-8" -> "DE-DE").
std::string CurrentLanguage();
// "" when the language setting (LC_ALL, LC_MESSAGES, LANG) may name a file, or
// is not set; otherwise a one-line message that names the variable and its value.
std::string LanguageSettingProblem();
// A language tag that may name a file: a letter, then only letters, digits and
// "_", "-", "@", "." (so no folder, no hidden file, no quote or line feed).
bool IsPlainLanguageTag(const std::string& value);

// The start-up reader of *.tr files with translations of the interface texts:
// it reads them as C strings (escapes resolved, adjacent pieces joined), unlike
// the editor's language-file reader, which keeps the texts as written.
// Parses the LANGUAGE header and the "master", "translation"; pairs; returns
// false for text that is not such a file.
struct InterfaceTextFile {
    std::string language;  // as in the header, e.g. "DE-DE UTF-8"
    std::map<std::string, std::string> texts;
};
bool ParseInterfaceTextFile(const std::string& fileText, InterfaceTextFile& out);

// The program's interface texts fill a file of a few kilobytes; a larger *.tr in
// $HOME is some application's language file, and reading it would only delay
// start-up (a file of gigabytes by seconds).
constexpr unsigned long long kMaxInterfaceTextFileBytes = 4ull << 20;

// Loads every *.tr in dir whose header language matches lang (a header
// "DE-DE UTF-8" matches "DE-DE"). Unreadable or malformed files are skipped, and
// so are files that are not regular or larger than kMaxInterfaceTextFileBytes.
void LoadTranslations(const std::string& dir, const std::string& lang);
void ClearTranslations();
void AddTranslation(const std::string& text, const std::string& translation);

// Every text the program passes through t_, registered by the code that uses it,
// in registration order without duplicates. RegisterInterfaceText returns text, so
// a file can write: static const char* kHint = base::RegisterInterfaceText("...");
// or declare a static InterfaceTextRegistrar for each text.
const char* RegisterInterfaceText(const char* text);
struct InterfaceTextRegistrar {
    explicit InterfaceTextRegistrar(const char* text) { RegisterInterfaceText(text); }
};
const std::vector<std::string>& InterfaceTexts();

// Handles --export-tr: writes the interface texts with the translations held
// into "<dir>/<LANG>.UTF-8.tr" (texts without a translation get an empty one).
// An existing file is never replaced, nor is a symbolic link followed: the first
// free "<LANG>.UTF-8.<n>.tr" is written instead. A lang that is not a plain
// language tag writes nothing. Returns the path written, or "" and an error message.
std::string ExportTranslations(const std::string& dir, const std::string& lang, std::string& error);

}  // namespace base
