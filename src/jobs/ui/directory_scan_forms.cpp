/*
 * Provides a modal question for the scan folder and a log window that can be used while a scan is
 * running. A scan writes lines and progress into the log, and calls Refresh or Pause to let window
 * events through. Stop, Escape and closing the window just raise FStopAsked; nothing here
 * interrupts the work, so the scan has to poll StopAsked after events were processed. Show clears
 * the flag for the next run.
 */
#include "jobs/ui/directory_scan_forms.h"

#include "foundation/ui/window_placement.h"
#include "platform/event_pump.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace scanforms_detail {
// Both windows are created at first use, not at program load, because a QWidget can't be built
// before the QApplication.
TChooseScanDirForm* gChooseScanDirForm = nullptr;
TScanLogForm* gScanLogForm = nullptr;
} // namespace scanforms_detail

// ---- Choose the directory to be scanned

TChooseScanDirForm::TChooseScanDirForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Choose the directory to be scanned");
    LabeledEdit1 = new QLineEdit(this);
    LabeledEdit1->setMinimumWidth(320);
    BrowseButton = new QPushButton("Browse", this);
    CheckBox1 = new QCheckBox("Add found jobs to the archive", this);
    OkButton = new QPushButton("Ok", this);
    CancelButton = new QPushButton("Cancel", this);
    // Enter in the folder field therefore accepts the dialog, while Browse below gives up its
    // auto-default role.
    OkButton->setDefault(true);
    BrowseButton->setAutoDefault(false);
    auto* l = new QGridLayout(this);
    auto* label = new QLabel("Scan directory:", this);
    label->setBuddy(LabeledEdit1);
    l->addWidget(label, 0, 0, 1, 3);
    l->addWidget(LabeledEdit1, 1, 0, 1, 2);
    l->addWidget(BrowseButton, 1, 2);
    l->addWidget(CheckBox1, 2, 0, 1, 3);
    l->addWidget(OkButton, 3, 0);
    l->addWidget(CancelButton, 3, 1);
    connect(BrowseButton, &QPushButton::clicked, this, &TChooseScanDirForm::Browse);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    AlignForm(this, 0, -0.5);
}

void TChooseScanDirForm::Browse() {
    std::string dir = QFileDialog::getExistingDirectory(this, "Choose the scan directory", LabeledEdit1->text(),
                                                        QFileDialog::ShowDirsOnly)
                          .toStdString();
    // Cancel keeps the text already in the field.
    if (dir.empty()) return;
    // A chosen "/data" is stored as "/data/", while a root "/" is left as it is.
    if (dir.back() != '/' && dir.back() != '\\') dir += '/';
    LabeledEdit1->setText(QString::fromStdString(dir));
}

// Blocks in exec until the user answers. The field is passed on as typed, so a hand-typed "/data"
// comes back without the separator that Browse would add. On Cancel addtobase is not written and
// keeps the caller's value.
bool TChooseScanDirForm::GetScanDirectory(std::string& dir, bool& addtobase) {
    LabeledEdit1->setFocus();
    if (exec() != QDialog::Accepted) {
        dir.clear();
        return false;
    }
    dir = LabeledEdit1->text().toStdString();
    addtobase = CheckBox1->isChecked();
    return true;
}

// ---- Scan log

TScanLogForm::TScanLogForm(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ListBox1 = new QListWidget(this);
    ProgressBar1 = new QProgressBar(this);
    // Progress is given in thousandths: SetProgress(250) fills a quarter of the bar.
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setTextVisible(false);
    StopButton = new QPushButton("Stop", this);
    StopButton->setAutoDefault(false);
    auto* v = new QVBoxLayout(this);
    v->addWidget(ListBox1, 1);
    v->addWidget(ProgressBar1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    h->addWidget(StopButton);
    h->addStretch(1);
    v->addLayout(h);
    connect(StopButton, &QPushButton::clicked, this, [this] { FStopAsked = true; });
    resize(560, 360);
    AlignForm(this);
}

void TScanLogForm::Show() {
    // The window is reused, so a stop request from the previous scan would otherwise still be
    // reported at the start of this one.
    FStopAsked = false;
    show();
}

// Hiding sends no close event, so a program-side Close does not count as a stop request.
void TScanLogForm::Close() { hide(); }

void TScanLogForm::SetCaption(const std::string& caption) { setWindowTitle(QString::fromStdString(caption)); }

void TScanLogForm::ClearLines() { ListBox1->clear(); }

void TScanLogForm::AddLine(const std::string& line) {
    ListBox1->addItem(QString::fromStdString(line));
    ListBox1->scrollToBottom();
}

void TScanLogForm::SetProgress(int position) { ProgressBar1->setValue(position); }

void TScanLogForm::Refresh() {
    // Draws at once instead of queuing a paint event; the event pump after it lets a click on Stop
    // reach its handler.
    repaint();
    qv::GetEventPump().ProcessMessages();
}

void TScanLogForm::Pause(int ms) {
    QElapsedTimer t;
    t.start();
    // Waits in steps of about 10 ms with events handled in between, so the window stays alive;
    // Pause(500) makes at most some 50 rounds. Zero or a negative time returns immediately.
    while (t.elapsed() < ms) {
        qv::GetEventPump().ProcessMessages();
        QThread::msleep(10);
    }
}

void TScanLogForm::closeEvent(QCloseEvent* e) {
    FStopAsked = true;
    QDialog::closeEvent(e);
}

// Escape comes here without a close event, so the flag has to be raised in this place as well as
// in closeEvent.
void TScanLogForm::reject() {
    FStopAsked = true;
    QDialog::reject();
}

TChooseScanDirForm& ChooseScanDirForm() {
    if (!scanforms_detail::gChooseScanDirForm) scanforms_detail::gChooseScanDirForm = new TChooseScanDirForm();
    return *scanforms_detail::gChooseScanDirForm;
}

TScanLogForm& ScanLogWindow() {
    if (!scanforms_detail::gScanLogForm) scanforms_detail::gScanLogForm = new TScanLogForm();
    return *scanforms_detail::gScanLogForm;
}
