// The main window's file commands: open, reopen and save the structure.
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/main_form_detail.h"

#include "mainwindow/ui/save_menu.h"
#include "mainwindow/ui/save_xyz_form.h"
#include "molecule/current_molecule.h"
#include "molecule/mol_data.h"
#include "platform/notifier.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>

using mainform_detail::QS;

// Lets the user pick files and hands the paths to Core for opening, and writes the current
// molecule to a file the user names. The Reopen list is rebuilt from the last element of
// Core.LastOpened to the first, so three items give indices 2, 1, 0 and index 2 gets the Ctrl+R
// text. Each entry keeps its index, so the list must be rebuilt whenever Items may have changed.
// Saving goes through SaveCurMolWith, which asks for the name and leaves the format to the writer
// passed in.
void TMainForm::RebuildReopenMenu() {
    FReopenMenu->clear();
    const auto& items = Core.LastOpened.Items;
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
        QString cap = QS(TLastOpenedFiles::MenuText(items[static_cast<size_t>(i)]));
        if (i == static_cast<int>(items.size()) - 1) cap += "   Ctrl+R";
        QAction* a = FReopenMenu->addAction(cap);
        a->setData(i);
        connect(a, &QAction::triggered, this, [this, i] { Core.ReOpenLastOpenedFile(i, true); });
    }
}

void TMainForm::DoUpdateCaption() {
    FBruttoLabel->setText(QS(Core.Doc.Molecule.GetCurMolName()));
    setWindowTitle(QS(Core.CaptionText()));
}

void TMainForm::OpenFileActionExecute() {
    QFileDialog dlg(this, "Open");
    dlg.setNameFilters({"Output files (.out, .log) (*.out *.log)", "XYZ files (*.xyz)", "Any file (*)"});
    dlg.selectNameFilter("Any file (*)");
    dlg.setFileMode(QFileDialog::ExistingFile);
    // Cancelling leaves the open document untouched.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
    Core.OpenFile(dlg.selectedFiles().first().toStdString());
}

void TMainForm::OpenMultipleFiles() {
    QStringList names = QFileDialog::getOpenFileNames(this, "To open all files in a folder, use Ctrl+A");
    if (names.isEmpty()) return;
    std::vector<std::string> v;
    for (const QString& n : names) v.push_back(n.toStdString());
    Core.OpenFiles(v);
}

namespace {
// The chosen name with the extension added when it has none; empty when cancelled or not to be overwritten.
std::string MainFormChooseSaveFile(QWidget* parent, const QString& ext) {
    // The dialog's own overwrite question is off because the extension may still be added below,
    // which changes the file to be checked.
    QString name = QFileDialog::getSaveFileName(parent, "Save", QString(),
                                                ext + " files (*." + ext + ");;All files (*.*)", nullptr,
                                                QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty()) return {};
    // With ext "pdb", "water" becomes "water.pdb", while "water.txt" keeps its own suffix.
    if (QFileInfo(name).suffix().isEmpty()) name += "." + ext;
    if (QFileInfo::exists(name) &&
        QMessageBox::question(parent, "Quorvanta", "File \"" + name + "\" already exists. Overwrite it?",
                              QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return {};
    return name.toStdString();
}
} // namespace

void TMainForm::SaveStructure() { SaveXYZForm().SaveCurMol(Core.Doc.Molecule, Core.Doc.Results); }

void TMainForm::SaveCurMolWith(const char* ext, const std::function<void(const TMolData&, const std::string&)>& writer) {
    // Tested before the dialog, so no name is asked for when there is nothing to save.
    if (!HaveAtomsToSave(Core.Doc.Molecule)) return;
    std::string name = MainFormChooseSaveFile(this, ext);
    if (name.empty()) return;
    // Covers both fetching the molecule and writing it; a std::exception from either becomes an
    // error message instead of leaving the menu handler.
    try {
        std::unique_ptr<TMolData> moldata = Core.Doc.Molecule.GetCurMolData();
        writer(*moldata, name);
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
}

void TMainForm::SaveQvd() { SaveAllDataToQvdCommand(Core.Doc.Molecule, this, Core.Doc.Results); }
