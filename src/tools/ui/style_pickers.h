#pragma once
// Small modal pickers: the plane and vector styles of the current structure's user objects, the
// angle and count of rotation copies, the image size and the main window's size. Each takes
// its changes only on "Ok" (Enter) and returns whether "Ok" closed it; Escape cancels.
#include "render/colors_materials.h"
#include "scene/shown_vectors.h"

#include <QDialog>
#include <QFont>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QMenu;
class TColorGroupBox;
class TShownVectors;

// A dialog with "Ok" (default, Enter) and "Cancel" (Escape) below its fields.
class TPickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit TPickerDialog(QWidget* parent = nullptr);
    QPushButton* OkButton;
    QPushButton* CancelButton;
    bool FRes = false;

protected:
    class QVBoxLayout* FBody;
    void AddButtons();
};

class TChoosePlaneColorForm : public TPickerDialog {
    Q_OBJECT
public:
    explicit TChoosePlaneColorForm(QWidget* parent = nullptr);
    bool EditPlanesStyles(TShownVectors& vectors, int begplanenum, int lastplanenum);
    // -1: all planes.
    bool EditPlanesStyles(TShownVectors& vectors, int planenum);
    bool GetPlaneSurf(tSurface& surf);

    TColorGroupBox* ColorBox;
    QCheckBox* TranspCheck;
};
TChoosePlaneColorForm& ChoosePlaneColorForm();

class TChooseVectColorForm : public TPickerDialog {
    Q_OBJECT
public:
    explicit TChooseVectColorForm(QWidget* parent = nullptr);
    // -1: all vectors, starting from the last one.
    bool EditVectors(TShownVectors& vectors, int vectnum);
    void UpdateComponents(const TShownVector& v);
    // Reads the combo and the five numbers; raises the conversion error.
    void ApplyChanges();

    TColorGroupBox* ColorBox;
    QCheckBox* TranspCheck;
    QLineEdit *VectorWidthEdit, *ArLenEdit, *ArWidthEdit, *CapHeightEdit, *CapPosEdit;
    QComboBox* ArrowTypeCombo;
    QPushButton* capfontbutton;
    QFont FCapFont;
    double fwidth = 0, farlen = 0, farwidth = 0, fcapheight = 0, fcappos = 0;
    TVectEndType fartype = vetNoArrows;
};
TChooseVectColorForm& ChooseVectColorForm();

class TChooseAngMultForRotForm : public TPickerDialog {
    Q_OBJECT
public:
    explicit TChooseAngMultForRotForm(QWidget* parent = nullptr);
    bool GetAngMult(double& ang, int& mult);
    // A "Set standard" item: angle 360/n, count n - 1.
    void nmenuclick(int n);

    QLineEdit* AngEdit;
    QLineEdit* MultEdit;
    QPushButton* Button3;
    QMenu* StandardMenu;
};
TChooseAngMultForRotForm& ChooseAngMultForRotForm();

// "Image size" (with caption) and the main window's size (unlabelled fields).
class TFormSizeEditForm : public TPickerDialog {
    Q_OBJECT
public:
    explicit TFormSizeEditForm(bool labelled, QWidget* parent = nullptr);
    // Raises the conversion error after "Ok" for a field that is no integer.
    bool EditSize(int& wid, int& hei);
    bool GetWidHei(int& wid, int& hei) { return EditSize(wid, hei); }

    QLineEdit* WidthEdit;
    QLineEdit* HeightEdit;
};
TFormSizeEditForm& FormSizeEditForm();
TFormSizeEditForm& SetMainWindowSizeForm();
