// A file selector: its settings are kept here; the backend shows the native
// chooser (or, headless, answers from a script).
#pragma once
#include <string>
#include <vector>

namespace ui {

class FileSel {
public:
    struct FileType {
        std::string name;
        std::string mask;  // patterns separated by blanks, tabs, commas or semicolons
    };

    FileSel& ClearTypes();
    FileSel& Type(const std::string& name, const std::string& mask);
    // "Name\tmask" entries separated by '\n'.
    FileSel& Types(const std::string& types);
    FileSel& DefaultExt(const std::string& ext);  // without the dot
    FileSel& ActiveDir(const std::string& dir);
    FileSel& Set(const std::string& fileName);  // the name proposed in the name field
    // Forgets the chosen files, so that no name is proposed.
    FileSel& ClearFiles();

    bool ExecuteOpen(const std::string& title = "");
    bool ExecuteSaveAs(const std::string& title = "");

    int GetCount() const { return (int)files.size(); }
    std::string GetFile(int i) const;  // "" when there is no such file

    const std::vector<FileType>& GetTypes() const { return types; }
    const std::string& GetDefaultExt() const { return defaultExt; }
    const std::string& GetActiveDir() const { return activeDir; }
    const std::string& GetPresetName() const { return presetName; }

    // The name the save-as selector stores for a typed name: the default
    // extension appended when the name holds no dot at all.
    std::string WithDefaultExt(const std::string& path) const;
    // The patterns of a mask: the pieces between blanks, tabs, commas and
    // semicolons, empty pieces skipped (" *.txt" gives "*.txt").
    static std::vector<std::string> MaskPatterns(const std::string& mask);
    // Whether a file name matches one of the mask's patterns (case-sensitive, '*' and '?').
    static bool MatchMask(const std::string& fileName, const std::string& mask);

    // Backends: whether an open selector may take a chosen path: anything that
    // exists, or a missing name the translator chooses to go on with (asked).
    static bool MayOpen(const std::string& path);
    // Backends: whether a save-as selector may take a chosen path: a new name,
    // or an existing file the translator chooses to replace (asked).
    static bool MayReplace(const std::string& path);
    // Backends: what the translator chose.
    void SetResult(const std::vector<std::string>& chosen) { files = chosen; }

private:
    bool KeepChoice(bool chosen);

    std::vector<FileType> types;
    std::string defaultExt, activeDir, presetName;
    std::vector<std::string> files;
};

}  // namespace ui
