#pragma once
// "Batch generator for Firefly" and "Batch generator for WinGamess": Windows batch files that run
// a list of GAMESS inputs one after another.
#include "jobs/batch_files.h"
#include "jobs/ui/batch_list_form.h"

class TGamessBatGenForm : public TBatchListForm {
    Q_OBJECT
public:
    explicit TGamessBatGenForm(QWidget* parent = nullptr);
    void SaveBatFile();
    void SavePreferences();
    void LoadPreferences();

    QLineEdit* GamDirEdit;  // the Firefly program file
    QLineEdit* SaveDirEdit; // the batch file
    static constexpr const char* kPrefsFile = "pcgambatprefs.txt";
};

class TWinGamBatGenForm : public TBatchListForm {
    Q_OBJECT
public:
    explicit TWinGamBatGenForm(QWidget* parent = nullptr);
    // Offers to remove carriage returns from the inputs, creates the temp and scratch folders
    // and writes the batch file.
    void SaveBatFile();
    void SavePreferences();
    void LoadPreferences();

    QLineEdit* VerNumStrEdit;
    QLineEdit* WinGamDirEdit;
    QLineEdit* SaveFileEdit;
    static constexpr const char* kPrefsFile = "wingambatprefs.txt";
};

TGamessBatGenForm& GamessBatGenForm();
TWinGamBatGenForm& WinGamBatGenForm();
