/*
 * Runs the modal dialog in which orbitals and densities are ticked and, for rendering, the grid is
 * set. State holds the lines and the grid, the widgets show them, and FromList and ToList carry
 * the ticks between the two. Each slider and its edit drive one another, with FTrackLock breaking
 * the loop, and an edit change recomputes the grid through GridEditsChanged. GetRenderOrbitalsList
 * reveals the grid controls around a call of GetOrbitalsList, which fills the list, runs the
 * dialog and returns the codes. One shared form serves all callers of ChooseMolOrbsForm, so edit
 * texts carry over from one run to the next.
 */
#include "orbitals/ui/choose_orbitals_form.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/text_numbers.h"
#include "orbitals/orbital_list.h"
#include "orbitals/ui/cube_coordinates_form.h"
#include "orbitals/ui/orbitals_source_form.h"

TChooseMolOrbsForm::TChooseMolOrbsForm(QWidget* parent) : QDialog(parent) {
    setObjectName("ChooseMolOrbsForm");
    setWindowTitle("Molecular orbitals to render");
    resize(612, 520);
    auto* top = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    top->addLayout(tools);
    // Builds a button for one State operation. Ticks made by hand live only in the list widget, so
    // they are fetched before the operation and the result is written back after it; without the
    // fetch, Invert would work on outdated ticks.
    auto tool = [this, tools](const char* text, const char* hint, const char* name, auto fn) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(hint);
        b->setObjectName(name);
        tools->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, fn] {
            FromList();
            (State.*fn)();
            ToList();
        });
    };
    tool("+", "Select all orbitals", "SpeedButton1", &TChooseMolOrbsState::SelectAll);
    tool("-", "Unselect all orbitals", "SpeedButton2", &TChooseMolOrbsState::UnselectAll);
    tool("*", "Invert selection", "SpeedButton3", &TChooseMolOrbsState::Invert);
    tool("[.]", "Select all orbitals in interval of selected ones", "SpeedButton8", &TChooseMolOrbsState::SelectInterval);
    tools->addStretch(1);
    auto* check = new QPushButton("Check orbitals", this);
    check->setObjectName("SpeedButton6");
    tools->addWidget(check);
    connect(check, &QPushButton::clicked, this, [this] {
        // FOrbitals is null until one of the Get functions has been called.
        if (FOrbitals) OrbitalsSourceForm().ShowOrbitals(*FOrbitals);
    });
    CheckListBox1 = new QListWidget(this);
    CheckListBox1->setObjectName("CheckListBox1");
    top->addWidget(CheckListBox1, 1);

    OrbParamsGroup = new QGroupBox("Cube density and size", this);
    OrbParamsGroup->setObjectName("OrbParamsGroup");
    auto* g = new QGridLayout(OrbParamsGroup);
    g->addWidget(new QLabel("Map points per angstrom:", this), 0, 0);
    PointsPerAngEdit = new QLineEdit(QString::fromStdString(State.PointsPerAng), this);
    PointsPerAngEdit->setObjectName("PointsPerAngEdit");
    g->addWidget(PointsPerAngEdit, 0, 1);
    g->addWidget(new QLabel("Low quality", this), 0, 2);
    PointsPerAngTrack = new QSlider(Qt::Horizontal, this);
    PointsPerAngTrack->setRange(0, 25);
    g->addWidget(PointsPerAngTrack, 0, 3);
    g->addWidget(new QLabel("High quality", this), 0, 4);
    g->addWidget(new QLabel("Map size expansion:", this), 1, 0);
    MapSizeEdit = new QLineEdit(QString::fromStdString(State.MapSize), this);
    MapSizeEdit->setObjectName("MapSizeEdit");
    g->addWidget(MapSizeEdit, 1, 1);
    g->addWidget(new QLabel("Between atoms", this), 1, 2);
    MapSizeTrack = new QSlider(Qt::Horizontal, this);
    MapSizeTrack->setRange(0, 20);
    g->addWidget(MapSizeTrack, 1, 3);
    g->addWidget(new QLabel("Large cube", this), 1, 4);
    ExplCoordsButton = new QToolButton(this);
    ExplCoordsButton->setText("Explicit coordinates");
    ExplCoordsButton->setCheckable(true);
    g->addWidget(ExplCoordsButton, 2, 0);
    PointsCountLabel = new QLabel(this);
    PointsCountLabel->setObjectName("PointsCountLabel");
    g->addWidget(PointsCountLabel, 2, 1, 1, 4);
    top->addWidget(OrbParamsGroup);
    auto* checks = new QHBoxLayout;
    top->addLayout(checks);
    SaveCubeCheck = new QCheckBox("Save to cube file", this);
    DeleteOldCubesCheck = new QCheckBox("Delete old cubes", this);
    DeleteOldCubesCheck->setChecked(true);
    checks->addWidget(SaveCubeCheck);
    checks->addWidget(DeleteOldCubesCheck);
    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    auto* ok = new QPushButton("Ok", this);
    ok->setObjectName("SpeedButton4");
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("SpeedButton5");
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // A move by the user only writes the edit text; the edit's own handler then recomputes the
    // grid. That handler also sets the slider again, and the lock stops this second change from
    // coming back here.
    connect(PointsPerAngTrack, &QSlider::valueChanged, this, [this](int p) {
        if (FTrackLock) return;
        PointsPerAngEdit->setText(QString::fromStdString(TChooseMolOrbsState::PointsPerAngOfTrack(p)));
    });
    connect(MapSizeTrack, &QSlider::valueChanged, this, [this](int p) {
        if (FTrackLock) return;
        MapSizeEdit->setText(QString::fromStdString(TChooseMolOrbsState::MapSizeOfTrack(p)));
    });
    // Links an edit to its slider, with track turning the number into a slider position.
    auto edited = [this](QLineEdit* e, QSlider* t, int (*track)(double)) {
        connect(e, &QLineEdit::textChanged, this, [this, e, t, track] {
            double v = 0;
            if (TryStrToFloat(e->text().toStdString(), v)) {
                // The slider has whole steps only, so without the lock its valueChanged would
                // replace the typed number with the rounded one while the user is still typing.
                FTrackLock = true;
                t->setValue(track(v));
                FTrackLock = false;
            }
            // Runs for text that is no number as well; the slider then stays where it was, but
            // State still receives the text.
            GridEditsChanged();
        });
    };
    edited(PointsPerAngEdit, PointsPerAngTrack, &TChooseMolOrbsState::TrackOfPointsPerAng);
    edited(MapSizeEdit, MapSizeTrack, &TChooseMolOrbsState::TrackOfMapSize);
    // Qt sends clicked for user clicks and not for setChecked, so releasing the button from code
    // does not enter this handler.
    connect(ExplCoordsButton, &QToolButton::clicked, this, [this](bool down) {
        if (!down) return;
        TRenderGrid& gr = State.Grid;
        // The current grid goes in as the starting values and is overwritten only on success, so a
        // cancelled dialog leaves it as it was and the button just springs back.
        if (!CubeCoordsForm().GetCubeCoordinates(gr.xbeg, gr.ybeg, gr.zbeg, gr.xstep, gr.ystep, gr.zstep, gr.xcount,
                                                 gr.ycount, gr.zcount)) {
            ExplCoordsButton->setChecked(false);
            return;
        }
        State.ExplicitCoords = true;
        PointsCountLabel->setText(QString::fromStdString(State.PointsCountText()));
    });
    // Places the sliders at 6 points per angstrom and expansion 1.2 without letting them rewrite
    // the edits, whose texts come from State.
    FTrackLock = true;
    PointsPerAngTrack->setValue(TChooseMolOrbsState::TrackOfPointsPerAng(6));
    MapSizeTrack->setValue(TChooseMolOrbsState::TrackOfMapSize(1.2));
    FTrackLock = false;
    // Plain orbital choice is the default look; GetRenderOrbitalsList shows these three for its
    // own run and hides them again.
    OrbParamsGroup->hide();
    SaveCubeCheck->hide();
    DeleteOldCubesCheck->hide();
}

