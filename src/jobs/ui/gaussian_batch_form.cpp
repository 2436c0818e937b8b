/*
 * Builds the window where the user gathers Gaussian inputs in a list, writes the list as a batch
 * control file and keeps two paths between sessions. Paths enter the list from file choosers, a
 * folder search or an existing .bcf file, and leave it through DoSaveBCFFile, which turns the list
 * lines into .bcf lines. Both the saving button and the save-and-run button go through that
 * method, so the check for an empty path sits there. The two path fields are the state that the
 * preference methods store and restore.
 */
#include "jobs/ui/gaussian_batch_form.h"

#include "foundation/line_list.h"
#include "foundation/exec_program.h"
#include "foundation/safe_save.h"
#include "foundation/text_helpers.h"
#include "foundation/text_basic.h"
#include "jobs/batch_files.h"
#include "platform/notifier.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>

TGaussBatForm::TGaussBatForm(QWidget* parent) : TBatchListForm("Batch generator for Gaussian", parent) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The popup starts null and AddPopupButton sets it, so that call has to come before the first
    // AddPopupItem.
    QMenu* popup = nullptr;
    AddPopupButton("Add file(s) to list", popup);
    const QString gjffilter = "Gaussian job files (*.gjf);;All files (*)";
    AddPopupItem(popup, "Add file to list", [this, gjffilter] { AddFileToList("Choose .gjf file", gjffilter); });
    AddPopupItem(popup, "Add multiple files to list",
                 [this, gjffilter] { AddMultipleFilesToList("Press Cancel to finish the files list", gjffilter); });
    AddPopupItem(popup, "Add all files from subfolders of chosen folder", [this] { AddFolderFilesToList("*.gjf"); });
    AddPopupItem(popup, "Add files enlisted in a Gaussian .bcf file", [this] {
        const std::vector<std::string> f = AskOpenFiles(this, "Choose a Gaussian batch file", "*.bcf (*.bcf)", false);
        if (!f.empty()) AddFilesFromBcfFile(f[0]);
    });
    AddPopupItem(popup, "Add files listed in current .bcf file", [this] { AddFilesFromCurrentBcfFile(); });
    AddListButton("Clear list", [this] { ClearList(); });
    AddListButton("Copy", [this] { CopyList(); });
    AddListButton("Paste", [this] { PasteList(); });
    bcffileedit = AddField("Write the .bcf file to:", [this] {
        const std::string f = AskSaveFile(this, ".bcf (*.bcf)", EditText(bcffileedit));
        if (!f.empty()) bcffileedit->setText(QString::fromStdString(AddExt(f, "bcf")));
    });
    GaussExeFileLocEdit = AddField("Gaussian exe file location:", [this] {
        BrowseOpen(GaussExeFileLocEdit, "exe files (*.exe);;All files (*)");
    });
    AddNote("After \"Save and run\", choose Process/Begin Processing in Gaussian.");
    AddButton("Save preferences", [this] { SavePreferences(); });
    AddButton("Save .bat file", [this] { DoSaveBCFFile(); });
    AddButton("Save and run", [this] { SaveAndRunBatFile(); });
    AddButton("Close", [this] { hide(); });
    // Loading writes into both path fields, so it must follow the AddField calls that create them.
    LoadPreferences();
}

void TGaussBatForm::LoadPreferences() {
    GaussExeFileLocEdit->clear();
    std::vector<std::string> v;
    // Without stored preferences the .bcf path falls back to jobs.bcf at the place BatchPrefsPath
    // gives, and the exe field stays empty.
    if (!ReadBatchPrefs(kPrefsFile, v)) {
        bcffileedit->setText(QString::fromStdString(BatchPrefsPath("jobs.bcf")));
        return;
    }
    bcffileedit->setText(QString::fromStdString(PrefValue(v, 0)));
    GaussExeFileLocEdit->setText(QString::fromStdString(PrefValue(v, 1)));
}

// The order of the values is the file format: LoadPreferences reads value 0 as the .bcf path and
// value 1 as the exe path, so the two methods must change together.
void TGaussBatForm::SavePreferences() {
    SaveBatchPrefs(kPrefsFile, {EditText(bcffileedit), EditText(GaussExeFileLocEdit)});
}

bool TGaussBatForm::DoSaveBCFFile() {
    if (!StringFilled(EditText(bcffileedit))) {
        qv::GetNotifier().ShowMessage("The .bcf file location must be specified.");
        return false;
    }
    SafeSaveLines(EditText(bcffileedit), GaussBcfLines(ListLines()));
    return true;
}

// The list is saved before the exe path is checked, so a missing exe path still leaves a written
// .bcf file.
void TGaussBatForm::SaveAndRunBatFile() {
    if (!DoSaveBCFFile()) return;
    if (!StringFilled(EditText(GaussExeFileLocEdit))) {
        qv::GetNotifier().ShowMessage("The Gaussian exe file location must be specified.");
        return;
    }
    qv::GetNotifier().ShowMessage("The batch file \"" + EditText(bcffileedit) +
                                  "\" has been saved. It is a batch control file for Gaussian on Windows: open it "
                                  "there in Gaussian (Process/Begin Processing).");
}

void TGaussBatForm::AddFilesFromBcfFile(const std::string& filename) {
    TEAnsiStringList l;
    l.LoadFromFileStand(filename);
    AppendToList(ConvertBCFFileToFilesList(l.GetStringList()));
}

void TGaussBatForm::AddFilesFromCurrentBcfFile() {
    if (!StringFilled(EditText(bcffileedit))) {
        qv::GetNotifier().ShowMessage("The .bcf file location must be specified.");
        return;
    }
    AddFilesFromBcfFile(EditText(bcffileedit));
}

bool TGaussBatForm::RunOneFile(const std::string& inputfile) {
    const std::string exe = EditText(GaussExeFileLocEdit);
    std::string error;
    if (ExecProg(exe, GaussianRunOneFileArguments(exe, inputfile), error)) return true;
    qv::GetNotifier().ShowMessage(error, qv::MessageKind::Error);
    return false;
}

// Created on the first call and never deleted, so a form closed by hide() keeps its list and
// fields for the next call.
TGaussBatForm& GaussBatForm() {
    static TGaussBatForm* form = new TGaussBatForm();
    return *form;
}
