/*
 * Lets the user edit a grid's origin, steps and point counts in a small table, in angstrom or
 * bohr. Callers always exchange angstrom: Fill converts on the way into the cells and Read on the
 * way out, both by the unit row selected at that moment. GetCubeCoordinates ties them together by
 * filling, running the dialog and reading again, and it touches the caller's values only after
 * everything has been parsed.
 */
#include "orbitals/ui/cube_coordinates_form.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/table_grid.h"
#include "platform/notifier.h"

namespace cubecoordsform {
// The two factors are reciprocals and must be changed together, or a value shown in bohr would
// come back altered: 1 angstrom is shown as about 1.8897 and read back as 1.
constexpr double BohrPerAngstrom = 1.8897259885789232;
constexpr double AngstromPerBohr = 0.529177249;
} // namespace cubecoordsform

TCubeCoordsForm::TCubeCoordsForm(QWidget* parent) : QDialog(parent) {
    setObjectName("CubeCoordsForm");
    setWindowTitle("Cube coordinates");
    resize(622, 197);
    auto* top = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    top->addLayout(row, 1);
    ListBox1 = new QListWidget(this);
    // The order matters, as Fill and Read take row 1 to mean bohr.
    ListBox1->addItems({"In Angstroms", "In Bohrs"});
    ListBox1->setCurrentRow(0);
    ListBox1->setMaximumWidth(110);
    row->addWidget(ListBox1);
    OriginGrid1 = new TOriginGrid(this);
    OriginGrid1->SetColCount(4);
    OriginGrid1->SetRowCount(4);
    OriginGrid1->SetFixedCols(1);
    OriginGrid1->SetFixedRows(1);
    OriginGrid1->SetEditing(true);
    const char* head[3] = {"X", "Y", "Z"};
    const char* rows[3] = {"Beginning", "Step", "Points count"};
    for (int i = 0; i < 3; ++i) {
        // Cells are addressed column first: X, Y and Z are columns 1 to 3, and beginning, step and
        // count are rows 1 to 3. Fill and Read rely on this layout.
        OriginGrid1->SetCells(i + 1, 0, head[i]);
        OriginGrid1->SetCells(0, i + 1, rows[i]);
    }
    row->addWidget(OriginGrid1, 1);
    auto* side = new QVBoxLayout;
    row->addLayout(side);
    auto* copy = new QPushButton("Copy", this);
    auto* paste = new QPushButton("Paste", this);
    side->addWidget(copy);
    side->addWidget(paste);
    side->addStretch(1);
    connect(copy, &QPushButton::clicked, this, [this] { OriginGrid1->CopyAllToClipboard(); });
    connect(paste, &QPushButton::clicked, this, [this] { OriginGrid1->PasteFromClipboard(); });
    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    auto* ok = new QPushButton("Ok", this);
    auto* cancel = new QPushButton("Cancel", this);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    // This reading is only a test and its numbers are discarded. When a cell is no number, Read
    // shows the message and the dialog stays open for correction.
    connect(ok, &QPushButton::clicked, this, [this] {
        double b[3], s[3];
        int c[3];
        if (Read(b, s, c)) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TCubeCoordsForm::Fill(const double* beg, const double* step, const int* count) {
    // Lengths are scaled but point counts are not, having no unit.
    const double k = ListBox1->currentRow() == 1 ? cubecoordsform::BohrPerAngstrom : 1.0;
    for (int i = 0; i < 3; ++i) {
        OriginGrid1->SetCells(i + 1, 1, FloatToStr(beg[i] * k));
        OriginGrid1->SetCells(i + 1, 2, FloatToStr(step[i] * k));
        OriginGrid1->SetCells(i + 1, 3, std::to_string(count[i]));
    }
}

// The arrays are written cell by cell, so after a failure they may hold a mix of new and old
// numbers; callers pass scratch arrays and use them only on true.
bool TCubeCoordsForm::Read(double* beg, double* step, int* count) const {
    try {
        for (int i = 0; i < 3; ++i) {
            beg[i] = StrToFloat(OriginGrid1->Cells(i + 1, 1));
            step[i] = StrToFloat(OriginGrid1->Cells(i + 1, 2));
            count[i] = StrToInt(OriginGrid1->Cells(i + 1, 3));
        }
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
    // Conversion waits until all nine cells are parsed. A step of 0.5 entered in bohr becomes 0.5
    // * 0.529177249, about 0.2646 angstrom.
    if (ListBox1->currentRow() == 1)
        for (int i = 0; i < 3; ++i) {
            beg[i] *= cubecoordsform::AngstromPerBohr;
            step[i] *= cubecoordsform::AngstromPerBohr;
        }
    return true;
}

bool TCubeCoordsForm::GetCubeCoordinates(double& xbeg, double& ybeg, double& zbeg, double& xstep, double& ystep,
                                         double& zstep, int& xcount, int& ycount, int& zcount) {
    const double beg[3] = {xbeg, ybeg, zbeg}, step[3] = {xstep, ystep, zstep};
    const int count[3] = {xcount, ycount, zcount};
    Fill(beg, step, count);
    if (exec() != QDialog::Accepted) return false;
    // Read into locals so that the caller's nine values change together or not at all.
    double b[3], s[3];
    int c[3];
    if (!Read(b, s, c)) return false;
    xbeg = b[0];
    ybeg = b[1];
    zbeg = b[2];
    xstep = s[0];
    ystep = s[1];
    zstep = s[2];
    xcount = c[0];
    ycount = c[1];
    zcount = c[2];
    return true;
}

// The one form lives until the program ends, so the chosen unit is remembered and applied by the
// next Fill.
TCubeCoordsForm& CubeCoordsForm() {
    static TCubeCoordsForm* form = new TCubeCoordsForm();
    return *form;
}
