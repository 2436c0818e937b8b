/*
 * Sets up two batch generator windows on top of TBatchListForm, one for Firefly and one for
 * WinGamess. Each constructor adds the list commands, the fields and the buttons, then loads the
 * saved preferences into the fields. The fields hold the settings: saving preferences writes their
 * texts as a list known only by position, and saving the script passes them with the list lines to
 * a line builder and on to SafeSaveLines.
 */
#include "jobs/ui/gamess_batch_forms.h"

#include "foundation/safe_save.h"
#include "foundation/text_helpers.h"
#include "jobs/ui/choose_folder_form.h"
#include "platform/notifier.h"

#include <QDateTime>
#include <QLineEdit>
#include <QSysInfo>

#include <filesystem>

namespace gamessforms {

// AddListButton is protected, so this free function can't call it; each form passes in a lambda
// that can. The commands keep a reference to f, which is sound because the form owns the buttons
// that run them.
void AddListCommands(TBatchListForm& f, const std::function<void(const QString&, const std::function<void()>&)>& add) {
    const QString filter = "Gamess input files (*.inp);;Any file (*)";
    add("Clear list", [&f] { f.ClearList(); });
    add("Add file to list", [&f, filter] { f.AddFileToList("Choose input file", filter); });
    add("Add multiple files to list",
        [&f, filter] { f.AddMultipleFilesToList("To finish adding files, press Cancel", filter); });
    add("Add subfolder files", [&f] { f.AddFolderFilesToList("*.inp"); });
}

// Computer name, date and time written into the run lines.
TWinGamessStamp CurrentStamp() {
    // The clock is read once, so date and time belong to the same moment even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return {QSysInfo::machineHostName().toStdString(), now.toString("yyyy-MM-dd").toStdString(),
            now.toString("HH:mm:ss").toStdString()};
}

} // namespace gamessforms

TGamessBatGenForm::TGamessBatGenForm(QWidget* parent) : TBatchListForm("Batch generator for Firefly", parent) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    gamessforms::AddListCommands(*this, [this](const QString& c, const std::function<void()>& f) { AddListButton(c, f); });
    // The lambda uses GamDirEdit before AddField has returned it, but reads the member through
    // this only when clicked, and by then it is assigned.
    GamDirEdit = AddField("PCGamess exe file location:",
                          [this] { BrowseOpen(GamDirEdit, ".exe files (*.exe);;All files (*)"); });
    SaveDirEdit = AddField("Write the .bat file to:", [this] {
        const std::string f = AskSaveFile(this, ".bat files (*.bat)", EditText(SaveDirEdit));
        // Cancel gives an empty name and leaves the current path in place.
        if (!f.empty()) SaveDirEdit->setText(QString::fromStdString(f));
    });
    AddButton("Save preferences", [this] { SavePreferences(); });
    AddButton("Save .bat file", [this] { SaveBatFile(); });
    AddButton("Close", [this] { hide(); });
    // Has to come after the AddField calls, because it writes into the edits they create.
    LoadPreferences();
}

void TGamessBatGenForm::LoadPreferences() {
    std::vector<std::string> v;
    // With no readable preferences the program path is emptied and the script path gets a default,
    // so the fields are always set to something definite.
    if (!ReadBatchPrefs(kPrefsFile, v)) {
        GamDirEdit->clear();
        SaveDirEdit->setText(QString::fromStdString(BatchPrefsPath("pcgamjobs.bat")));
        return;
    }
    // The positions must match the list in SavePreferences: 0 is the program, 1 the .bat file. A
    // new setting belongs at the end, or older files would be read into the wrong fields.
    GamDirEdit->setText(QString::fromStdString(PrefValue(v, 0)));
    SaveDirEdit->setText(QString::fromStdString(PrefValue(v, 1)));
}

void TGamessBatGenForm::SavePreferences() { SaveBatchPrefs(kPrefsFile, {EditText(GamDirEdit), EditText(SaveDirEdit)}); }