// Typing in either edit takes the grid back from explicit coordinates: both texts go to State
// first, because SetCubeSizeFromEdits works from them. With no orbital list yet, or when that call
// returns false, the label keeps its previous text.
void TChooseMolOrbsForm::GridEditsChanged() {
    State.PointsPerAng = PointsPerAngEdit->text().toStdString();
    State.MapSize = MapSizeEdit->text().toStdString();
    ExplCoordsButton->setChecked(false);
    State.ExplicitCoords = false;
    if (FOrbitals && State.SetCubeSizeFromEdits(FOrbitals->FAtoms, FOrbitals->FCenters))
        PointsCountLabel->setText(QString::fromStdString(State.PointsCountText()));
}

// Rows and State.Lines correspond by position, as GetOrbitalsList creates one row per line in the
// same order. Both lengths bound the loop, so a list not yet filled is harmless.
void TChooseMolOrbsForm::ToList() {
    for (int i = 0; i < CheckListBox1->count() && i < static_cast<int>(State.Lines.size()); ++i)
        CheckListBox1->item(i)->setCheckState(State.Lines[size_t(i)].checked ? Qt::Checked : Qt::Unchecked);
}

// The reverse of ToList, and needed before anything reads State, since ticking a row does not
// update State by itself.
void TChooseMolOrbsForm::FromList() {
    for (int i = 0; i < CheckListBox1->count() && i < static_cast<int>(State.Lines.size()); ++i)
        State.Lines[size_t(i)].checked = CheckListBox1->item(i)->checkState() == Qt::Checked;
}

