#pragma once
// Label windows: the atom window (element and label of one or several atoms), the bond window
// (type and label, or deleting the bond), "Default labels style", the in-place label text
// editor and "Style of structural parameters".
#include "render/captions.h"

#include <QDialog>
#include <string>
#include <vector>

class TMolecule;
struct TPicture;
struct TScene;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QToolButton;

class Tatompropsform : public QDialog {
    Q_OBJECT
public:
    Tatompropsform(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol);
    void EditAtom(int atomnum);
    void EditSeveralAtoms(const std::vector<int>& edatoms);
    void PrepareAtom(int atomnum);
    void PrepareSeveralAtoms(const std::vector<int>& edatoms);
    virtual void UpdateComponents();
    // Applies (the picture follows); false (message shown) for a bad element or bond name.
    bool ApplyAndRedraw();
    void WatchCurComponents();
    void Watchcurcapstyle();
    void WatchEnabled();

    QLabel* TypeLabel;
    QComboBox* TypeCombo;
    QLabel* CaptionLabel;
    QLineEdit* CaptionEdit;
    QPushButton* FontButton;
    QPushButton* ColorButton;
    QGroupBox* PropsGroup;
    QPushButton* LineStyleButton;
    QLabel* SizeLabel;
    QLineEdit* SizeEdit;
    QSlider* SizeTrack;
    QToolButton* SizePlus;
    QToolButton* SizeMinus;
    QCheckBox* OnAtomCheck;
    QCheckBox* Style3dCheck;
    QCheckBox* WithLineCheck;
    QCheckBox* PropSizeCheck;
    QCheckBox* SmallDigitsCheck;
    QCheckBox* FilledCheck;
    QPushButton* OkButton;
    QPushButton* ApplyButton;
    QPushButton* CancelButton;
    TCaptionData curcapstyle;

protected:
    virtual void ApplyChanges();
    int fatom = -1;
    bool FHasSeveralAtoms = false;
    std::vector<int> FAtoms;
    bool ffilling = false;
    // The picture and scene the window works on.
    TPicture& FPicture;
    TScene& FScene;
    TMolecule& FMolecule;
};

class Tbondpropsform : public Tatompropsform {
    Q_OBJECT
public:
    Tbondpropsform(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol);
    void EditBond(int bondnum);
    void PrepareBond(int bondnum);
    void UpdateComponents() override;
    void DeleteBondClick();

    QPushButton* DeleteButton;

protected:
    void ApplyChanges() override;

private:
    int fbondnum = -1;
};

class Talllabelsstyleform : public Tatompropsform {
    Q_OBJECT
public:
    Talllabelsstyleform(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol);
    void Edit();
    void Prepare();
    void UpdateComponents() override;

protected:
    void ApplyChanges() override;
};

class Teditlabelform : public QDialog {
    Q_OBJECT
public:
    explicit Teditlabelform(QWidget* parent = nullptr);
    // Edits the text in place at (left, top) of the screen; Enter and Escape both close and the
    // edit's text is returned.
    std::string EditString(const std::string& str, const TFont& font, int firstwidth, int left, int top);
    void Prepare(const std::string& str, const TFont& font, int firstwidth, int left, int top);
    std::string Text() const;
    QLineEdit* Edit;

protected:
    void reject() override { accept(); }

private:
    void Widen();
};

class TVariesStyleForm : public QDialog {
    Q_OBJECT
public:
    TVariesStyleForm(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol);
    void Edit();
    void Prepare();
    bool ApplyChanges();

    QPushButton* FontButton;
    QPushButton* PenButton;
    QPushButton* ArcPenButton;
    QLineEdit* DigLenEdit;
    QLineEdit* DigAngEdit;
    QPushButton* OkButton;
    QPushButton* ApplyButton;
    QPushButton* CancelButton;
    TFont FFont;
    TPen FPen, FArcPen;

private:
    // The picture and scene the window works on.
    TPicture& FPicture;
    TScene& FScene;
    TMolecule& FMolecule;
};

Tatompropsform& atompropsform(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol);
Tbondpropsform& bondpropsform(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol);
Talllabelsstyleform& alllabelsstyleform(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol);
Teditlabelform& editlabelform(QWidget& owner);
TVariesStyleForm& VariesStyleForm(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol);
