/*
 * Provides one window, in a Gaussian and an Orca variant, that applies a chosen action to a whole
 * list of input files. The base form builds the widgets, with captions and extensions that depend
 * on the input kind, while the derived forms add the menu that fills the list. PerformAction
 * copies the widget state into a TChangerRun, hands it to PerformChangerAction and shows the notes
 * and messages that come back. The index of the action box ties this together: it is the action
 * number of the run and decides in WatchCompsEnabled which widgets are usable.
 */
#include "jobs/ui/input_changer_forms.h"
#include "foundation/ui/web_pages.h"

#include "foundation/line_list.h"
#include "foundation/text_helpers.h"
#include "foundation/text_basic.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "results/ui/hint_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TInpChangerForm::TInpChangerForm(TInputKind kind, const QString& caption, QWidget* parent)
    : TBatchListForm(caption, parent), FKind(kind) {
    const bool orca = kind == TInputKind::Orca;
    const QString ext = orca ? ".inp" : ".gjf";
    RouteSecLabel = new QLabel("Input file template:", this);
    RouteSecMemo = new QPlainTextEdit(this);
    RouteSecMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    RouteSecMemo->setMinimumHeight(140);
    UpdateButton = new QPushButton("Update from first " + ext + " file", this);
    UpdateButton->setAutoDefault(false);
    connect(UpdateButton, &QPushButton::clicked, this, [this] { Guarded([this] { UpdateFromFirstFile(); }); });
    // The position of an entry is the action number that PerformAction passes on and
    // WatchCompsEnabled tests: 0 applies the template, 1 and 2 take geometries from outputs, 3
    // deletes outputs. New entries must not shift these numbers.
    ActionCombo = new QComboBox(this);
    ActionCombo->addItems(
        {"Modify the input files, keeping old only the charge/spin line and the atomic coordinates section",
         "Extract the minimum energy geometries from corresponding output files and insert them into input files",
         "Extract the final geometries from corresponding output files and insert them into input files",
         orca ? "Delete the corresponding output files and other files like .hess" : "Delete the corresponding output files"});
    OutExtLabel = new QLabel("Output files extension:", this);
    outextcombo = new QComboBox(this);
    // Editable, so an output extension other than out and log can be typed.
    outextcombo->setEditable(true);
    outextcombo->addItems({"out", "log"});
    outextcombo->setCurrentText("out");
    DelOutFilesCheck = new QCheckBox(
        orca ? "Delete output files and the files with any extensions except .inp after performing action"
             : "Delete .out files after performing action",
        this);
    auto* grid = new QGridLayout();
    grid->addWidget(RouteSecLabel, 0, 0);
    grid->addWidget(UpdateButton, 0, 1, Qt::AlignRight);
    grid->addWidget(RouteSecMemo, 1, 0, 1, 2);
    grid->addWidget(ActionCombo, 2, 0, 1, 2);
    auto* extrow = new QHBoxLayout();
    extrow->addWidget(OutExtLabel);
    extrow->addWidget(outextcombo);
    extrow->addWidget(DelOutFilesCheck, 1);
    grid->addLayout(extrow, 3, 0, 1, 2);
    // Goes in before the last item of the main layout, which stays at the end.
    FMain->insertLayout(FMain->count() - 1, grid);
    AddNote(orca ? "We highly recommend saving your .inp and .out files into individual folder before using this "
                   "utility. After using it, you can copy-paste the file names into \"Generate .bat file for Orca\" tool "
                   "for running them."
                 : "We highly recommend saving your .gjf and .out files into individual folder before using this "
                   "utility. After using it, you can copy-paste the file names into \"Generate Gaussian batch file\" "
                   "tool for running them.");
    AddListButton("Copy", [this] { CopyList(); });
    AddListButton("Paste", [this] { PasteList(); });
    AddListButton("Clear", [this] { ClearList(); });
    AddButton("Perform action", [this] { PerformAction(); });
    AddButton("Help", [] { OpenHelpPage("gallerscriptmagic.html"); });
    AddButton("Close", [this] { hide(); });
    connect(ActionCombo, &QComboBox::currentIndexChanged, this, [this] { WatchCompsEnabled(); });
    ActionCombo->setCurrentIndex(0);
    // Adding entries to an empty combo box already made index 0 current, so the setCurrentIndex
    // call above changes nothing and emits no signal. This direct call sets the initial enabled
    // states.
    WatchCompsEnabled();
}

