/*
 * Two dialogs that turn a list of input files into a Windows batch file for ORCA or a script for
 * an executable of the user's choice. In both, the constructor builds the fields and loads the
 * preferences, DoSaveBatFile checks the fields and writes the generated lines, and the run
 * commands go on only after a successful save. Settings are read from the edit fields at each use,
 * so what is on screen counts, not what was last saved as preferences. The ORCA form can start
 * ORCA directly for a single file, while the custom form starts the script it has written.
 */
#include "jobs/ui/orca_custom_script_forms.h"

#include "foundation/run_program.h"
#include "foundation/safe_save.h"
#include "foundation/text_helpers.h"
#include "foundation/text_basic.h"
#include "jobs/batch_files.h"
#include "platform/notifier.h"

#include <QLineEdit>
#include <QMenu>

namespace orcacustomforms {

// Shows the error text itself, so callers only need to pass the result on.
bool Start(const qv::ProcessStart& start) {
    std::string error;
    if (StartProgramDetached(start, error)) return true;
    qv::GetNotifier().ShowMessage(error, qv::MessageKind::Error);
    return false;
}

} // namespace orcacustomforms

// ---- ORCA

TOrcaBatGenForm::TOrcaBatGenForm(QWidget* parent) : TBatchListForm("Batch generator for ORCA", parent) {
    // AddPopupButton fills in popup, so it must run before the first AddPopupItem.
    QMenu* popup = nullptr;
    AddPopupButton("Add file(s) to list", popup);
    const QString filter = "ORCA input file (*.inp);;Any file (*)";
    AddPopupItem(popup, "Add file to list", [this, filter] { AddFileToList("Choose input file to run", filter); });
    AddPopupItem(popup, "Add multiple files to list",
                 [this, filter] { AddMultipleFilesToList("To finish adding files, press Cancel", filter); });
    AddPopupItem(popup, "Add all files from subfolders of chosen folder", [this] { AddFolderFilesToList("*.inp"); });
    AddListButton("Clear list", [this] { ClearList(); });
    AddListButton("Copy", [this] { CopyList(); });
    AddListButton("Paste", [this] { PasteList(); });
    // The lambda captures this and reads OrcaExeLocEdit when clicked, after AddField's result has
    // been assigned. Capturing the pointer itself would copy it before it is set.
    OrcaExeLocEdit = AddField("orca.exe file location:",
                              [this] { BrowseOpen(OrcaExeLocEdit, ".exe files (*.exe);;All files (*)"); });
    BatFileEdit = AddField("Write the .bat file to:", [this] {
        const std::string f = AskSaveFile(this, ".bat files (*.bat)", EditText(BatFileEdit));
        // A name picked in the dialog gets the bat extension; a path typed straight into the field
        // is used as typed. An empty answer leaves the field alone.
        if (!f.empty()) BatFileEdit->setText(QString::fromStdString(AddOrReplaceExt(f, "bat")));
    });
    AddButton("Save preferences", [this] { SavePreferences(); });
    AddButton("Save .bat file", [this] { DoSaveBatFile(); });
    AddButton("Save and run", [this] { SaveAndRunBatFile(); });
    // Closing only hides the form, because OrcaBatGenForm hands out the same object again.
    AddButton("Close", [this] { hide(); });
    // Must stay last, since it writes into the edit fields created above.
    LoadPreferences();
}

// Values are found by position: 0 is the ORCA program, 1 the batch file. When the preferences
// cannot be read, the program field is emptied and the batch file gets a default path.
void TOrcaBatGenForm::LoadPreferences() {
    std::vector<std::string> v;
    if (!ReadBatchPrefs(kPrefsFile, v)) {
        OrcaExeLocEdit->clear();
        BatFileEdit->setText(QString::fromStdString(BatchPrefsPath("orcajobs.bat")));
        return;
    }
    OrcaExeLocEdit->setText(QString::fromStdString(PrefValue(v, 0)));
    BatFileEdit->setText(QString::fromStdString(PrefValue(v, 1)));
}

// The order here is the file's layout and must match the indexes in LoadPreferences. A value
// inserted in front would make existing files load into the wrong fields.
void TOrcaBatGenForm::SavePreferences() { SaveBatchPrefs(kPrefsFile, {EditText(OrcaExeLocEdit), EditText(BatFileEdit)}); }

std::vector<std::string> TOrcaBatGenForm::GetFullBatList(const std::vector<std::string>& list) const {
    return OrcaBatLines(EditText(OrcaExeLocEdit), list);
}

std::string TOrcaBatGenForm::GetSingleBatRunString(const std::string& filename) const {
    return OrcaBatLine(EditText(OrcaExeLocEdit), filename);
}

// Both paths are checked before anything is written, so false means the batch file was not
// touched.
bool TOrcaBatGenForm::DoSaveBatFile() {
    if (!StringFilled(EditText(BatFileEdit))) {
        qv::GetNotifier().ShowMessage(".bat file location must be specified.");
        return false;
    }
    if (!StringFilled(EditText(OrcaExeLocEdit))) {
        qv::GetNotifier().ShowMessage("orca.exe file location must be specified.");
        return false;
    }
    SafeSaveLines(EditText(BatFileEdit), GetFullBatList(ListLines()));
    return true;
}

// Stops after saving and starts nothing: the message sends the user to Windows to run the file.
void TOrcaBatGenForm::SaveAndRunBatFile() {
    if (!DoSaveBatFile()) return;
    qv::GetNotifier().ShowMessage("The batch file \"" + EditText(BatFileEdit) +
                                  "\" has been saved. It is a batch file for Windows: run it there.");
}