void TGamessBatGenForm::SaveBatFile() {
    SafeSaveLines(EditText(SaveDirEdit), FireflyBatLines(EditText(GamDirEdit), ListLines()));
}

TWinGamBatGenForm::TWinGamBatGenForm(QWidget* parent) : TBatchListForm("Batch generator for WinGamess", parent) {
    gamessforms::AddListCommands(*this, [this](const QString& c, const std::function<void()>& f) { AddListButton(c, f); });
    // Without a browse function AddField makes no button for this row.
    VerNumStrEdit = AddField("Version:");
    WinGamDirEdit = AddField("WinGamess location:", [this] {
        std::string dir;
        if (ChooseDirForm().GetDir(dir, this, "Choose the directory of WinGamess")) WinGamDirEdit->setText(QString::fromStdString(dir));
    });
    SaveFileEdit = AddField("Write the .bat file to:", [this] {
        const std::string f = AskSaveFile(this, QString(), std::string());
        if (!f.empty()) SaveFileEdit->setText(QString::fromStdString(AddExt(f, "bat")));
    });
    AddButton("Save preferences", [this] { SavePreferences(); });
    AddButton("Save .bat file", [this] { SaveBatFile(); });
    AddButton("Close", [this] { hide(); });
    LoadPreferences();
}

void TWinGamBatGenForm::LoadPreferences() {
    std::vector<std::string> v;
    if (!ReadBatchPrefs(kPrefsFile, v)) {
        VerNumStrEdit->setText("06");
        WinGamDirEdit->clear();
        SaveFileEdit->setText(QString::fromStdString(BatchPrefsPath("wingamjobs.bat")));
        return;
    }
    // Same positional rule as in SavePreferences: 0 version, 1 folder, 2 script file.
    VerNumStrEdit->setText(QString::fromStdString(PrefValue(v, 0)));
    WinGamDirEdit->setText(QString::fromStdString(PrefValue(v, 1)));
    SaveFileEdit->setText(QString::fromStdString(PrefValue(v, 2)));
}

void TWinGamBatGenForm::SavePreferences() {
    SaveBatchPrefs(kPrefsFile, {EditText(VerNumStrEdit), EditText(WinGamDirEdit), EditText(SaveFileEdit)});
}

void TWinGamBatGenForm::SaveBatFile() {
    // Read once, so the script, the check and the replacement work on the same files even if the
    // list changes while the question is open.
    const std::vector<std::string> files = ListLines();
    const std::string folder = EditText(WinGamDirEdit);
    const std::vector<std::string> lines =
        WinGamessBatLines(EditText(VerNumStrEdit), folder, files, gamessforms::CurrentStamp());
    // The question appears only when the check finds such a file. Answering No skips the
    // replacement, and the script is still written.
    if (FilesContainBadChar(files) &&
        qv::GetNotifier().AskYesNo("Some of the input files contain end-of-line characters that would not be "
                                   "recognized by Gamess. Do you want to replace the end-of-line characters in these "
                                   "files to make them readable? That would not harm the files.",
                                   true))
        RemoveBadCharsInFilesList(files);
    // The run folders are made only for a WinGAMESS folder of this machine (not for a Windows path).
    std::error_code ec;
    // The ec overloads report errors without throwing: an unreadable folder counts as no
    // directory, and a subfolder that can't be made does not stop the script from being saved.
    // Existing subfolders are no error.
    if (!folder.empty() && std::filesystem::is_directory(folder, ec)) {
        std::filesystem::create_directories(std::filesystem::path(folder) / "temp", ec);
        std::filesystem::create_directories(std::filesystem::path(folder) / "scratch", ec);
    }
    SafeSaveLines(EditText(SaveFileEdit), lines);
}

TGamessBatGenForm& GamessBatGenForm() {
    // Kept for the whole run and never deleted, as is the WinGamess window below, so list and
    // fields outlast a Close.
    static TGamessBatGenForm* form = new TGamessBatGenForm();
    return *form;
}

TWinGamBatGenForm& WinGamBatGenForm() {
    static TWinGamBatGenForm* form = new TWinGamBatGenForm();
    return *form;
}
