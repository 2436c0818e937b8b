/*
 * Asks whether a large trajectory is to be read whole or thinned out by step interval and range,
 * and returns the answer as a TTrajectoryFilter. GetReadByPartsFilter shows the window, OkClick
 * converts the typed texts into FFilter, and the filter is copied out only after a successful Ok.
 * GetReadByPartsParams wraps the same call for callers that want separate values. The single
 * window is reused, so its fields keep what was typed last, while the choice of reading whole or
 * by parts is reset each time.
 */
#include "readers/ui/trajectory_part_read_form.h"

#include "foundation/simple_helpers.h"
#include "platform/notifier.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TTrajectoryPartReadForm::TTrajectoryPartReadForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Reading the trajectory file by parts");
    setModal(true);
    auto* v = new QVBoxLayout(this);
    TopLabel = new QLabel(this);
    TopLabel->setWordWrap(true);
    v->addWidget(TopLabel);
    v->addWidget(new QLabel("Do you want to read this file by parts?", this));
    ReadEntirelyRadio = new QRadioButton("Read this file entirely", this);
    ReadByPartsRadio = new QRadioButton("Read this file by parts", this);
    auto* group = new QButtonGroup(this);
    group->addButton(ReadEntirelyRadio);
    group->addButton(ReadByPartsRadio);
    v->addWidget(ReadEntirelyRadio);
    v->addWidget(ReadByPartsRadio);
    auto* g = new QGridLayout;
    ReadIndStepsCheck = new QCheckBox("Read individual trajectory steps", this);
    ReadIndStepsCheck->setChecked(true);
    ReadIndStepsLabel1 = new QLabel("Read each", this);
    IndStepsEachEdit = new QLineEdit("5", this);
    ReadIndStepsLabel2 = new QLabel("th step starting from", this);
    IndStepsStartEdit = new QLineEdit("1", this);
    ReadPartCheck = new QCheckBox("Read a part of the trajectory", this);
    ReadPartLabel1 = new QLabel("Read steps from", this);
    PartBegEdit = new QLineEdit("1", this);
    ReadPartLabel2 = new QLabel("to", this);
    PartLastEdit = new QLineEdit("10000", this);
    g->addWidget(ReadIndStepsCheck, 0, 0, 1, 4);
    g->addWidget(ReadIndStepsLabel1, 1, 0);
    g->addWidget(IndStepsEachEdit, 1, 1);
    g->addWidget(ReadIndStepsLabel2, 1, 2);
    g->addWidget(IndStepsStartEdit, 1, 3);
    g->addWidget(ReadPartCheck, 2, 0, 1, 4);
    g->addWidget(ReadPartLabel1, 3, 0);
    g->addWidget(PartBegEdit, 3, 1);
    g->addWidget(ReadPartLabel2, 3, 2);
    g->addWidget(PartLastEdit, 3, 3);
    v->addLayout(g);
    auto* b = new QHBoxLayout;
    OkButton = new QPushButton("Ok", this);
    CancelButton = new QPushButton("Cancel", this);
    OkButton->setDefault(true);
    b->addStretch();
    b->addWidget(OkButton);
    b->addWidget(CancelButton);
    v->addLayout(b);
    // One radio button is enough to watch: the group is exclusive, so switching either way toggles
    // this one too.
    connect(ReadEntirelyRadio, &QRadioButton::toggled, this, [this] { UpdateEnabling(); });
    connect(ReadIndStepsCheck, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    connect(ReadPartCheck, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    connect(OkButton, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
    // Set after the connections, so the toggle already reaches UpdateEnabling.
    ReadEntirelyRadio->setChecked(true);
    UpdateEnabling();
}

// Enabling has two levels: the check boxes follow the "by parts" radio button, and the edits with
// their labels need both that button and their own check box. Check marks and texts are kept while
// disabled, so they return when the user switches back.
void TTrajectoryPartReadForm::UpdateEnabling() {
    const bool parts = ReadByPartsRadio->isChecked();
    ReadIndStepsCheck->setEnabled(parts);
    ReadPartCheck->setEnabled(parts);
    const bool ind = parts && ReadIndStepsCheck->isChecked();
    // The casts give the braced list one element type, as labels and edits are different pointer
    // types.
    for (QWidget* w : {static_cast<QWidget*>(ReadIndStepsLabel1), static_cast<QWidget*>(IndStepsEachEdit),
                       static_cast<QWidget*>(ReadIndStepsLabel2), static_cast<QWidget*>(IndStepsStartEdit)})
        w->setEnabled(ind);
    const bool part = parts && ReadPartCheck->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(ReadPartLabel1), static_cast<QWidget*>(PartBegEdit),
                       static_cast<QWidget*>(ReadPartLabel2), static_cast<QWidget*>(PartLastEdit)})
        w->setEnabled(part);
}