// Qt brings a key here when the focused child has not accepted it. Keys other than Space on a
// focused list go on to QDialog, which keeps Enter and Escape working.
void TChooseMolOrbsForm::keyPressEvent(QKeyEvent* e) {
    // Space ticks the current line.
    if (e->key() == Qt::Key_Space && CheckListBox1->hasFocus() && CheckListBox1->currentItem()) {
        QListWidgetItem* it = CheckListBox1->currentItem();
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return;
    }
    QDialog::keyPressEvent(e);
}

std::optional<std::vector<int>> TChooseMolOrbsForm::GetOrbitalsList(const std::string& caption,
                                                                     const TOrbitalsMatrixList& orbitals, bool alldefault,
                                                                     bool cangettotaldensity) {
    // Only the address is kept, for the check button and the grid edits, so the caller's list must
    // outlive the dialog run.
    FOrbitals = &orbitals;
    setWindowTitle(QString::fromStdString(caption));
    State.Fill(orbitals, alldefault, cangettotaldensity);
    // The shared form still holds the rows of its previous run. They must go before the new lines
    // are added, or row numbers would no longer match State.Lines.
    CheckListBox1->clear();
    for (const auto& l : State.Lines) {
        auto* it = new QListWidgetItem(QString::fromStdString(l.text), CheckListBox1);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box only once its check state has been set, so unticked lines need
        // this call too.
        it->setCheckState(l.checked ? Qt::Checked : Qt::Unchecked);
    }
    if (CheckListBox1->count() > 0) CheckListBox1->setCurrentRow(0);
    CheckListBox1->setFocus();
    const bool ok = exec() == QDialog::Accepted;
    // Cancel returns no value at all, while Ok returns a vector whatever is ticked, so callers can
    // tell the two apart.
    if (!ok) return std::nullopt;
    FromList();
    return State.Codes();
}

// Prepares the grid for these atoms, then leaves the list and the dialog run to GetOrbitalsList.
// The output arguments are written after Cancel as well, so the caller has to look at the returned
// optional before using them.
std::optional<std::vector<int>> TChooseMolOrbsForm::GetRenderOrbitalsList(const TOrbitalsMatrixList& orbitals,
                                                                           bool hascubes, TRenderGrid& grid,
                                                                           bool& deleteoldcubes, bool& savetocubefile) {
    OrbParamsGroup->show();
    SaveCubeCheck->show();
    DeleteOldCubesCheck->show();
    // Saving must be asked for anew in each run, whereas the tick for deleting old cubes is left
    // as the user last had it.
    SaveCubeCheck->setChecked(false);
    DeleteOldCubesCheck->setEnabled(hascubes);
    FOrbitals = &orbitals;
    // Explicit coordinates of an earlier run are not carried over; the grid starts from the edits
    // and the new atoms.
    State.ExplicitCoords = false;
    ExplCoordsButton->setChecked(false);
    if (State.SetCubeSizeFromEdits(orbitals.FAtoms, orbitals.FCenters))
        PointsCountLabel->setText(QString::fromStdString(State.PointsCountText()));
    auto r = GetOrbitalsList("Molecular orbitals to render", orbitals, false, true);
    // State.Grid holds the grid from the edits or the explicit one, whichever was set last.
    grid = State.Grid;
    // A disabled box can still be ticked, as this one is from the constructor on, so hascubes is
    // tested again.
    deleteoldcubes = DeleteOldCubesCheck->isChecked() && hascubes;
    savetocubefile = SaveCubeCheck->isChecked();
    OrbParamsGroup->hide();
    SaveCubeCheck->hide();
    DeleteOldCubesCheck->hide();
    return r;
}

// Created on the first call, which must come after the QApplication exists, and kept until the
// program ends.
TChooseMolOrbsForm& ChooseMolOrbsForm() {
    static TChooseMolOrbsForm* form = new TChooseMolOrbsForm();
    return *form;
}
