/*
 * Keeps one process-wide table from interface texts to their translations, guarded by a mutex and
 * filled by AddTranslation, either directly or through LoadTranslations. LoadTranslations lists
 * the *.tr files of a folder, parses each with InterfaceTextFileParser and adds the pairs of those
 * whose header language matches. t_ looks a text up and falls back to the text itself. A second
 * registry gathers the texts the program registers, and ExportTranslations writes them with the
 * translations held, quoted by Quote in the format the parser reads. The language comes from the
 * first of LC_ALL, LC_MESSAGES and LANG that is set.
 */
#include "base/Translate.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include <dirent.h>
#include <sys/stat.h>

#include "base/Path.h"
#include "base/SaveFile.h"

namespace base {

namespace {

struct TranslationTable {
    std::mutex mutex;
    // Every translation ever stored is kept here, so the pointers t_ hands out stay
    // valid for the whole run, also after the table is cleared.
    std::unordered_set<std::string> interned;
    // Each value points into interned, so two texts with the same translation share one stored
    // string; unordered_set elements do not move when the set rehashes.
    std::unordered_map<std::string, const std::string*> texts;
};

// A function-local static is built on first use, so code that runs during static initialisation in
// other files still finds the table ready.
TranslationTable& Table() {
    static TranslationTable table;
    return table;
}

// texts keeps the registration order, and known rejects a text already seen.
struct InterfaceTextRegistry {
    std::mutex mutex;
    std::vector<std::string> texts;
    std::unordered_set<std::string> known;
};

InterfaceTextRegistry& Registry() {
    static InterfaceTextRegistry registry;
    return registry;
}

// The cast keeps bytes above 0x7F from reaching toupper as negative values.
std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Reads a *.tr file of interface-text translations as C strings: a LANGUAGE
// header and "master", "translation"; pairs whose texts may be split into adjacent pieces.
class InterfaceTextFileParser {
public:
    explicit InterfaceTextFileParser(const std::string& text) : t(text) {}

    // out is written only after the whole text has parsed, so a failing file leaves it as it was.
    // A master that appears twice keeps its last translation, because the map entry is
    // overwritten.
    bool Parse(InterfaceTextFile& out) {
        // The three-byte UTF-8 byte order mark is passed over.
        if (t.compare(0, 3, "\xEF\xBB\xBF") == 0)
            i = 3;
        SkipSpace();
        // i never goes past t.size(), so compare does not throw; at the end of the text it
        // compares an empty piece and fails.
        if (t.compare(i, 8, "LANGUAGE") != 0)
            return false;
        i += 8;
        std::string language;
        if (!ReadText(language) || !Expect(';'))
            return false;
        std::map<std::string, std::string> texts;
        for (;;) {
            SkipSpace();
            // A file with only its header parses as an empty set of pairs.
            if (i >= t.size())
                break;
            std::string master, translation;
            if (!ReadText(master) || !Expect(',') || !ReadText(translation) || !Expect(';'))
                return false;
            texts[master] = translation;
        }
        out.language = language;
        out.texts.swap(texts);
        return true;
    }

private:
    // A reference: the parser must not outlive the string, which ParseInterfaceTextFile ensures by
    // using it within one expression.
    const std::string& t;
    size_t i = 0;

    // Whitespace is space and tab through carriage return. A line comment stops before its
    // newline, which the next pass skips as whitespace. An unclosed block comment runs to the end
    // of the text.
    void SkipSpace() {
        while (i < t.size()) {
            char c = t[i];
            if (c == ' ' || (c >= '\t' && c <= '\r')) {
                ++i;
            } else if (t.compare(i, 2, "//") == 0) {
                size_t end = t.find('\n', i);
                i = end == std::string::npos ? t.size() : end;
            } else if (t.compare(i, 2, "/*") == 0) {
                size_t end = t.find("*/", i + 2);
                i = end == std::string::npos ? t.size() : end + 2;
            } else {
                break;
            }
        }
    }

    bool Expect(char c) {
        SkipSpace();
        if (i >= t.size() || t[i] != c)
            return false;
        ++i;
        return true;
    }

    // One or more adjacent quoted pieces, joined.
    bool ReadText(std::string& out) {
        SkipSpace();
        if (i >= t.size() || t[i] != '"')
            return false;
        // Whitespace and comments may stand between pieces, so "ab" "cd" reads as "abcd".
        while (i < t.size() && t[i] == '"') {
            if (!ReadPiece(out))
                return false;
            SkipSpace();
        }
        return true;
    }

