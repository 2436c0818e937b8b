/*
 * Three modeless, stay-on-top dialogs that change the picture while they are open: one colours
 * atoms by a value per atom, one shows only chosen atoms, one sets the view from two vectors. The
 * first two turn their controls into plain values and pass them to a session object, begun when
 * the window is filled and ended from both closeEvent and reject. The camera window has no
 * session; it turns its grids into a matrix and a position and places the camera only when both
 * could be read. Typed text is parsed inside styleforms::Showing, and where its result is used,
 * false stops the caller.
 */
#include "scene/ui/color_atoms_form.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/window_placement.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "render/camera_lighting.h"
#include "scene/scheme_list_state.h"
#include "scene/camera_placement.h"
#include "scene/style_edits.h"
#include "scene/ui/style_form_helpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTabWidget>
#include <algorithm>

using styleforms::QS;
using styleforms::SS;

namespace coloratomsform_detail {
// The height is fixed from the row count, 30 for the header and 30 per row, so two rows give 90.
// The cells start without items, which Cell has to allow for.
QTableWidget* Grid(QWidget* parent, int rows, const QStringList& rownames) {
    auto* t = new QTableWidget(rows, 3, parent);
    t->setHorizontalHeaderLabels({"X", "Y", "Z"});
    t->setVerticalHeaderLabels(rownames);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->setFixedHeight(30 + rows * 30);
    return t;
}
// A cell that was never set has no item and reads as empty text; TKamPosForm::Proceed relies on
// this to recognise a grid not yet filled.
QString Cell(const QTableWidget* t, int r, int c) {
    const QTableWidgetItem* it = t->item(r, c);
    return it ? it->text() : QString();
}
// The table takes ownership of the new item and deletes the one it replaces, so refilling a cell
// needs no cleanup.
void SetCell(QTableWidget* t, int r, int c, double v) { t->setItem(r, c, new QTableWidgetItem(QS(FloatToStr(v)))); }
// The callers run this inside styleforms::Showing, because the cells hold whatever the user typed.
TVect Row(const QTableWidget* t, int r) {
    return {StrToFloat(SS(Cell(t, r, 0))), StrToFloat(SS(Cell(t, r, 1))), StrToFloat(SS(Cell(t, r, 2)))};
}
} // namespace coloratomsform_detail

// ------------------------------------------------------------------ colouring

TColorAtomsForm::TColorAtomsForm(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol)
    : QDialog(parent), Session(pic, scene, mol), FPicture(pic), FScene(scene), FMolecule(mol) {
    setWindowTitle("Color atoms");
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setModal(false);
    ColorPages = new QTabWidget(this);
    auto* two = new QWidget();
    auto* tl = new QHBoxLayout(two);
    // The loop variable is a reference to the pointer, so the new button is stored in the member
    // array and not in a copy.
    for (auto*& b : TwoButtons) {
        b = styleforms::ColorButton(two);
        tl->addWidget(b);
    }
    tl->addStretch(1);
    auto* five = new QWidget();
    auto* fl = new QHBoxLayout(five);
    for (auto*& b : FiveButtons) {
        b = styleforms::ColorButton(five);
        fl->addWidget(b);
    }
    ColorPages->addTab(two, "2 colors");
    ColorPages->addTab(five, "5 colors");
    // Index 1 is the five-colour page. ReadControls tests the same index, so the order of the
    // addTab calls must not change alone.
    ColorPages->setCurrentIndex(1);
    MinEdit = new QLineEdit("-0.1", this);
    MaxEdit = new QLineEdit("0.1", this);
    ShineBar = new QScrollBar(Qt::Horizontal, this);
    // The 20 steps must agree with the divisor in ReadControls and the length given to
    // ShineTrackPosition. The bar is disabled, so its position comes from the scheme and not from
    // the user.
    ShineBar->setRange(0, 20);
    ShineBar->setEnabled(false);
    ApplyButton = new QPushButton("Apply", this);
    ApplyCloseButton = new QPushButton("Apply and close", this);
    RestoreCloseButton = new QPushButton("Restore and close", this);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Atom colors:", this), 0, 0);
    g->addWidget(ColorPages, 1, 0, 1, 4);
    g->addWidget(new QLabel("Values range:", this), 2, 0);
    g->addWidget(MinEdit, 2, 1);
    g->addWidget(MaxEdit, 2, 2);
    g->addWidget(new QLabel("Shine:", this), 3, 0);
    g->addWidget(ShineBar, 3, 1, 1, 3);
    g->addWidget(ApplyButton, 4, 0);
    g->addWidget(ApplyCloseButton, 4, 1);
    g->addWidget(RestoreCloseButton, 4, 2, 1, 2);
    connect(ApplyButton, &QPushButton::clicked, this, [this] { ApplyAndColorAtoms(); });
    // The flag must be set before close(), which runs closeEvent at once, and Finish reads the
    // flag there.
    connect(ApplyCloseButton, &QPushButton::clicked, this, [this] {
        ApplyAndColorAtoms();
        FApplied = true;
        close();
    });
    // Leaves FApplied false, so the session ends as not applied even if Apply was pressed before;
    // that button does not set the flag.
    connect(RestoreCloseButton, &QPushButton::clicked, this, &QDialog::close);
    AlignForm(this, 0.8, -0.98);
}

