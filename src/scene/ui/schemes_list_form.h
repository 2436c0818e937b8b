#pragma once
// "Display schemes list": pick, edit, clone, delete, reorder, randomise and save the schemes.
#include <QDialog>
#include <string>

class TMolecule;
struct TPicture;
struct TScene;
class QListWidget;
class QPushButton;
class QToolButton;

class Tfrmschemes : public QDialog {
    Q_OBJECT
public:
    Tfrmschemes(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol);
    // Selects the selected scheme in the list and shows the window (modeless).
    void Proceed();
    void ShowSchemes();
    void UpdateComponents();
    void SchemeClicked(int row);
    void EditCurScheme();
    void CloneClick();
    void DeleteClick();
    void UpClick();
    void DownClick();
    void RandomColorsClick();
    void SaveAllClick();

    QListWidget* schemeslist;
    QToolButton* UpButton;
    QToolButton* DownButton;
    QPushButton* EditButton;
    QPushButton* RandomButton;
    QPushButton* SaveAllButton;
    QPushButton* CloneButton;
    QPushButton* DeleteButton;
    QPushButton* CloseButton;

private:
    // Asks for the clone's name (prompt "Enter new scheme`s name"); false when cancelled.
    bool AskName(std::string& name);
    // The picture and scene the window works on.
    TPicture& FPicture;
    TScene& FScene;
    TMolecule& FMolecule;
};

Tfrmschemes& frmschemes(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol);