    // A raw newline or NUL byte inside the quotes fails the whole file.
    bool ReadPiece(std::string& out) {
        ++i;  // opening quote
        while (i < t.size()) {
            char c = t[i++];
            if (c == '"')
                return true;
            if (c == '\n' || c == '\0')
                return false;
            if (c != '\\') {
                out.push_back(c);
            } else if (!ReadEscape(out)) {
                return false;
            }
        }
        return false;  // no closing quote
    }

    static int HexValue(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    }

    // Octal takes up to three digits, masked to one byte: \101 gives 65 and \777 gives 255. Hex
    // takes one or two digits, so "\x414" gives 'A' then '4', and \x with no digit fails.
    bool ReadEscape(std::string& out) {
        if (i >= t.size())
            return false;
        char c = t[i++];
        switch (c) {
        case 'n': out.push_back('\n'); return true;
        case 't': out.push_back('\t'); return true;
        case 'v': out.push_back('\v'); return true;
        case 'a': out.push_back('\a'); return true;
        case 'r': out.push_back('\r'); return true;
        case 'b': out.push_back('\b'); return true;
        case 'f': out.push_back('\f'); return true;
        // A backslash before a line break is refused like a raw line break.
        case '\n': return false;
        default: break;
        }
        if (c >= '0' && c <= '7') {
            int value = c - '0';
            for (int k = 0; k < 2 && i < t.size() && t[i] >= '0' && t[i] <= '7'; ++k)
                value = value * 8 + (t[i++] - '0');
            out.push_back(static_cast<char>(value & 0xFF));
            return true;
        }
        if (c == 'x') {
            int value = 0, digits = 0;
            for (; digits < 2 && i < t.size() && HexValue(t[i]) >= 0; ++digits)
                value = value * 16 + HexValue(t[i++]);
            if (digits == 0)
                return false;
            out.push_back(static_cast<char>(value));
            return true;
        }
        out.push_back(c);  // \\, \", \' and any other character stand for themselves
        return true;
    }
};

// A text as a quoted C string that InterfaceTextFileParser reads back byte for byte.
std::string Quote(const std::string& s) {
    // Other control bytes and DEL become three-digit octal, for example 0x1B becomes \033. With
    // all three digits written, a digit that follows cannot join the escape. Bytes from 0x80 up
    // pass unchanged, so UTF-8 stays intact.
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\v': out += "\\v"; break;
        case '\a': out += "\\a"; break;
        case '\r': out += "\\r"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\%03o", c);
                out += buf;
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
    }
    return out + "\"";
}

// "DE-DE UTF-8" gives "DE-DE". With no space, find returns npos and the whole string is kept.
std::string HeaderLanguageCode(const std::string& language) { return language.substr(0, language.find(' ')); }

// A folder that cannot be opened gives no files. The names are sorted, so the files load in a
// fixed order, and a master found in several files keeps the translation of the last one.
std::vector<std::string> TrFilesIn(const std::string& dir) {
    std::vector<std::string> files;
    DIR* d = ::opendir(dir.c_str());
    if (!d)
        return files;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.size() >= 3 && name.compare(name.size() - 3, 3, ".tr") == 0)
            files.push_back(AppendFileName(dir, name));
    }
    ::closedir(d);
    std::sort(files.begin(), files.end());
    return files;
}

// Returns a copy made under the lock.
std::string Translation(const std::string& text) {
    TranslationTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.texts.find(text);
    return it == table.texts.end() ? text : *it->second;
}

}  // namespace

// A null text gives "". The result is either text itself or an interned translation.
const char* t_(const char* text) {
    if (!text)
        return "";
    TranslationTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = table.texts.find(text);
    return it == table.texts.end() ? text : it->second->c_str();
}

std::string t_(const std::string& text) { return Translation(text); }

// Storing again for the same text replaces the earlier translation.
void AddTranslation(const std::string& text, const std::string& translation) {
    TranslationTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    if (translation.empty()) {  // an empty translation leaves the text as it is
        table.texts.erase(text);
        return;
    }
    // insert hands back the element already stored when an equal translation was interned before.
    table.texts[text] = &*table.interned.insert(translation).first;
}

// Only the map is emptied: interned keeps its strings, so pointers t_ returned earlier stay
// usable.
void ClearTranslations() {
    TranslationTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.texts.clear();
}

namespace {

// The first of LC_ALL, LC_MESSAGES and LANG that is set and not empty, as it
// stands, and its name in variable; "" when none is.
std::string LanguageSetting(std::string* variable) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) {
            if (variable)
                *variable = name;
            return v;
        }
    }
    if (variable)
        variable->clear();
    return std::string();
}

}  // namespace

// For LANG="de DE" this gives LANG="de DE" followed by the explanation. An unset variable gives
// "".
std::string LanguageSettingProblem() {
    std::string variable, setting = LanguageSetting(&variable);
    if (setting.empty() || IsPlainLanguageTag(setting))
        return std::string();
    return variable + "=" + Quote(setting) +
           " is not a plain language tag (letters, digits, _ - @ . only); nothing was written";
}