// Loads colours and shine from the drawing scheme and the range from the data, then colours the
// atoms through the same path as the Apply button. The controls must be filled first, since that
// path reads everything but the atom values from them.
void TColorAtomsForm::ShowMolData(const TAdvMolData& moldata) {
    const TScheme& s = DrawScheme(FPicture);
    TwoButtons[0]->setColor(IntToTColor(ColorFromSurface(s.isostyle.mapsurfaces[0])));
    // The two-colour page takes the ends of the five-colour scale, surfaces 0 and 4.
    TwoButtons[1]->setColor(IntToTColor(ColorFromSurface(s.isostyle.mapsurfaces[4])));
    for (std::size_t i = 0; i < 5; ++i) FiveButtons[i]->setColor(IntToTColor(ColorFromSurface(s.isostyle.mapsurfaces[i])));
    ShineBar->setValue(ShineTrackPosition(s.isostyle.Surf1.specular, 20));
    FMolData = moldata;
    Session.Begin(FMolData.AtomsCount());
    // The first atom seeds both limits, so zero does not leak into the range: values 0.2 and 0.5
    // give 0.2 to 0.5. Without atoms the range stays 0 to 0.
    double lo = 0, hi = 0;
    for (int i = 0; i < FMolData.AtomsCount(); ++i) {
        const double v = FMolData.FAtomsAddData[static_cast<std::size_t>(i)].value;
        if (i == 0 || v < lo) lo = v;
        if (i == 0 || v > hi) hi = v;
    }
    MinEdit->setText(QS(FloatToStr(lo)));
    MaxEdit->setText(QS(FloatToStr(hi)));
    ApplyAndColorAtoms();
    // The flag may still be true from an earlier "Apply and close" of this window, and would then
    // make a later restore keep the colours.
    FApplied = false;
    show();
    raise();
}

// Reads both palettes whichever page is open; usefive tells which one counts. Shine is scaled to
// 0..1, so position 5 gives 0.25.
TAtomColoring TColorAtomsForm::ReadControls() const {
    TAtomColoring c;
    c.minval = StrToFloat(SS(MinEdit->text()));
    c.maxval = StrToFloat(SS(MaxEdit->text()));
    c.shine = ShineBar->value() / 20.0;
    c.usefive = ColorPages->currentIndex() == 1;
    for (std::size_t i = 0; i < 2; ++i) c.twocolors[i] = TwoButtons[i]->color();
    for (std::size_t i = 0; i < 5; ++i) c.fivecolors[i] = FiveButtons[i]->color();
    return c;
}

// The values come from the copy kept in FMolData, in atom order, so pressing Apply again changes
// only the range, colours and shine.
void TColorAtomsForm::ApplyAndColorAtoms() {
    styleforms::Showing([this] {
        const TAtomColoring c = ReadControls();
        std::vector<double> values;
        for (int i = 0; i < FMolData.AtomsCount(); ++i) values.push_back(FMolData.FAtomsAddData[static_cast<std::size_t>(i)].value);
        Session.Apply(values, c);
    });
}

// Can run twice for one closing, since QDialog::closeEvent calls reject on a visible dialog. The
// Active test keeps the second run from ending the session again.
void TColorAtomsForm::Finish() {
    if (Session.Active()) Session.End(FApplied);
}

void TColorAtomsForm::closeEvent(QCloseEvent* e) {
    Finish();
    QDialog::closeEvent(e);
}

// Escape comes here without a close event, so the session has to be ended here as well.
void TColorAtomsForm::reject() {
    Finish();
    QDialog::reject();
}

// ------------------------------------------------------------------ hiding