// The template widgets serve action 0, the output extension serves actions 1 to 3. The deletion
// check box is a free choice for actions 1 and 2.
void TInpChangerForm::WatchCompsEnabled() {
    const int a = ActionCombo->currentIndex();
    OutExtLabel->setEnabled(a >= 1);
    outextcombo->setEnabled(a >= 1);
    DelOutFilesCheck->setEnabled(a == 1 || a == 2);
    // Action 3 is itself a deletion, so the box is shown ticked and, by the line above, cannot be
    // changed; PerformAction then passes DeleteOutputs as true.
    if (a == 3) DelOutFilesCheck->setChecked(true);
    RouteSecMemo->setEnabled(a == 0);
    RouteSecLabel->setEnabled(a == 0);
    UpdateButton->setEnabled(a == 0);
}

void TInpChangerForm::UpdateFromFirstFile() {
    const std::vector<std::string> files = ListLines();
    // An empty list, an empty first line or an input that TemplateFromInput rejects leaves the
    // template text as it was.
    if (files.empty() || !StringFilled(files[0])) return;
    TEAnsiStringList l;
    l.LoadFromFileStand(files[0]);
    std::vector<std::string> templ;
    if (!TemplateFromInput(FKind, l.GetStringList(), templ)) return;
    QStringList t;
    for (const std::string& s : templ) t << QString::fromStdString(s);
    RouteSecMemo->setPlainText(t.join('\n'));
}

void TInpChangerForm::PerformAction() {
    // The list is read before the question, so the number of files the user confirms is the number
    // the run gets.
    const std::vector<std::string> files = ListLines();
    const std::string ext = FKind == TInputKind::Orca ? " .inp files?" : " .gjf files?";
    if (!qv::GetNotifier().AskYesNo("Perform action on " + std::to_string(files.size()) + ext, false)) return;
    if (qv::RefuseWhileBusy()) return;
    TChangerRun run;
    run.Kind = FKind;
    run.Action = ActionCombo->currentIndex();
    run.Files = files;
    QString templ = RouteSecMemo->toPlainText();
    // Blank lines are kept, also at the end: the letter a followed by two line ends gives three
    // lines, the letter and two empty ones. An empty box gives one empty line.
    for (const QString& s : templ.split('\n')) run.Template.push_back(s.toStdString());
    run.OutExt = outextcombo->currentText().toStdString();
    run.DeleteOutputs = DelOutFilesCheck->isChecked();
    const TChangerReport rep = PerformChangerAction(run);
    ShowReadNotes(rep.Notes);
    // The message kInputNotRecognized is left out here; the others are shown one after another.
    for (const std::string& m : rep.Messages)
        if (m != kInputNotRecognized) qv::GetNotifier().ShowMessage(m);
}

TGjfChangerForm::TGjfChangerForm(QWidget* parent)
    : TInpChangerForm(TInputKind::Gaussian, "Multiple input files changer", parent) {
    QMenu* popup = nullptr;
    AddPopupButton("Add files", popup);
    const QString filter = "Gaussian job files (*.gjf)";
    AddPopupItem(popup, "Add file to list", [this, filter] { AddFileToList("Choose a file to add", filter); });
    AddPopupItem(popup, "Add multiple files to list",
                 [this, filter] { AddMultipleFilesToList("Press Cancel to finish the files list", filter); });
    AddPopupItem(popup, "Add all files from subfolders of chosen folder", [this] { AddFolderFilesToList("*.gjf"); });
    AddPopupItem(popup, "Add files enlisted in Gaussian .bcf file", [this] { AddFilesFromBcfFile(); });
}

// Appends to the list, and cancelling the chooser changes nothing.
void TGjfChangerForm::AddFilesFromBcfFile() {
    const std::vector<std::string> f = AskOpenFiles(this, "Choose a Gaussian batch file", "*.bcf (*.bcf)", false);
    if (f.empty()) return;
    TEAnsiStringList l;
    l.LoadFromFileStand(f[0]);
    AppendToList(ConvertBCFFileToFilesList(l.GetStringList()));
}

TOrcaInpChangerForm::TOrcaInpChangerForm(QWidget* parent)
    : TInpChangerForm(TInputKind::Orca, "Modify multiple Orca files", parent) {
    QMenu* popup = nullptr;
    AddPopupButton("Add files", popup);
    const QString filter = "Orca input files (*.inp)";
    AddPopupItem(popup, "Add file to list", [this, filter] { AddFileToList("Choose a file to add", filter); });
    AddPopupItem(popup, "Add multiple files to list",
                 [this, filter] { AddMultipleFilesToList("Press Cancel to finish the files list", filter); });
    AddPopupItem(popup, "Add all files from subfolders of chosen folder", [this] { AddFolderFilesToList("*.inp"); });
}

TGjfChangerForm& GjfChangerForm() {
    static TGjfChangerForm* form = new TGjfChangerForm();
    return *form;
}

// Separate from the Gaussian form: each has its own list and template, made on first use and kept
// until the program ends.
TOrcaInpChangerForm& OrcaInpChangerForm() {
    static TOrcaInpChangerForm* form = new TOrcaInpChangerForm();
    return *form;
}
