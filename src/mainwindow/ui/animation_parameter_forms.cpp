/*
 * Asks for the settings of an animation through four dialogs: vibration, rotation, choice of a
 * mode or scan job, and skipping or interpolating steps. A caller takes the shared instance from
 * an accessor at the end and calls its Get method, which runs the dialog and fills the reference
 * parameters only when it returns true. Where numbers are typed, Ok first converts them into
 * members and closes the dialog only if that worked. The instances are reused, so earlier entries
 * remain unless a Get method fills the fields again.
 */
#include "mainwindow/ui/animation_parameter_forms.h"

#include "foundation/string_list_sort.h"
#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "mainwindow/animation_builders.h"
#include "mainwindow/ui/main_form.h"
#include "platform/notifier.h"
#include "results/job_data.h"
#include "results/result_data.h"

#include <QPointer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <numbers>

namespace animparamsui {
QLineEdit* Edit(QFormLayout* f, const char* name, const QString& label, const QString& text) {
    auto* e = new QLineEdit(text);
    e->setObjectName(name);
    f->addRow(label, e);
    return e;
}
// Ok runs the caller's function instead of accepting directly, so that function decides whether
// the dialog closes. Cancel always rejects, without reading any field.
void OkCancel(QDialog* d, QVBoxLayout* v, const std::function<void()>& ok) {
    auto* box = new QDialogButtonBox;
    QPushButton* okb = box->addButton("Ok", QDialogButtonBox::AcceptRole);
    okb->setObjectName("OkButton");
    QPushButton* cancel = box->addButton("Cancel", QDialogButtonBox::RejectRole);
    cancel->setObjectName("CancelButton");
    QObject::connect(okb, &QPushButton::clicked, d, ok);
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    v->addWidget(box);
}
std::string Text(const QLineEdit* e) { return e->text().toStdString(); }
QString FloatText(double v) { return QString::fromStdString(FloatToStr(v)); }
// A conversion error is shown and the dialog stays open.
bool Guarded(const std::function<void()>& read) {
    // Runs the conversions and turns any standard exception into a message and the result false.
    // Callers accept the dialog only on true, so the user can correct the entry and press Ok
    // again.
    try {
        read();
        return true;
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
}
QTableWidget* VectGrid(const char* name) {
    auto* g = new QTableWidget(1, 3);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels({"X", "Y", "Z"});
    g->verticalHeader()->hide();
    g->setMaximumHeight(60);
    return g;
}
void SetGrid(QTableWidget* g, const TVect& v) {
    const double c[3] = {v.x, v.y, v.z};
    // The table owns its items, and setItem deletes the item that was in the cell before, so
    // repeated filling does not pile them up.
    for (int i = 0; i < 3; ++i) g->setItem(0, i, new QTableWidgetItem(FloatText(c[i])));
}
TVect ReadGrid(const QTableWidget* g) {
    double c[3] = {};
    // A cell that was never filled has no item at all, so the pointer is tested before its text is
    // read, and such a cell counts as empty text.
    for (int i = 0; i < 3; ++i) c[i] = StrToFloat(g->item(0, i) ? g->item(0, i)->text().toStdString() : std::string());
    return {c[0], c[1], c[2]};
}
} // namespace animparamsui

// ---- Vibration ----------------------------------------------------------------------------

TFreqAnimForm::TFreqAnimForm(QWidget* parent) : QDialog(parent) {
    using namespace animparamsui;
    setWindowTitle("Frequency animation");
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    ShotsCountEdit = Edit(f, "ShotsCountEdit", "Number of frames:", "20");
    BegPhaseEdit = Edit(f, "BegPhaseEdit", "Starting phase:", "0");
    LastPhaseEdit = Edit(f, "LastPhaseEdit", "Ending phase:", "1");
    // This text is seen only until GetAnimParams puts the caller's scale in its place.
    ScaleEdit = Edit(f, "ScaleEdit", "Scale displacement:", "1");
    RebondCheck = new QCheckBox("Recount bonds");
    RebondCheck->setObjectName("RebondCheck");
    f->addRow(RebondCheck);
    v->addLayout(f);
    OkCancel(this, v, [this] { OkClick(); });
}

void TFreqAnimForm::OkClick() {
    using namespace animparamsui;
    if (Guarded([this] {
            // All four texts are converted into locals before any member is assigned. If the
            // ending phase cannot be read, the exception leaves fshots and the other members as
            // they were after the last successful Ok.
            const int n = StrToInt(Text(ShotsCountEdit));
            const double b = StrToFloat(Text(BegPhaseEdit)), l = StrToFloat(Text(LastPhaseEdit)), s = StrToFloat(Text(ScaleEdit));
            fshots = n;
            fbeg = b;
            flast = l;
            fscale = s;
        }))
        accept();
}

bool TFreqAnimForm::GetAnimParams(int& shotscount, double& begphase, double& lastphase, double& scale, bool& rebond) {
    // The scale goes both ways: the caller's value is shown first and the edited one is returned.
    // The other parameters are output only, and their fields keep what was entered last time.
    ScaleEdit->setText(animparamsui::FloatText(scale));
    // Returning here leaves the caller's variables untouched on Cancel.
    if (exec() != QDialog::Accepted) return false;
    shotscount = fshots;
    begphase = fbeg;
    lastphase = flast;
    scale = fscale;
    // Read straight from the box, since a check mark needs no conversion that could fail.
    rebond = RebondCheck->isChecked();
    return true;
}

// ---- Rotation -----------------------------------------------------------------------------

TRotAnimForm::TRotAnimForm(QWidget* parent) : QDialog(parent) {
    using namespace animparamsui;
    setWindowTitle("Rotation animation");
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    ShotsCountEdit = Edit(f, "ShotsCountEdit", "Number of frames:", "100");
    BegAngleEdit = Edit(f, "BegAngleEdit", "Starting angle:", "0");
    LastAngleEdit = Edit(f, "LastAngleEdit", "Ending angle:", "360");
    PointGrid = VectGrid("PointGrid");
    AxisGrid = VectGrid("AxisGrid");
    // Starts with the Z axis, but GetAnimParams overwrites both grids with the caller's vectors
    // before each showing.
    SetGrid(AxisGrid, {0, 0, 1});
    f->addRow("Rotate around point:", PointGrid);
    f->addRow("Rotate along axis:", AxisGrid);
    AxisTypeCombo = new QComboBox;
    AxisTypeCombo->setObjectName("AxisTypeCombo");
    AxisTypeCombo->addItems({"Axis in view coordinates", "Axis in natural coordinates"});
    f->addRow(AxisTypeCombo);
    v->addLayout(f);
    OkCancel(this, v, [this] { OkClick(); });
}

void TRotAnimForm::OkClick() {
    using namespace animparamsui;
    if (Guarded([this] {
            const int n = StrToInt(Text(ShotsCountEdit));
            // Angles are typed in degrees and kept in radians: 360 becomes 360 * pi / 180, about
            // 6.283. As in the vibration dialog, the members are assigned only after every field
            // has been read.
            const double b = StrToFloat(Text(BegAngleEdit)) * std::numbers::pi / 180;
            const double l = StrToFloat(Text(LastAngleEdit)) * std::numbers::pi / 180;
            const TVect p = ReadGrid(PointGrid);
            const TVect a = ReadGrid(AxisGrid);
            fshots = n;
            fbeg = b;
            flast = l;
            fpoint = p;
            // The caller receives the axis as NormalizedVect returns it, not the three numbers as
            // typed.
            faxis = NormalizedVect(a);
        }))
        accept();
}

bool TRotAnimForm::GetAnimParams(int& shotscount, double& begangle, double& lastangle, TVect& rotpoint, TVect& rotaxis,
                                 bool& naturalaxis) {
    // Point and axis are shown as the caller passes them and returned as edited. The angles are
    // not filled in from the parameters, which matters because they come back in radians while the
    // fields hold degrees.
    animparamsui::SetGrid(PointGrid, rotpoint);
    animparamsui::SetGrid(AxisGrid, rotaxis);
    if (exec() != QDialog::Accepted) return false;
    shotscount = fshots;
    begangle = fbeg;
    lastangle = flast;
    rotpoint = fpoint;
    rotaxis = faxis;
    // Depends on the order of the entries in the combo box: index 1 is the axis in natural
    // coordinates.
    naturalaxis = AxisTypeCombo->currentIndex() == 1;
    return true;
}

// ---- Mode or scan job chooser ---------------------------------------------------------------

TGetFreqNumForm::TGetFreqNumForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Choose frequency to animate");
    auto* v = new QVBoxLayout(this);
    ListBox1 = new QListWidget;
    ListBox1->setObjectName("ListBox1");
    v->addWidget(ListBox1);
    // Nothing is converted in this dialog, so Ok can accept at once, and a double click on an
    // entry does the same.
    animparamsui::OkCancel(this, v, [this] { accept(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

bool TGetFreqNumForm::GetFreq(const TResultData& results, int& jobnum, int& freqnum) {
    ListBox1->clear();
    // Runs parallel to the rows of the list, so every added item needs its pair here. If job 0 has
    // no frequencies and job 1 has three, row 2 reads "Job 2, frequency 3" and stands for the pair
    // (1, 2): the text counts from one, the result from zero.
    std::vector<std::pair<int, int>> refs;
    for (int j = 0; j < results.fjobscount; ++j) {
        const TJobData& job = *results.Job(j);
        if (!job.JobHasFreq()) continue;
        for (int m = 0; m < job.FrequenciesCount(); ++m) {
            ListBox1->addItem(QString::fromStdString("Job " + std::to_string(j + 1) + ", frequency " + std::to_string(m + 1) +
                                                     " [" + FloatToStr(job.Mode(m)->Freq()) + "]"));
            refs.emplace_back(j, m);
        }
    }
    // Preselects the first entry, so pressing Ok without touching the list gives a valid choice.
    if (!refs.empty()) ListBox1->setCurrentRow(0);
    if (exec() != QDialog::Accepted) return false;
    const int row = ListBox1->currentRow();
    // The current row is -1 when nothing is selected, as in an empty list, and accepting the
    // dialog then still counts as no choice.
    if (row < 0 || row >= static_cast<int>(refs.size())) return false;
    jobnum = refs[static_cast<size_t>(row)].first;
    freqnum = refs[static_cast<size_t>(row)].second;
    return true;
}

bool TGetFreqNumForm::GetScanJob(const TResultData& results, int& jobnum) {
    // The same list widget serves both modes and scan jobs, so entries left by the other method
    // must go first.
    ListBox1->clear();
    std::vector<int> jobs;
    for (int j = 0; j < results.fjobscount; ++j)
        if (results.Job(j)->JobTypeHasScan()) {
            jobs.push_back(j);
            ListBox1->addItem(QString::fromStdString("Job " + std::to_string(j + 1)));
        }
    // A single candidate is returned without showing the dialog. With none, the dialog opens on an
    // empty list and the method can only return false.
    if (jobs.size() == 1) {
        jobnum = jobs[0];
        return true;
    }
    if (!jobs.empty()) ListBox1->setCurrentRow(0);
    if (exec() != QDialog::Accepted) return false;
    const int row = ListBox1->currentRow();
    if (row < 0 || row >= static_cast<int>(jobs.size())) return false;
    jobnum = jobs[static_cast<size_t>(row)];
    return true;
}

// ---- Steps of scans, optimisations and trajectories ----------------------------------------

TScanAnimationStepsForm::TScanAnimationStepsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Scan animation");
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    DirectionCombo = new QComboBox;
    DirectionCombo->setObjectName("DirectionCombo");
    // The index of the entry is returned as the direction, 0 to 2, so the order of these texts is
    // part of the contract with the caller.
    DirectionCombo->addItems({"Forward", "Backward", "Forward and backward"});
    f->addRow("Direction:", DirectionCombo);
    v->addLayout(f);
    v->addWidget(new QLabel("Steps skipping or interpolation:"));
    StepsSkipOrInterpolateCombo = new QComboBox;
    StepsSkipOrInterpolateCombo->setObjectName("StepsSkipOrInterpolateCombo");
    // The positions carry meaning here too: index 1 is tested for skipping and index 2 for
    // interpolation in the methods below.
    StepsSkipOrInterpolateCombo->addItems(
        {"No skipping/interpolation (the same number of frames as the number of trajectory steps)",
         "Skip most steps of the trajectory (create less frames than the number of steps in source trajectory)",
         "Interpolate steps of the trajectory (create more frames than the number of steps in source trajectory)"});
    v->addWidget(StepsSkipOrInterpolateCombo);
    // Builds one group of field and note inside its own widget, so the whole group can be enabled
    // or disabled at once. The edit is taken by reference because the new field has to be stored
    // in the member passed in.
    auto box = [v](const char* label, const char* name, const char* note, QLineEdit*& edit) {
        auto* w = new QWidget;
        auto* l = new QFormLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        edit = new QLineEdit("5");
        edit->setObjectName(name);
        l->addRow(label, edit);
        auto* n = new QLabel(note);
        n->setWordWrap(true);
        l->addRow(n);
        v->addWidget(w);
        return w;
    };
    fskipbox = box("How many steps to leave", "HowManyStepsToLeaveEdit",
                   "If this number is e.g. 5, it means that each 4 of 5 steps of the original trajectory will be skipped",
                   HowManyStepsToLeaveEdit);
    finterpbox = box("Number of interpolated intermediate steps:", "NumberOfInterpStepsEdit",
                     "If this number is e.g. 5, it means that between each 2 near frames 4 intermediate interpolated "
                     "frames will be built",
                     NumberOfInterpStepsEdit);
    animparamsui::OkCancel(this, v, [this] { OkClick(); });
    connect(StepsSkipOrInterpolateCombo, &QComboBox::currentIndexChanged, this, [this] { StepsSkipOrInterpolateComboChange(); });
    // The signal was connected after the entries were added, so nothing has set the initial state
    // yet. At index 0 this call disables both groups.
    StepsSkipOrInterpolateComboChange();
}

void TScanAnimationStepsForm::StepsSkipOrInterpolateComboChange() {
    const int i = StepsSkipOrInterpolateCombo->currentIndex();
    fskipbox->setEnabled(i == 1);
    finterpbox->setEnabled(i == 2);
}

void TScanAnimationStepsForm::OkClick() {
    const int i = StepsSkipOrInterpolateCombo->currentIndex();
    if (animparamsui::Guarded([this, i] {
            // Only the field of the chosen mode is converted, and the other number becomes 0, so
            // odd text in a disabled field cannot block Ok. With skipping chosen and "5" entered,
            // fkeep is 5 and finterp is 0.
            fkeep = i == 1 ? StrToInt(HowManyStepsToLeaveEdit->text().toStdString()) : 0;
            finterp = i == 2 ? StrToInt(NumberOfInterpStepsEdit->text().toStdString()) : 0;
        }))
        accept();
}

bool TScanAnimationStepsForm::GetScanParams(int& direction, bool& skipintermsteps, int& keepingstepscount,
                                            bool& smoothing, int& smoothstepscount) {
    if (exec() != QDialog::Accepted) return false;
    // The combo boxes keep their selection after the dialog closes, so they can still be read
    // here, while the two numbers come from the members that OkClick stored.
    const int i = StepsSkipOrInterpolateCombo->currentIndex();
    direction = DirectionCombo->currentIndex();
    skipintermsteps = i == 1;
    keepingstepscount = fkeep;
    smoothing = i == 2;
    smoothstepscount = finterp;
    return true;
}

bool TScanAnimationStepsForm::GetScanParams(TScanAnimParams& p) {
    // The fields are passed by reference, so on Cancel the structure keeps the values it had.
    return GetScanParams(p.direction, p.skipintermsteps, p.keepingstepscount, p.smoothing, p.smoothstepscount);
}

TFreqAnimForm* FreqAnimForm() {
    // The QPointer turns null when the dialog is deleted along with its parent, the main form, so
    // the next call makes a new one instead of returning a dangling pointer. The other accessors
    // work the same way.
    static QPointer<TFreqAnimForm> f;
    if (!f) f = new TFreqAnimForm(MainForm());
    return f;
}
TRotAnimForm* RotAnimForm() {
    static QPointer<TRotAnimForm> f;
    if (!f) f = new TRotAnimForm(MainForm());
    return f;
}
TGetFreqNumForm* GetFreqNumForm() {
    // GetFreq and GetScanJob share this one window, which is why the mapping from rows to jobs is
    // local to each call.
    static QPointer<TGetFreqNumForm> f;
    if (!f) f = new TGetFreqNumForm(MainForm());
    return f;
}
TScanAnimationStepsForm* ScanAnimationStepsForm() {
    // Keeping the instance also keeps the chosen direction and mode for the next animation, since
    // GetScanParams never resets them.
    static QPointer<TScanAnimationStepsForm> f;
    if (!f) f = new TScanAnimationStepsForm(MainForm());
    return f;
}