// "de_DE.UTF-8" passes. ".hidden", "de/DE" and "1de" fail.
bool IsPlainLanguageTag(const std::string& value) {
    if (value.empty() || !std::isalpha(static_cast<unsigned char>(value[0])))
        return false;
    return std::all_of(value.begin(), value.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '@' || c == '.';
    });
}

// "de_DE.UTF-8" is cut to "de_DE" and becomes "DE-DE", and "sr_RS@latin" becomes "SR-RS". Unset,
// "C", "C.UTF-8" and "POSIX" give "EN-US".
std::string CurrentLanguage() {
    std::string value = LanguageSetting(nullptr);
    value = value.substr(0, value.find_first_of(".@"));
    if (value.empty() || value == "C" || value == "POSIX")
        return "EN-US";
    std::replace(value.begin(), value.end(), '_', '-');
    return Upper(value);
}

bool ParseInterfaceTextFile(const std::string& fileText, InterfaceTextFile& out) {
    return InterfaceTextFileParser(fileText).Parse(out);
}

// Both sides are upper-cased, so lang "de-de" matches a header "DE-DE UTF-8". Pairs are added to
// those already held, without clearing them first.
void LoadTranslations(const std::string& dir, const std::string& lang) {
    if (dir.empty())
        return;
    std::string wanted = Upper(lang);
    for (const std::string& file : TrFilesIn(dir)) {
        // Only regular files of interface-text size are read: anything else in
        // $HOME that ends in .tr is passed over without opening it.
        struct stat st;
        // stat follows symbolic links, so a link to a regular file of allowed size is read.
        if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            static_cast<unsigned long long>(st.st_size) > kMaxInterfaceTextFileBytes)
            continue;
        std::string text;
        if (ReadWholeFile(file, text, nullptr, kMaxInterfaceTextFileBytes) != ReadStatus::Ok)
            continue;
        InterfaceTextFile parsed;
        if (!ParseInterfaceTextFile(text, parsed) || Upper(HeaderLanguageCode(parsed.language)) != wanted)
            continue;
        for (const auto& entry : parsed.texts)
            AddTranslation(entry.first, entry.second);
    }
}

// A null text is returned without being registered. A repeated text keeps its first position.
// Returning the same pointer lets the call initialise a constant.
const char* RegisterInterfaceText(const char* text) {
    if (!text)
        return text;
    InterfaceTextRegistry& registry = Registry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    if (registry.known.insert(text).second)
        registry.texts.push_back(text);
    return text;
}

const std::vector<std::string>& InterfaceTexts() { return Registry().texts; }

// The header keeps lang as given, for example LANGUAGE "de-DE UTF-8";. A text whose translation
// equals the text itself is written with "" unless lang is EN-US, where the text doubles as its
// own translation.
static std::string ExportFileText(const std::string& lang) {
    std::string out = "LANGUAGE " + Quote(lang + " UTF-8") + ";\n";
    for (const std::string& text : InterfaceTexts()) {
        std::string translation = Translation(text);
        if (translation == text && Upper(lang) != "EN-US")
            translation.clear();  // not translated yet
        out += Quote(text) + ",\n\t" + Quote(translation) + ";\n\n";
    }
    return out;
}

std::string ExportTranslations(const std::string& dir, const std::string& lang, std::string& error) {
    if (dir.empty()) {
        error = "No folder to write the translations to";
        return std::string();
    }
    if (!IsPlainLanguageTag(lang)) {
        error = "The language " + Quote(lang) + " is not a plain language tag; nothing was written";
        return std::string();
    }
    std::string data = ExportFileText(lang);
    // For dir "/home/u" and lang "de-de" the stem is "/home/u/DE-DE.UTF-8".
    std::string stem = AppendFileName(dir, Upper(lang) + ".UTF-8");
    // An existing file is never replaced: the next free numbered name is taken.
    for (int n = 0; n < 1000; ++n) {
        // n = 0 gives DE-DE.UTF-8.tr and n = 1 gives DE-DE.UTF-8.1.tr, up to .999.
        std::string path = n == 0 ? stem + ".tr" : stem + "." + std::to_string(n) + ".tr";
        std::string writeError;
        if (SaveFileNew(path, data, &writeError))
            return path;
        struct stat st;
        // lstat does not follow links, so a dangling symbolic link counts as taken and the next
        // number is tried.
        if (::lstat(path.c_str(), &st) != 0) {  // not taken: the write itself failed
            error = writeError;
            return std::string();
        }
    }
    error = "Cannot write " + stem + ".tr: too many files of that name";
    return std::string();
}

}  // namespace base
