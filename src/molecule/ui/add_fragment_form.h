#pragma once
// "Add fragment to database": stores a fragment made from the selection under a name in a folder
// of the fragment library.
#include "molecule/fragment_library_folders.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLineEdit;
class QPushButton;

class TGetFragNameForm : public QDialog {
    Q_OBJECT
public:
    explicit TGetFragNameForm(QWidget* parent = nullptr);
    // Modal: true when "Ok" stored the fragment in the chosen folder.
    bool AddFragment(const TFragmentData& data);

    QLineEdit* NameEdit;
    QComboBox* FolderCombo;
    QPushButton* OkButton;
    QPushButton* CancelButton;

private:
    std::vector<TFragmentFolderEntry> FFolders;
};

TGetFragNameForm& GetFragNameForm();
