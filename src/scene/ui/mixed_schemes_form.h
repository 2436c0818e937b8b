#pragma once
// The mixed-schemes window (two or three layers of atoms, each with its display scheme) and
// "Atom layers style" (one scheme per ONIOM layer).
#include <QDialog>
#include <vector>

class TMolecule;
struct TPicture;
struct TScene;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TMixedSchemesForm : public QDialog {
    Q_OBJECT
public:
    TMixedSchemesForm(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol);
    // Fills the layers (0-based atoms, shown sorted plus 1) and shows the window (modeless).
    void Proceed(std::vector<int> atoms1, std::vector<int> atoms2, const std::vector<int>* atoms3, bool withthirdatoms);
    void SetThirdLayerEnabled(bool layerenabled);
    // Applies the layers; false (message shown, nothing changed) at a line that is not a number.
    bool ApplyChanges();

    QListWidget* LayersList; // "2 layers", "3 layers"
    QLabel* Titles[3];
    QPlainTextEdit* AtomsMemos[3];
    QLabel* SchemeLabels[3];
    QComboBox* SchemeCombos[3];
    QPushButton* OkButton;
    QPushButton* ApplyButton;
    QPushButton* CloseButton;
    QPushButton* RemoveExcessButton;
    bool FThirdLayerEnabled = false;

private:
    // The picture and scene the window works on.
    TPicture& FPicture;
    TScene& FScene;
    TMolecule& FMolecule;
};

class TOniomMixedStyleForm : public QDialog {
    Q_OBJECT
public:
    explicit TOniomMixedStyleForm(QWidget* parent = nullptr);
    void Prepare(bool withl, bool withm, bool withh);
    // Modal; on "Ok" the three chosen scheme numbers (also of absent layers) and true.
    bool Proceed(bool withl, bool withm, bool withh, int& schemel, int& schemem, int& schemeh);
    void Result(int& schemel, int& schemem, int& schemeh) const;

    QLabel* Labels[3];
    QComboBox* Combos[3];
    QPushButton* OkButton;
    QPushButton* CancelButton;
};

TMixedSchemesForm& MixedSchemesForm(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol);