THideAtomsForm::THideAtomsForm(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol)
    : QDialog(parent), Session(pic, scene, mol), FPicture(pic), FScene(scene), FMolecule(mol) {
    setWindowTitle("Show certain atoms");
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setModal(false);
    TypesList = new QListWidget(this);
    IntervalsMemo = new QPlainTextEdit(this);
    // Tab moves on to the next control and does not put a tab character into the intervals.
    IntervalsMemo->setTabChangesFocus(true);
    UpdateButton = new QPushButton("Update from text", this);
    AddSelectedButton = new QPushButton("Add selected atoms", this);
    CloseButton = new QPushButton("Close", this);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Atom types:", this), 0, 0);
    g->addWidget(new QLabel("Intervals:", this), 0, 1);
    g->addWidget(TypesList, 1, 0, 3, 1);
    g->addWidget(IntervalsMemo, 1, 1);
    g->addWidget(UpdateButton, 2, 1);
    g->addWidget(AddSelectedButton, 3, 1);
    g->addWidget(CloseButton, 4, 1);
    connect(UpdateButton, &QPushButton::clicked, this, [this] { UpdateVisiblity(); });
    connect(AddSelectedButton, &QPushButton::clicked, this, &THideAtomsForm::AddSelectedAtoms);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
    // Qt sends itemChanged for changes made by code too; ffilling keeps Proceed from updating the
    // picture once per row while it builds the list.
    connect(TypesList, &QListWidget::itemChanged, this, [this] {
        if (!ffilling) UpdateVisiblity();
    });
    resize(360, 420);
    AlignForm(this, -0.98, 0);
}

// Starts from everything shown: all types checked and one interval over the whole molecule, for
// example "1-12" for 12 atoms. The list and the text are complete before the session begins and
// the first update reads them.
void THideAtomsForm::Proceed() {
    ffilling = true;
    TypesList->clear();
    // The row number is the type index that UpdateVisiblity uses for its array, so the list must
    // stay in this order, unsorted.
    for (int i = 0; i < HideAtomTypesCount; ++i) {
        auto* it = new QListWidgetItem(QS(AtomTypeName(i)), TypesList);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Checked);
    }
    ffilling = false;
    IntervalsMemo->setPlainText(QS("1-" + std::to_string(FMolecule.AtomsCount)));
    Session.Begin();
    UpdateVisiblity();
    show();
    raise();
}

bool THideAtomsForm::UpdateVisiblity() {
    return styleforms::Showing([this] {
        // Begins a session when none is active, so the update does not depend on Proceed having
        // just run.
        if (!Session.Active()) Session.Begin();
        // Starts all false, so a type without a row in the list counts as unchecked.
        std::array<bool, HideAtomTypesCount> shown{};
        for (int i = 0; i < HideAtomTypesCount && i < TypesList->count(); ++i)
            shown[static_cast<std::size_t>(i)] = TypesList->item(i)->checkState() == Qt::Checked;
        // Atom numbers outside the molecule only bring a warning; the others still take effect and
        // the result stays true.
        const std::vector<int> outside = Session.Update(styleforms::TextLines(IntervalsMemo->toPlainText()), shown);
        if (!outside.empty())
            qv::GetNotifier().ShowMessage("Atom numbers outside 1.." + std::to_string(FMolecule.AtomsCount) +
                                              " were ignored.",
                                          qv::MessageKind::Warning);
    });
}

// Only adds lines to the text. Earlier lines, such as the initial full interval, stay, and the
// picture changes at the next update.
void THideAtomsForm::AddSelectedAtoms() {
    for (const std::string& l : AtomRunsLines(FMolecule.GetSelectedAtomsArray())) IntervalsMemo->appendPlainText(QS(l));
}

// End is called without an Active test, and the base closeEvent leads to reject, which calls it
// again; End therefore has to accept a session already ended.
void THideAtomsForm::closeEvent(QCloseEvent* e) {
    Session.End();
    QDialog::closeEvent(e);
}

void THideAtomsForm::reject() {
    Session.End();
    QDialog::reject();
}

// ------------------------------------------------------------------ camera

