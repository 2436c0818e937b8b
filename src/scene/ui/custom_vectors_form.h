#pragma once
// "Add custom vectors and planes": the user's arrows, planes and labels of the picture edited
// as text.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class TMolecule;
struct TPicture;
struct TScene;

class TAddObjectsForm : public QDialog {
    Q_OBJECT
public:
    // Edits the user's objects of scene, in the styles of the picture's scheme.
    TAddObjectsForm(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol);
    // Shows the window modelessly.
    void Proceed();
    // Rebuilds the shown vectors from the text; false (message shown) at a bad line.
    bool ApplyText();
    void UpdateFromShown();
    void LoadFromFile(const std::string& filename);

    QPlainTextEdit* Memo;
    QPushButton* ExampleButton;
    QPushButton* OkButton;
    QPushButton* ApplyButton;
    QPushButton* CloseButton;
    QPushButton* CopyButton;
    QPushButton* PasteButton;
    QPushButton* LoadButton;
    QPushButton* ClearAllButton;
    QPushButton* UpdateFromShownButton;
    QPushButton* HelpButton;

private:
    TPicture& FPicture;
    TScene& FScene;
    TMolecule& FMolecule;
};

TAddObjectsForm& AddObjectsForm(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol);
