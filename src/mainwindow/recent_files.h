#pragma once
// The list of files opened last ("~last.tmp"), newest last.
#include <string>
#include <vector>

constexpr int MaxLastOpenedFiles = 30;
constexpr const char* LastOpenedFilesName = "~last.tmp";

class TLastOpenedFiles {
public:
    std::vector<std::string> Items; // path + tab + molecule name
    bool Changed = false;
    std::string FLastFileOpened;

    void AddLastOpenedFile(const std::string& path, const std::string& molname);
    // Replaces the list with the file's lines (no file: the list stays as it is).
    void LoadFromFile(const std::string& filename);
    // False when the file could not be written (the old file is kept, the changed flag
    // stays set and *error says why).
    bool SaveToFile(const std::string& filename, std::string* error = nullptr);
    // The path of an entry: the part before its last tab.
    static std::string PathOfEntry(const std::string& entry);
    // The Reopen menu text of an entry.
    static std::string MenuText(const std::string& entry);
    // Index of the entry that Ctrl+R (no index) or a menu item reopens; -1 when none.
    int ReopenIndex(int tag, bool hastag) const;
};
