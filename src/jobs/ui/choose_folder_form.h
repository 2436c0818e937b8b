#pragma once
// "Choose a directory": the platform's folder dialog, asked by the batch generators, the input
// changers and the property extraction. It starts where the previous choice ended.
#include <string>

class QWidget;

class TChooseDirForm {
public:
    // Shows the folder dialog; true with the chosen folder ending with "/", false (and an empty
    // dir) when cancelled or empty.
    bool GetDir(std::string& dir, QWidget* parent = nullptr, const char* title = "Choose a directory");
    void SetDir(const std::string& dir) { FLastDir = dir; }
    const std::string& LastDir() const { return FLastDir; }

private:
    std::string FLastDir;
};

TChooseDirForm& ChooseDirForm();
// The folder with one trailing "/" (a root "/" stays as it is); empty stays empty.
std::string FolderWithSeparator(const std::string& dir);
