#pragma once
// "Redefine cells" (new lattice vectors as integer combinations of the old ones) and "Cleave
// surface parameters" (the slab cut from the cell of a Miller plane).
#include <QDialog>

#include "foundation/geometry.h"
#include "molecule/cell_standard.h"
#include "molecule/cell_parameters.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TMolecule;
class TShownVectors;
struct TPicture;

class TChooseRedefLaticceParamsForm : public QDialog {
    Q_OBJECT
public:
    explicit TChooseRedefLaticceParamsForm(QWidget* parent = nullptr);

    // Modal; on Ok with a readable matrix the new vectors, the matrix and its largest absolute
    // entry (at least 1). False after Cancel or with a matrix that cannot be read.
    bool GetNewABC(const TVect& olda, const TVect& oldb, const TVect& oldc, TVect& newa, TVect& newb, TVect& newc,
                   TRotMatrixInt& mat, int& maxn);
    // Reads the matrix and refreshes the labels; true when the new cell parameters are known.
    bool TryUpdateResCellParams();
    void ShowVectorsOnImage();

    // The vectors the arrows are added to (none: no arrows), the picture whose scheme styles
    // them, and the molecule they are shown with.
    TShownVectors* Shown = nullptr;
    TPicture* Picture = nullptr;
    TMolecule* Mol = nullptr;

    QPlainTextEdit* Memo1 = nullptr;
    QLabel* AvectLabel = nullptr;
    QLabel* BvectLabel = nullptr;
    QLabel* CvectLabel = nullptr;
    QLabel* RotAvectLabel = nullptr;
    QLabel* RotBvectLabel = nullptr;
    QLabel* RotCvectLabel = nullptr;
    QLabel* abcLabel = nullptr;
    QLabel* albetgamlabel = nullptr;
    QPushButton* CopyButton = nullptr;
    QPushButton* PasteButton = nullptr;
    QPushButton* ShowButton = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    TLatticeVects FOld{};
    TVect FResAvect{}, FResBvect{}, FResCvect{};
    bool FHasResVects = false;
    TVect FResRotatedAVect{}, FResRotatedBVect{}, FResRotatedCVect{};
    bool FHasResRotatedVects = false;
    TCrystABCParams fResabc{};
    bool FHasResabc = false;
    TRotMatrixInt FResMat{};
    int FResMaxn = 1;
};

TChooseRedefLaticceParamsForm& ChooseRedefLaticceParamsForm();

class TRedefLatForMilForm : public QDialog {
    Q_OBJECT
public:
    explicit TRedefLatForMilForm(QWidget* parent = nullptr);

    // Modal; on Ok the new vectors and the slab choices (top, thickness and gap as fractions
    // of the new c). A fractional text that is not a number raises the conversion error.
    bool Proceed(const TVectorInt& afrac, const TVectorInt& bfrac, const TVectorInt& cfrac, const TLatticeVects& old,
                 TVect& resa, TVect& resb, TVect& resc, TCellCutOptions& options);
    void ComputeABC();
    void ShowABC();
    void WatchCompsEnabled();
    void RecAngsByFrac();
    // An angstrom edit changed: its fractional partner follows.
    void AngsEditChange(QLineEdit* angs, QLineEdit* frac);
    void ShowVectorsOnImage();
    // Reads the choices as Ok does.
    void ReadOptions(TCellCutOptions& options) const;

    TShownVectors* Shown = nullptr;
    TPicture* Picture = nullptr;
    TMolecule* Mol = nullptr;

    QPlainTextEdit* RedLatParamsMemo = nullptr;
    QLabel* AvectLabel = nullptr;
    QLabel* BvectLabel = nullptr;
    QLabel* CvectLabel = nullptr;
    QCheckBox* ExtractABPlaneCheck = nullptr;
    QCheckBox* CropNonUnXYCheck = nullptr;
    QCheckBox* CropNonUnZCheck = nullptr;
    QLineEdit* TopFracEdit = nullptr;
    QLineEdit* TopAngsEdit = nullptr;
    QLineEdit* ThicknessFracEdit = nullptr;
    QLineEdit* ThicknessAngsEdit = nullptr;
    QLineEdit* GapFracEdit = nullptr;
    QLineEdit* GapAngsEdit = nullptr;
    QList<QLabel*> SlabLabels;
    QPushButton* ShowButton = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    TLatticeVects FOld{};
    TVectorInt FAFrac{}, FBFrac{}, FCFrac{};
    TVect FResAVect{}, FResBVect{}, FResCVect{};

private:
    bool FUpdating = false;
};

TRedefLatForMilForm& RedefLatForMilForm();
