#include "molecule/ui/cell_parameters_form.h"
#include "foundation/ui/web_pages.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/window_placement.h"
#include "foundation/ui/table_grid.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "platform/notifier.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <cmath>

namespace getcellparams_detail {
TGetCellParamsForm* gGetCellParamsForm = nullptr;
constexpr double kDeg = 180.0 / M_PI;
} // namespace getcellparams_detail

TGetCellParamsForm::TGetCellParamsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Enter unit cell parameters or lattice vectors");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    ModeList = new QListWidget(this);
    ModeList->addItems({"Enter unit cell parameters (a, b, etc.)", "Enter lattice vectors"});
    ModeList->setCurrentRow(0);
    ModeList->setMaximumHeight(48);
    CellGrid = new TOriginGrid(this);
    CellGrid->SetColCount(2);
    CellGrid->SetRowCount(7);
    CellGrid->SetFixedCols(1);
    CellGrid->SetFixedRows(1);
    CellGrid->SetCells(0, 0, "Param");
    CellGrid->SetCells(1, 0, "Value");
    const char* names[] = {"a", "b", "c", "alpha", "beta", "gamma"};
    for (int i = 0; i < 6; ++i) CellGrid->SetCells(0, i + 1, names[i]);
    CellGrid->SetEditing(true);
    VectorGrid = new TOriginGrid(this);
    VectorGrid->SetColCount(4);
    VectorGrid->SetRowCount(4);
    VectorGrid->SetFixedCols(1);
    VectorGrid->SetFixedRows(1);
    VectorGrid->SetCells(1, 0, "X");
    VectorGrid->SetCells(2, 0, "Y");
    VectorGrid->SetCells(3, 0, "Z");
    VectorGrid->SetCells(0, 1, "A");
    VectorGrid->SetCells(0, 2, "B");
    VectorGrid->SetCells(0, 3, "C");
    VectorGrid->SetEditing(true);
    PasteButton = new QPushButton("Paste", this);
    CopyButton = new QPushButton("Copy", this);
    OkButton = new QPushButton("Ok", this);
    CancelButton = new QPushButton("Cancel", this);
    HelpButton = new QPushButton("Help", this);
    ApplyCifButton = new QPushButton("Apply current structure as .cif file", this);
    auto* l = new QGridLayout(this);
    l->addWidget(ModeList, 0, 0, 1, 4);
    l->addWidget(CellGrid, 1, 0, 1, 4);
    l->addWidget(VectorGrid, 1, 0, 1, 4);
    l->addWidget(PasteButton, 2, 0);
    l->addWidget(CopyButton, 2, 1);
    l->addWidget(ApplyCifButton, 3, 0, 1, 4);
    l->addWidget(OkButton, 4, 0);
    l->addWidget(CancelButton, 4, 1);
    l->addWidget(HelpButton, 4, 3);
    ShowVectorGrid(false);
    connect(ModeList, &QListWidget::currentRowChanged, this, [this](int r) { ShowVectorGrid(r == 1); });
    connect(PasteButton, &QPushButton::clicked, this, &TGetCellParamsForm::PasteIntoVisibleGrid);
    connect(CopyButton, &QPushButton::clicked, this, &TGetCellParamsForm::CopyVisibleGrid);
    connect(OkButton, &QPushButton::clicked, this, [this] {
        FApplyPressed = false;
        accept();
    });
    connect(ApplyCifButton, &QPushButton::clicked, this, [this] {
        FApplyPressed = true;
        accept();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpButton, &QPushButton::clicked, this, [] { OpenHelpPage("Enter unit cell parameters or lattice vectors"); });
    resize(360, 330);
    AlignForm(this, 0, -1);
}

void TGetCellParamsForm::ShowVectorGrid(bool vectors) {
    CellGrid->setVisible(!vectors);
    VectorGrid->setVisible(vectors);
    if (ModeList->currentRow() != (vectors ? 1 : 0)) ModeList->setCurrentRow(vectors ? 1 : 0);
}

void TGetCellParamsForm::PasteIntoVisibleGrid() {
    TOriginGrid* g = VectorGrid->isVisibleTo(this) ? VectorGrid : CellGrid;
    g->SetSelection(TGridRect{g->FixedCols(), g->FixedRows(), g->FixedCols(), g->FixedRows()});
    g->PasteFromClipboard();
}

void TGetCellParamsForm::CopyVisibleGrid() {
    TOriginGrid* g = VectorGrid->isVisibleTo(this) ? VectorGrid : CellGrid;
    g->CopyAllToClipboard();
}

void TGetCellParamsForm::ReadVisibleGrid(TCrystABCParams& cellabc) {
    using getcellparams_detail::kDeg;
    if (VectorGrid->isVisibleTo(this)) {
        TVect v[3];
        for (int r = 0; r < 3; ++r)
            v[r] = TVect{FreeStrToFloat(VectorGrid->Cells(1, r + 1)), FreeStrToFloat(VectorGrid->Cells(2, r + 1)),
                         FreeStrToFloat(VectorGrid->Cells(3, r + 1))};
        if (!ComputeABCFromLatticeVectors(v[0], v[1], v[2], cellabc))
            qv::GetNotifier().ShowMessage("The vectors have nonzero components which must be zero.",
                                          qv::MessageKind::Warning);
        return;
    }
    double p[6];
    for (int i = 0; i < 6; ++i) p[i] = FreeStrToFloat(CellGrid->Cells(1, i + 1));
    cellabc.a = p[0];
    cellabc.b = p[1];
    cellabc.c = p[2];
    cellabc.alpha = p[3] / kDeg;
    cellabc.beta = p[4] / kDeg;
    cellabc.gamma = p[5] / kDeg;
}

bool TGetCellParamsForm::GetCellParams(TCrystABCParams& cellabc, bool canapplyresdata, bool& ApplyResData) {
    ApplyCifButton->setVisible(canapplyresdata);
    FApplyPressed = false;
    if (exec() != QDialog::Accepted) return false;
    ApplyResData = FApplyPressed;
    ReadVisibleGrid(cellabc);
    return true;
}

bool TGetCellParamsForm::GetCellParamsWithInit(TCrystABCParams& cellabc, bool canapplyresdata, bool& ApplyResData) {
    const double vals[6] = {cellabc.a, cellabc.b, cellabc.c, cellabc.AlphaInDegrees(), cellabc.BetaInDegrees(),
                            cellabc.GammaInDegrees()};
    for (int i = 0; i < 6; ++i) CellGrid->SetCells(1, i + 1, FloatToStr(vals[i]));
    return GetCellParams(cellabc, canapplyresdata, ApplyResData);
}

TGetCellParamsForm& GetCellParamsForm() {
    if (!getcellparams_detail::gGetCellParamsForm) getcellparams_detail::gGetCellParamsForm = new TGetCellParamsForm();
    return *getcellparams_detail::gGetCellParamsForm;
}
