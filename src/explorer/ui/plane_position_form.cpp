/*
 * Lets the user place a tree's mapped plane by typing its position and normal, by taking them from
 * selected atoms, or by sliding it along the normal. The six text fields are the working state:
 * the atom buttons fill them and pass them through TakeFields, while the scroll bar computes from
 * them and writes the result back. Accepted values go straight into the tree and the picture is
 * redrawn, so Cancel only closes the window and undoes nothing. EditPosition has to supply the
 * tree first; until then the plane is left alone.
 */
#include "explorer/ui/plane_position_form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "explorer/results_tree.h"
#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"

namespace planeposform {
QString Num(double v) { return QString::fromStdString(FloatToStr(v)); }
} // namespace planeposform

TGetPosNormForm::TGetPosNormForm(QWidget* parent) : QDialog(parent) {
    setObjectName("GetPosNormForm");
    setWindowTitle("Plane coordinates");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setModal(false);
    resize(383, 267);
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    top->addLayout(grid);
    const char* axes[3] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) grid->addWidget(new QLabel(axes[i], this), 0, i + 1);
    grid->addWidget(new QLabel("Position:", this), 1, 0);
    grid->addWidget(new QLabel("Normal:", this), 2, 0);
    // Addresses of the member pointers, so that the loop below can create each field and store it
    // in its member. The order, position then normal, also fixes the grid cell: i = 4 (YNormEdit)
    // lands in row 1 + 4 / 3 = 2, column 1 + 4 % 3 = 2.
    QLineEdit** edits[6] = {&XPosEdit, &YPosEdit, &ZPosEdit, &XNormEdit, &YNormEdit, &ZNormEdit};
    const char* names[6] = {"XPosEdit", "YPosEdit", "ZPosEdit", "XNormEdit", "YNormEdit", "ZNormEdit"};
    for (int i = 0; i < 6; ++i) {
        *edits[i] = new QLineEdit(this);
        (*edits[i])->setObjectName(names[i]);
        grid->addWidget(*edits[i], 1 + i / 3, 1 + i % 3);
    }
    auto atombutton = [this, top](const char* caption, int count) {
        auto* b = new QPushButton(caption, this);
        top->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, count] { OnSelectedAtoms(count); });
    };
    atombutton("On selected atom", 1);
    atombutton("Perpendicularly to 2 selected atoms", 2);
    atombutton("In parallel with 3 selected atoms", 3);
    auto* scroll = new QHBoxLayout;
    top->addLayout(scroll);
    auto* back = new QPushButton("<<", this);
    back->setToolTip("Room to move the plane back");
    PosScroll = new QScrollBar(Qt::Horizontal, this);
    PosScroll->setObjectName("PosScroll");
    PosScroll->setRange(0, 1000);
    // Set before valueChanged is connected, so it moves no plane. It has to equal the initial Tag,
    // or the first scroll would make the plane jump by the difference.
    PosScroll->setValue(500);
    auto* fwd = new QPushButton(">>", this);
    fwd->setToolTip("Room to move the plane forward");
    scroll->addWidget(back);
    scroll->addWidget(PosScroll, 1);
    scroll->addWidget(fwd);
    connect(back, &QPushButton::clicked, this, [this] { ShiftScroll(-750); });
    connect(fwd, &QPushButton::clicked, this, [this] { ShiftScroll(750); });
    connect(PosScroll, &QScrollBar::valueChanged, this, [this](int v) { ScrollTo(v); });
    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    auto* ok = new QPushButton("Ok", this);
    auto* apply = new QPushButton("Apply", this);
    auto* cancel = new QPushButton("Cancel", this);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    ok->setDefault(true);
    // The window stays open when a field is not a number, so the text can be corrected.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (TakeFields()) close();
    });
    connect(apply, &QPushButton::clicked, this, [this] { TakeFields(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

void TGetPosNormForm::EditPosition(TResultDataTree& tree, QWidget* mainwindow, std::function<void()> after) {
    FTree = &tree;
    FAfter = std::move(after);
    // Placed only on the first showing; afterwards the window stays where the user left it.
    if (!FPlaced && mainwindow) {
        const QRect r = mainwindow->frameGeometry();
        move(r.left() + (r.width() - width()) / 2, r.top() - 10);
        FPlaced = true;
    }
    FillFields();
    show();
    raise();
}

void TGetPosNormForm::FillFields() {
    using planeposform::Num;
    if (!FTree) return;
    const TVect& p = FTree->FPlanePos;
    const TVect& n = FTree->FPlaneNorm;
    XPosEdit->setText(Num(p.x));
    YPosEdit->setText(Num(p.y));
    ZPosEdit->setText(Num(p.z));
    XNormEdit->setText(Num(n.x));
    YNormEdit->setText(Num(n.y));
    ZNormEdit->setText(Num(n.z));
}

// Redraws by running the button's own click handler, and only while the plane is switched on.
// FAfter runs either way, because the stored plane may have changed even if it is not drawn.
void TGetPosNormForm::DrawPlane() {
    if (!FTree) return;
    if (FTree->SurfCtl.ShowPlaneButton.Checked) FTree->ShowPlaneButtonClick();
    if (FAfter) FAfter();
}

bool TGetPosNormForm::TakeFields() {
    if (!FTree) return false;
    double v[6];
    const QLineEdit* edits[6] = {XPosEdit, YPosEdit, ZPosEdit, XNormEdit, YNormEdit, ZNormEdit};
    try {
        // All six fields are parsed into v before the tree is touched, so a bad last field can't
        // leave a half-changed plane.
        for (int i = 0; i < 6; ++i) v[i] = StrToFloat(edits[i]->text().toStdString());
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
    FTree->FPlanePos = {v[0], v[1], v[2]};
    FTree->FPlaneNorm = {v[3], v[4], v[5]};
    DrawPlane();
    return true;
}

bool TGetPosNormForm::OnSelectedAtoms(int count) {
    using planeposform::Num;
    if (!FTree) return false;
    const TMolecule& mol = FTree->Molecule;
    if (mol.selected.selnum != count) {
        qv::GetNotifier().ShowMessage(count == 1 ? "Select 1 atom!" : "Select " + std::to_string(count) + " atoms!",
                                      qv::MessageKind::Error);
        return false;
    }
    // The entries of selatoms are counted from 1, hence k + 1: pos(0) is the first selected atom.
    // The selection count checked above keeps k in range.
    auto pos = [&mol](int k) { return mol.atoms[static_cast<size_t>(mol.selected.selatoms[static_cast<size_t>(k) + 1].atomnum)]->pos; };
    if (count == 1) {
        const TVect p = pos(0);
        XPosEdit->setText(Num(p.x));
        YPosEdit->setText(Num(p.y));
        ZPosEdit->setText(Num(p.z));
    } else {
        TVect n;
        if (count == 2) {
            n = NormalizedVect(SubstrVects(pos(1), pos(0)));
        } else {
            // Both vectors share the middle atom, and their cross product is perpendicular to the
            // plane through the three atoms. With atoms at (1,0,0), (0,0,0) and (0,1,0) the normal
            // is (0,0,1). Only the orientation changes; the position fields keep their text.
            const TVect a = SubstrVects(pos(0), pos(1)), b = SubstrVects(pos(2), pos(1));
            n = NormalizedVect({a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x});
        }
        XNormEdit->setText(Num(n.x));
        YNormEdit->setText(Num(n.y));
        ZNormEdit->setText(Num(n.z));
    }
    return TakeFields();
}

// Moves the plane by the distance scrolled since Tag, the last position taken into account. From
// 500 to 510, d is 10 and the plane moves 0.02 along the unit normal. It starts from the fields,
// so typed values that were not applied yet take effect too. If a field can't be read, Tag stays
// and the next good scroll includes the missed distance.
void TGetPosNormForm::ScrollTo(int position) {
    if (!FTree) {
        Tag = position;
        return;
    }
    const int d = position - Tag;
    double v[6];
    const QLineEdit* edits[6] = {XPosEdit, YPosEdit, ZPosEdit, XNormEdit, YNormEdit, ZNormEdit};
    for (int i = 0; i < 6; ++i)
        if (!TryStrToFloat(edits[i]->text().toStdString(), v[i])) return;
    const TVect n = NormalizedVect({v[3], v[4], v[5]});
    FTree->FPlanePos = {v[0] + n.x * d * 0.002, v[1] + n.y * d * 0.002, v[2] + n.z * d * 0.002};
    FTree->FPlaneNorm = {v[3], v[4], v[5]};
    Tag = position;
    FillFields();
    DrawPlane();
}

void TGetPosNormForm::ShiftScroll(int delta) {
    const int v = std::clamp(PosScroll->value() + delta, PosScroll->minimum(), PosScroll->maximum());
    // Must run before setValue, while value() is still the old position. From 500 with delta 750,
    // v is clamped to 1000 and Tag grows by 500, so the next scroll is measured from the new
    // place.
    Tag += v - PosScroll->value();
    // Without the blocker setValue would call ScrollTo and move the plane.
    const QSignalBlocker block(PosScroll);
    PosScroll->setValue(v);
}

TGetPosNormForm& GetPosNormForm() {
    // Made on the first call, which must come after the QApplication exists, and kept until the
    // program ends. Window place, tree and Tag therefore carry over between uses.
    static TGetPosNormForm* form = new TGetPosNormForm();
    return *form;
}