// Replaces the form's list with this one file, because DoSaveBatFile takes its input from the
// list; earlier entries are gone even if saving then fails. The result tells whether ORCA was
// started, not whether the batch file was saved.
bool TOrcaBatGenForm::ProceedRunningOneFile(const std::string& inpfile) {
    SetListLines({inpfile});
    if (!DoSaveBatFile()) return false;
    const std::string exe = EditText(OrcaExeLocEdit);
    // A Windows program is not started from here, so the result is false although the batch file
    // has been written.
    if (IsWindowsProgramFile(exe)) {
        qv::GetNotifier().ShowMessage("The batch file \"" + EditText(BatFileEdit) + "\" has been saved. \"" + exe +
                                      "\" is a Windows program: run the batch file there.");
        return false;
    }
    // Runs the program on the input file directly; the batch file just saved is not what gets
    // started.
    return orcacustomforms::Start(OrcaRunOneFile(exe, inpfile));
}

// ---- Custom script

TLinuxBatGenForm::TLinuxBatGenForm(QWidget* parent) : TBatchListForm("Custom script generator", parent) {
    LinesCountLabel->hide();
    const QString filter = "Any files (*);;Gaussian job files (*.gjf);;Input files (*.inp)";
    AddListButton("Add file to list", [this, filter] { AddFileToList("Choose input file to run", filter); });
    AddListButton("Add multiple files to list",
                  [this, filter] { AddMultipleFilesToList("To finish adding files, press Cancel", filter); });
    AddListButton("Add files from all subfolders to list", [this] { AddFolderFilesToList("*.*"); });
    AddListButton("Clear list", [this] { ClearList(); });
    ExeFileLocEdit = AddField("Executable file location:",
                              [this] { BrowseOpen(ExeFileLocEdit, "Any files (*);;Windows exe files (*.exe)"); });
    FirstIntermedStringEdit = AddField("First intermediate string:");
    SecIntermedStringEdit = AddField("Second intermediate string:");
    ScriptFileLocEdit = AddField("Script file location:", [this] {
        // The name is kept exactly as chosen, with no extension added, unlike in the ORCA form.
        const std::string f = AskSaveFile(this, QString(), EditText(ScriptFileLocEdit));
        if (!f.empty()) ScriptFileLocEdit->setText(QString::fromStdString(f));
    });
    AddButton("Save preferences", [this] { SavePreferences(); });
    AddButton("Save script file", [this] { DoSaveBatFile(); });
    AddButton("Save and run", [this] { SaveAndRunBatFile(); });
    AddButton("Close", [this] { hide(); });
    LoadPreferences();
}

void TLinuxBatGenForm::LoadPreferences() {
    std::vector<std::string> v;
    if (!ReadBatchPrefs(kPrefsFile, v)) {
        ExeFileLocEdit->clear();
        // In a shell < and > redirect input and output, so these defaults suit a program that
        // reads standard input and writes standard output. The spaces are part of the values.
        FirstIntermedStringEdit->setText(" <");
        SecIntermedStringEdit->setText(" >  ");
        ScriptFileLocEdit->setText(QString::fromStdString(BatchPrefsPath("runfiles.sh")));
        return;
    }
    ExeFileLocEdit->setText(QString::fromStdString(PrefValue(v, 0)));
    FirstIntermedStringEdit->setText(QString::fromStdString(PrefValue(v, 1)));
    SecIntermedStringEdit->setText(QString::fromStdString(PrefValue(v, 2)));
    ScriptFileLocEdit->setText(QString::fromStdString(PrefValue(v, 3)));
}

// Four values in the order LoadPreferences reads them: program, first string, second string,
// script file. Change both methods together.
void TLinuxBatGenForm::SavePreferences() {
    SaveBatchPrefs(kPrefsFile, {EditText(ExeFileLocEdit), EditText(FirstIntermedStringEdit),
                                EditText(SecIntermedStringEdit), EditText(ScriptFileLocEdit)});
}

std::vector<std::string> TLinuxBatGenForm::GetFullBatchList(const std::vector<std::string>& list) const {
    return CustomScriptLines(EditText(ExeFileLocEdit), EditText(FirstIntermedStringEdit),
                             EditText(SecIntermedStringEdit), list);
}

// Only the two paths are required; the intermediate strings may be left empty for programs that
// need no redirection.
bool TLinuxBatGenForm::DoSaveBatFile() {
    if (!StringFilled(EditText(ExeFileLocEdit))) {
        qv::GetNotifier().ShowMessage("The executable file location must be specified.");
        return false;
    }
    if (!StringFilled(EditText(ScriptFileLocEdit))) {
        qv::GetNotifier().ShowMessage("The script file location must be specified.");
        return false;
    }
    // A script for Linux machines: LF line ends.
    SafeSaveLines(EditText(ScriptFileLocEdit), GetFullBatchList(ListLines()), "\n");
    return true;
}

// A failed check ends here, so a script left from an earlier save is not run by mistake. True
// means the start succeeded.
bool TLinuxBatGenForm::SaveAndRunBatFile() {
    if (!DoSaveBatFile()) return false;
    return orcacustomforms::Start(CustomScriptRun(EditText(ScriptFileLocEdit)));
}

// Overwrites the list and then takes the same path as the "Save and run" button, so the single
// file also goes through the script.
bool TLinuxBatGenForm::ProceedRunningOneFile(const std::string& inpfile) {
    SetListLines({inpfile});
    return SaveAndRunBatFile();
}

// Built on the first call and deliberately held by pointer: a static object would be destroyed
// after main returns, when the QApplication its widgets need may be gone.
TOrcaBatGenForm& OrcaBatGenForm() {
    static TOrcaBatGenForm* form = new TOrcaBatGenForm();
    return *form;
}

TLinuxBatGenForm& LinuxBatGenForm() {
    static TLinuxBatGenForm* form = new TLinuxBatGenForm();
    return *form;
}
