#pragma once
// "Supplementary files": the companion files of a file being opened (NBO orbital files,
// the output of a NEB run, the ".gro" of a GROMACS trajectory), proposed for the user to
// confirm, edit or extend.
#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TSupplemFilesForm : public QDialog {
    Q_OBJECT
public:
    explicit TSupplemFilesForm(QWidget* parent = nullptr);

    // The confirmed lines, or nullopt when cancelled.
    std::optional<std::vector<std::string>> Choose(const std::string& label, const std::string& file,
                                                   const std::vector<std::string>& proposed);
    // Confirmed ".gro" name: the one line of the list, else empty (also when cancelled).
    std::string GetSupplemnFilesForxtc(const std::string& trajectory, const std::vector<std::string>& proposed);

    QLabel* UpLabel;
    QPlainTextEdit* Memo1;
    QPushButton *OkButton, *CancelButton, *AddFileButton;

private:
    std::string FSourceFile;
    bool FRes = false;
};

TSupplemFilesForm& SupplemFilesForm();
