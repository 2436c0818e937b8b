#pragma once
// "Batch generator for ORCA" (a Windows .bat file) and "Custom script generator" (a script for any
// program, run here with /bin/sh).
#include "jobs/ui/batch_list_form.h"

class TOrcaBatGenForm : public TBatchListForm {
    Q_OBJECT
public:
    explicit TOrcaBatGenForm(QWidget* parent = nullptr);
    std::vector<std::string> GetFullBatList(const std::vector<std::string>& list) const;
    std::string GetSingleBatRunString(const std::string& filename) const;
    // Writes the .bat file (CR LF); false after a message when a path is empty.
    bool DoSaveBatFile();
    // The .bat file is for Windows: it is written and the user is told so.
    void SaveAndRunBatFile();
    // The list becomes this one file; the .bat file is written and ORCA runs on the file here
    // (its output into the input's .out file); a Windows program is not started.
    bool ProceedRunningOneFile(const std::string& inpfile);
    void SavePreferences();
    void LoadPreferences();

    QLineEdit* OrcaExeLocEdit;
    QLineEdit* BatFileEdit;
    static constexpr const char* kPrefsFile = "orcabatprefs.txt";
};

class TLinuxBatGenForm : public TBatchListForm {
    Q_OBJECT
public:
    explicit TLinuxBatGenForm(QWidget* parent = nullptr);
    std::vector<std::string> GetFullBatchList(const std::vector<std::string>& list) const;
    // Writes the script (LF); false after a message when a path is empty.
    bool DoSaveBatFile();
    // Saves, then runs the script with /bin/sh (no wait).
    bool SaveAndRunBatFile();
    bool ProceedRunningOneFile(const std::string& inpfile);
    void SavePreferences();
    void LoadPreferences();

    QLineEdit* ExeFileLocEdit;
    QLineEdit* FirstIntermedStringEdit;
    QLineEdit* SecIntermedStringEdit;
    QLineEdit* ScriptFileLocEdit;
    static constexpr const char* kPrefsFile = "custombatchprefs.txt";
};

TOrcaBatGenForm& OrcaBatGenForm();
TLinuxBatGenForm& LinuxBatGenForm();
