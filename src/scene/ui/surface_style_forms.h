#pragma once
// The surface style windows of the current scheme: "Isosurface style", the solute-cavity style
// and "PCM spheres style".
#include "render/display_scheme.h"

#include <QDialog>
#include <array>

class TMolecule;
struct TPicture;
struct TScene;
class QCheckBox;
class QListWidget;
class QPushButton;
class QScrollBar;
class TColorButton;
class TColorGroupBox;

class Tisostyleform : public QDialog {
    Q_OBJECT
public:
    Tisostyleform(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol);
    // Fills from the current scheme's isosurface style and shows the window modally.
    void EditStyle();
    void Prepare();
    void UpdateComps();
    void UpdateColors();
    void ApplyChanges();

    QListWidget* KindList; // "Points", "Lines", "Surface"
    TColorButton* LobeButtons[2];
    TColorButton* MapButtons[5];
    QScrollBar* ShineBar;
    QCheckBox* TranspCheck;
    QPushButton* OkButton;
    QPushButton* ApplyButton;
    QPushButton* CancelButton;
    std::array<TColor, 2> FLineColors{}, FSurfColors{};
    std::array<TColor, 5> FMapColors{};

private:
    int fshownkind = -1;
    // The picture and scene the window works on.
    TPicture& FPicture;
    TScene& FScene;
    TMolecule& FMolecule;
};

class TCavStyleForm : public QDialog {
    Q_OBJECT
public:
    TCavStyleForm(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol);
    void EditStyle();
    void Prepare();
    void UpdateComps();
    void ApplyChanges();

    TColorButton* ColorButton;
    QListWidget* KindList;
    QScrollBar* ShineBar;
    QCheckBox* TranspCheck;
    QPushButton* OkButton;
    QPushButton* ApplyButton;
    QPushButton* CancelButton;
    TColor FLineColor = 0, FSurfColor = 0;

private:
    // The picture and scene the window works on.
    TPicture& FPicture;
    TScene& FScene;
    TMolecule& FMolecule;
};

class TPCMSpheresStyleForm : public QDialog {
    Q_OBJECT
public:
    explicit TPCMSpheresStyleForm(QWidget* parent = nullptr);
    // Edits curstyle in place; true when confirmed with "Ok".
    bool EditStyle(TPcmSpheresStyle& curstyle);
    void Prepare(const TPcmSpheresStyle& curstyle);
    void Store(TPcmSpheresStyle& curstyle) const;

    TColorGroupBox* ColorBox;
    QCheckBox* TranspCheck;
    QPushButton* OkButton;
    QPushButton* CancelButton;
};

Tisostyleform& isostyleform(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol);
TCavStyleForm& CavStyleForm(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol);
TPCMSpheresStyleForm& PCMSpheresStyleForm(QWidget& owner);
