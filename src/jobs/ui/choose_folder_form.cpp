/*
 * Asks for a folder with Qt's directory dialog and remembers the choice in one object shared by
 * the callers of ChooseDirForm.
 */
#include "jobs/ui/choose_folder_form.h"

#include <QFileDialog>

std::string FolderWithSeparator(const std::string& dir) {
    if (dir.empty() || dir.back() == '/' || dir.back() == '\\') return dir;
    return dir + "/";
}

bool TChooseDirForm::GetDir(std::string& dir, QWidget* parent, const char* title) {
    dir.clear();
    const std::string chosen =
        QFileDialog::getExistingDirectory(parent, title, QString::fromStdString(FLastDir), QFileDialog::ShowDirsOnly)
            .toStdString();
    // Cancel leaves FLastDir alone, so the next dialog still opens at the last folder really
    // chosen.
    if (chosen.empty()) return false;
    FLastDir = chosen;
    dir = FolderWithSeparator(chosen);
    return true;
}

TChooseDirForm& ChooseDirForm() {
    static TChooseDirForm form;
    return form;
}
