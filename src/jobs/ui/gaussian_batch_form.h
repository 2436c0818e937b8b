#pragma once
// "Batch generator for Gaussian": a list of .gjf files written as a Gaussian batch control
// file (.bcf).
#include "jobs/ui/batch_list_form.h"

class TGaussBatForm : public TBatchListForm {
    Q_OBJECT
public:
    explicit TGaussBatForm(QWidget* parent = nullptr);

    // Writes the .bcf file (CR LF); false when its path is empty.
    bool DoSaveBCFFile();
    // Saves; the .bcf file is for Gaussian on Windows, which this program does not start: it says so.
    void SaveAndRunBatFile();
    void AddFilesFromBcfFile(const std::string& filename);
    void AddFilesFromCurrentBcfFile();
    void SavePreferences();
    void LoadPreferences();
    // Starts Gaussian on one input (arguments of GaussianRunOneFileArguments, no wait).
    bool RunOneFile(const std::string& inputfile);

    QLineEdit* bcffileedit;
    QLineEdit* GaussExeFileLocEdit;
    static constexpr const char* kPrefsFile = "gaussbatpos.txt";
};

TGaussBatForm& GaussBatForm();