// All fields are passed on as raw text, including those switched off; the flags byparts,
// readindsteps and readpart go with them to ConvertPartReadTexts.
void TTrajectoryPartReadForm::OkClick() {
    TPartReadTexts t;
    t.byparts = ReadByPartsRadio->isChecked();
    t.readindsteps = ReadIndStepsCheck->isChecked();
    t.each = IndStepsEachEdit->text().toStdString();
    t.start = IndStepsStartEdit->text().toStdString();
    t.readpart = ReadPartCheck->isChecked();
    t.beg = PartBegEdit->text().toStdString();
    t.last = PartLastEdit->text().toStdString();
    const std::string msg = ConvertPartReadTexts(t, FFilter);
    // An empty message means the texts were converted. Otherwise FRes stays false, so closing the
    // window after a rejected entry still counts as cancelling.
    if (!msg.empty()) {
        // The window stays open for a correction.
        qv::GetNotifier().ShowMessage(msg, qv::MessageKind::Warning);
        return;
    }
    FRes = true;
    accept();
}

// Returns false and leaves filter untouched unless Ok was accepted. Choosing to read the file
// entirely is also a true result, so the caller must look into the filter to tell the two apart.
bool TTrajectoryPartReadForm::GetReadByPartsFilter(std::int64_t fsize, TTrajectoryFilter& filter) {
    TopLabel->setText(QString::fromStdString("This file is very big (" + GetFileSizeName(fsize) +
                                             ") and possibly will not fit into memory."));
    // Must be cleared before exec, since the window is reused and an earlier Ok would otherwise
    // pass for this one.
    FRes = false;
    ReadEntirelyRadio->setChecked(true);
    // When the radio button was already checked, setChecked emits no signal, so the enabling is
    // brought up to date here.
    UpdateEnabling();
    adjustSize();
    exec();
    if (!FRes) return false;
    filter = FFilter;
    return true;
}

bool TTrajectoryPartReadForm::GetReadByPartsParams(std::int64_t fsize, bool& useconstraints, bool& readindsteps,
                                                   int& indstepseach, int& indstepsstart, bool& readpart,
                                                   int& partbeg, int& partlast) {
    TTrajectoryFilter f;
    if (!GetReadByPartsFilter(fsize, f)) return false;
    useconstraints = f.useconstraints;
    // Reading the whole file ends here with true: only useconstraints has been written, and the
    // caller must not rely on the other outputs.
    if (!useconstraints) return true;
    readindsteps = f.readindividsteps;
    // The two choices are independent: with individual steps on and the part off, indstepseach and
    // indstepsstart are written, but partbeg and partlast are not.
    if (readindsteps) {
        indstepseach = f.indivstepseach;
        indstepsstart = f.indivstepsstart;
    }
    readpart = f.readpart;
    if (readpart) {
        partbeg = f.partbeg;
        partlast = f.partlast;
    }
    return true;
}

TTrajectoryPartReadForm& TrajectoryPartReadForm() {
    // One window for the whole program, built on first use, when a QApplication must exist. It is
    // not deleted, so no widget is destroyed after the application object.
    static TTrajectoryPartReadForm* form = new TTrajectoryPartReadForm();
    return *form;
}