TKamPosForm::TKamPosForm(QWidget* parent, TPicture& pic, TMolecule& mol) : QDialog(parent), FPicture(pic), FMolecule(mol) {
    setWindowTitle("\"Camera\" position and orientation");
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setModal(false);
    OrientGrid = coloratomsform_detail::Grid(this, 2, {"A", "B"});
    PosGrid = coloratomsform_detail::Grid(this, 1, {""});
    AutoCheck = new QCheckBox("Auto", this);
    AutoCheck->setChecked(true);
    // Matches the checked Auto box; from here on the click handler keeps the two in step.
    PosGrid->setEnabled(false);
    ApplyButton = new QPushButton("Apply", this);
    CancelButton = new QPushButton("Cancel", this);
    OkButton = new QPushButton("Ok", this);
    OkButton->setDefault(true);
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel("Orientation:", this), 0, 0);
    g->addWidget(new QLabel("A and B vectors must be orthogonal", this), 0, 1);
    g->addWidget(OrientGrid, 1, 0, 1, 3);
    g->addWidget(new QLabel("\"Camera\" position:", this), 2, 0);
    g->addWidget(AutoCheck, 2, 1);
    g->addWidget(PosGrid, 3, 0, 1, 3);
    g->addWidget(ApplyButton, 4, 0);
    g->addWidget(CancelButton, 4, 1);
    g->addWidget(OkButton, 4, 2);
    // Recalculates on switching either way. Turning Auto off thus leaves the automatic position as
    // a start for editing, and turning it on replaces typed numbers.
    connect(AutoCheck, &QCheckBox::clicked, this, [this] {
        PosGrid->setEnabled(!AutoCheck->isChecked());
        CalcShowKamPos();
    });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { Apply(); });
    // The window stays open when a vector or position is refused, so the input can be corrected.
    connect(OkButton, &QPushButton::clicked, this, [this] {
        if (Apply()) close();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::close);
    resize(380, 260);
    AlignForm(this, 0, -1);
}

void TKamPosForm::InitShowValues() {
    using coloratomsform_detail::SetCell;
    // The default vectors are orthogonal, as the window demands: 0*0 + 0*1 + 1*0 = 0.
    const double a[] = {0, 0, 1}, b[] = {0, 1, 0};
    for (int c = 0; c < 3; ++c) {
        SetCell(OrientGrid, 0, c, a[c]);
        SetCell(OrientGrid, 1, c, b[c]);
    }
    CalcShowKamPos();
}

void TKamPosForm::Proceed() {
    // Fills in the defaults only while the first cell is empty, so vectors typed earlier survive
    // closing and reopening.
    if (coloratomsform_detail::Cell(OrientGrid, 0, 0).isEmpty()) InitShowValues();
    show();
    raise();
}

// The matrix is assigned only after the calculation succeeds, so refused vectors leave the former
// one in place.
bool TKamPosForm::GetRotMatrix() {
    return styleforms::Showing([this] {
        using coloratomsform_detail::Row;
        FGotRotMatrix = CameraMatrixFromVectors(Row(OrientGrid, 0), Row(OrientGrid, 1), FPicture.optionsvycoef);
    });
}

// The automatic position depends on the orientation, so the matrix is read anew first; if that
// fails, the shown position stays as it was.
void TKamPosForm::CalcShowKamPos() {
    if (!GetRotMatrix()) return;
    FGotKamPos = AutoCameraPosition(FPicture, FMolecule, FGotRotMatrix);
    coloratomsform_detail::SetCell(PosGrid, 0, 0, FGotKamPos.x);
    coloratomsform_detail::SetCell(PosGrid, 0, 1, FGotKamPos.y);
    coloratomsform_detail::SetCell(PosGrid, 0, 2, FGotKamPos.z);
}

// Orientation first, then position, and the camera is placed only when both are good, so a refused
// entry leaves the view alone. With Auto on, the calculated position is used directly and not read
// back from the grid's text.
bool TKamPosForm::Apply() {
    if (!GetRotMatrix()) return false;
    if (AutoCheck->isChecked())
        CalcShowKamPos();
    else if (!styleforms::Showing([this] { FGotKamPos = coloratomsform_detail::Row(PosGrid, 0); }))
        return false;
    PlaceCamera(FPicture, FGotRotMatrix, FGotKamPos);
    return true;
}

TColorAtomsForm& ColorAtomsForm(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol) {
    return styleforms::FormOf<TColorAtomsForm>(owner, pic, scene, mol);
}
THideAtomsForm& HideAtomsForm(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol) {
    return styleforms::FormOf<THideAtomsForm>(owner, pic, scene, mol);
}
TKamPosForm& KamPosForm(QWidget& owner, TPicture& pic, TMolecule& mol) { return styleforms::FormOf<TKamPosForm>(owner, pic, mol); }
