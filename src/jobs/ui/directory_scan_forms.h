#pragma once
// The two windows of the directory scan: "Choose the directory to be scanned"
// and the scan log with its progress bar and "Stop".
#include "jobs/directory_scan.h"

#include <QDialog>
#include <string>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

class TChooseScanDirForm : public QDialog {
    Q_OBJECT
public:
    explicit TChooseScanDirForm(QWidget* parent = nullptr);
    // Ok: true with the folder as typed and the check box; Cancel: false and an empty folder.
    bool GetScanDirectory(std::string& dir, bool& addtobase);
    void Browse();

    QLineEdit* LabeledEdit1;
    QPushButton* BrowseButton;
    QCheckBox* CheckBox1;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};

// The Qt form of the scan log (TScanLog's view).
class TScanLogForm : public QDialog, public TScanLogView {
    Q_OBJECT
public:
    explicit TScanLogForm(QWidget* parent = nullptr);

    void Show() override;
    void Close() override;
    void SetCaption(const std::string& caption) override;
    void ClearLines() override;
    void AddLine(const std::string& line) override;
    void SetProgress(int position) override;
    void Refresh() override;
    void Pause(int ms) override;
    bool StopAsked() const override { return FStopAsked; }

    QListWidget* ListBox1;
    QProgressBar* ProgressBar1;
    QPushButton* StopButton;

protected:
    // Closing the window stops the scan.
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool FStopAsked = false;
};

TChooseScanDirForm& ChooseScanDirForm();
// The scan log window; a scan is logged in it through a TScanLog made over it.
TScanLogForm& ScanLogWindow();
