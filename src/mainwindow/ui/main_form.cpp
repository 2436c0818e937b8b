/*
 * Builds the main window and joins it to Core, which holds the document, the scene and the
 * picture. The constructor makes the views, the menus and the results window first and installs
 * the hooks afterwards, because the hooks use those widgets. Core then reports through Hooks.Show
 * and asks through Hooks.Ask, and the type of the note or question selects the handler. Frames
 * pass through RenderAndShow, which also starts the wait for a finer picture. FinishCreate follows
 * construction: it loads the start-up data, sets the first view and opens the file named on the
 * command line. The destructor takes the windows down while Core still exists.
 */
#include "mainwindow/ui/input_menu.h"
#include "mainwindow/ui/running_copies_sockets.h"
#include "mainwindow/ui/symmetry_menu.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/input_dispatch.h"
#include "mainwindow/ui/main_form_detail.h"
#include "mainwindow/ui/crystal_menu.h"
#include "mainwindow/ui/orbital_rendering.h"
#include "mainwindow/ui/graph_hooks.h"
#include "mainwindow/ui/structure_menu.h"
#include "readers/ui/supplementary_files_form.h"
#include "readers/ui/trajectory_part_read_form.h"
#include "charts/ui/spectrum_window.h"

#include "foundation/ui/queued_menu.h"
#include "foundation/ui/widget_helpers.h"
#include "foundation/ui/progress_forms.h"
#include "foundation/ui/window_placement.h"
#include "platform/ui/dialog_opener.h"

#include "foundation/ui/small_dialogs.h"
#include "foundation/overloads.h"
#include "explorer/ui/results_tree_window.h"
#include "mainwindow/coordinate_formats.h"
#include "results/options.h"
#include "mainwindow/scene_services.h"
#include "mainwindow/file_associations.h"
#include "results/ui/hint_form.h"
#include "mainwindow/ui/animations_menu.h"
#include "mainwindow/ui/options_form.h"
#include "mainwindow/ui/results_dock.h"
#include "mainwindow/ui/results_window.h"
#include "mainwindow/ui/shell_menus.h"
#include "mainwindow/ui/edit_menu.h"
#include "jobs/jobs_catalogue.h"
#include "jobs/ui/jobs_archive_menu.h"
#include "jobs/ui/scripts_menu.h"
#include "mainwindow/ui/file_associations_form.h"
#include "mainwindow/ui/save_menu.h"
#include "mainwindow/ui/save_picture_dialog.h"
#include "mainwindow/ui/save_xyz_form.h"
#include "mainwindow/ui/compute_menu.h"
#include "mainwindow/ui/developer_panel.h"
#include "mainwindow/ui/picture_input.h"
#include "mainwindow/ui/picture_widget.h"
#include "results/ui/source_view.h"
#include "molecule/current_molecule.h"
#include "molecule/chem_data.h"
#include "molecule/fragment_library.h"
#include "scene/scheme_list_state.h"
#include "scene/scheme_files.h"
#include "scene/ui/label_windows.h"
#include "scene/molecule_view.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "readers/molecule_text.h"
#include "molecule/mol_data.h"
#include "render/scene_bitmap.h"
#include "render/draw_frame.h"
#include "render/picture_exports.h"
#include "render/camera_lighting.h"
#include "render/picture_files.h"
#include "results/result_geometry.h"
#include "results/parser_list.h"
#include "results/step_geometry.h"
#include "results/result_data.h"
#include "tools/ui/calculators_menu.h"
#include "tools/ui/residues_form.h"
#include "mainwindow/ui/tools_menu.h"

#include <QAbstractEventDispatcher>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QUrl>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <chrono>
#include <filesystem>

namespace {
// Null until a form is constructed and again after it is destroyed, so users of MainForm() must
// expect null outside that span.
TMainForm* MainFormInstance = nullptr;
} // namespace

using mainform_detail::QS;

TMainForm* MainForm() { return MainFormInstance; }

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    MainFormInstance = this;
    setWindowTitle("Quorvanta");
    FResultsDock = new TResultsDock(this);
    // Needed before BuildViews, which asks FShell for one of the buttons of the source panel.
    FShell = new TShellCommandsUi(this);
    FDeveloperPanel = new TDeveloperPanel(this);
    addDockWidget(Qt::RightDockWidgetArea, FDeveloperPanel);
    FDeveloperPanel->hide();
    BuildViews();
    BuildMenus();
    // Commands of the menus run once their menu has closed.
    for (QMenu* m : findChildren<QMenu*>()) QueueMenuCommands(m);
    // RenderAndShow stops this timer before it draws, so it has to exist before the hooks that
    // lead there are installed. Being single-shot, it gives one fine picture for each pause.
    drawfinetimer = new QTimer(this);
    drawfinetimer->setInterval(3000);
    drawfinetimer->setSingleShot(true);
    connect(drawfinetimer, &QTimer::timeout, this, [this] { DrawBestPicture(); });
    // A menu of the menu bar opening, from a click or a key, gives up the pending fine picture.
    for (QToolButton* b : FMenuButtons) connect(b->menu(), &QMenu::aboutToShow, this, [this] { CancelDrawFine(); });

    // Created before InstallHooks, since InstallResultsWindowHooks dereferences this pointer
    // without a check.
    FResultsForm = CreateResultsWindow(*this);
    // While a loop pumps events, the menus and the picture take no input.
    qApp->installEventFilter(this);
    FPictureInput = new TPictureInput(this, FPicture);
    // Comes after everything the installers reach: the results window, the edit commands and the
    // picture. From here on Core can draw and show notes in this window.
    InstallHooks(HookInstallers());
    TakeChangesOnEachLoopTurn();
}

void TMainForm::TakeChangesOnEachLoopTurn() {
    // What the document changed outside a user action (a timer, a window's own event) is shown when
    // the event loop next turns: before it waits, and at each pass of a loop that pumps events.
    // Within an action a pump takes nothing but a loop pass's frame; a loop about to wait for the
    // user (a modal window) shows what the action changed so far.
    // Outside an action the picture is looked at only after an event that may have changed it.
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance();
    // Without an event dispatcher for this thread there is nothing to connect to, and changes are
    // then not taken on loop turns.
    if (!loop) return;
    connect(loop, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        // Inside a user action the first test is enough, and TakeDeliveredSinceTurn is not called.
        // Outside one it decides whether the document is looked at at all, which keeps an idle
        // loop cheap.
        if (Core.InUserAction() || TakeDeliveredSinceTurn()) Core.TakeChangesBeforeWait();
    });
    // The counterpart for a loop that pumps events without waiting: awake is emitted after the
    // loop returns from the system, so a loop that never blocks still reaches this. Inside a user
    // action it does nothing.
    connect(loop, &QAbstractEventDispatcher::awake, this, [this] {
        if (!Core.InUserAction() && TakeDeliveredSinceTurn()) Core.TakeChanges();
    });
}

const std::vector<TMainForm::THookInstaller>& TMainForm::HookInstallers() {
    // The installers run in the order listed here. To add one, declare it as a member without
    // arguments and put it after those whose hooks it relies on.
    static const std::vector<THookInstaller> installers = {
        &TMainForm::InstallCoreHooks,          &TMainForm::InstallResultsWindowHooks,
        &TMainForm::InstallReadNoteHooks,
        &TMainForm::InstallEditCommandHooks,
        &TMainForm::InstallZmatrixBuildHooks,
    };
    return installers;
}

void TMainForm::InstallHooks(const std::vector<THookInstaller>& order) {
    for (THookInstaller install : order) (this->*install)();
}

// The core's frame, notes and questions.
void TMainForm::InstallCoreHooks() {
    // The lambdas below are kept by Core and capture this, so they act on the form for as long as
    // Core can send notes. Several of them test FResultsForm and FPictureInput for null, as the
    // constructor sets these late and the destructor resets them.
    TMainWindowHooks& h = Core.Hooks;
    h.RenderAndShow = [this] { RenderAndShow(); };
    h.Show = [this](const TMainWindowNote& note) {
        // A handler that names its note type wins over the generic one at the end of the list. A
        // note type without its own handler therefore goes to ShowCommandWindow.
        std::visit(Overloads{
                       [this](const TShowResultsNote& n) {
                           ShowResultsOf(n.JobNum);
                           FResultsDock->ShowResults(n.JobNum);
                           // The picture takes its size beside the shown dock now, within the open.
                           ActivateLayout(this);
                       },
                       [this](const THideResultsNote&) {
                           // The tree points into the results: it is emptied whenever they are cleared.
                           if (FResultsForm) FResultsForm->ClearAll();
                           // The text panel describes a job of the cleared results, so it is
                           // emptied together with the tree.
                           FConspect->clear();
                           FResultsDock->HideResults();
                           // The picture takes its size without the dock now, within the action.
                           ActivateLayout(this);
                       },
                       [this](const TMoleculeClearingNote&) { CloseWindowsOverMolecule(*this); },
                       [this](const TViewModeNote& n) {
                           ShowViewMode(n.Mode);
                           // The view modes decide who owns the keyboard.
                           if (FPictureInput) FPictureInput->WatchShortCutsEnabled();
                       },
                       [this](const TEnableModesNote& n) { EnableModes(n.Modes); },
                       [this](const TCaptionNote&) { DoUpdateCaption(); },
                       [this](const TGeometryNote&) {
                           // The coordinate text is rewritten only while its view is shown. In the
                           // other views it may lag behind the molecule, because ShowViewMode
                           // writes it anew on entering vmCoord.
                           if (Core.FViewMode == vmCoord) ShowCoordInCurFormat();
                           DoUpdateCaption();
                       },
                       [this](const TResultViewsNote&) {
                           // Notes can arrive while there is no results window, during
                           // construction or destruction.
                           if (FResultsForm) ShowResultViews(*this, *FResultsForm);
                       },
                       [this](const TFormulaNote&) {
                           DoUpdateCaption();
                           // The division by residues holds the former atoms.
                           if (TDivideByResidForm* f = DivideByResidFormIfCreated(); f && f->Molecule() == &Core.Doc.Molecule) f->close();
                       },
                       [this](const TStatusNote& n) { FStatus->setText(QS(n.Text)); },
                       [this](const TMessageNote& n) {
                           // The document's messages open over this window, also while none is
                           // active (a file opened at start-up, a progress window just closed).
                           const qv::TDialogOpenerScope over(this);
                           qv::GetNotifier().ShowMessage(n.Text, qv::MessageKind::Information);
                       },
                       [this](const TCenterFlightNote&) {
                           if (FPictureInput) FPictureInput->ScaleToFit();
                       },
                       [this](const TAtomCaptionsNote&) {
                           if (FResultsForm) FResultsForm->Tree.FollowAtomCaptions();
                       },
                       [this](const auto& n) { ShowCommandWindow(this, n); },
                   },
                   note);
    };
    // The result tells Core whether the question was answered; false means that the user declined.
    // The answers are written into the question itself, and as with the notes, types without a
    // handler here go on to AskCommandWindow.
    h.Ask = [this](TMainWindowQuestion& question) {
        return std::visit(
            Overloads{
                [this](TFormChkQuestion& q) {
                    QMessageBox::information(
                        this, "FormChk selection",
                        "Quorvanta requires FormChk utility to open \ncheckpoint files (*.chk). Choose the location of \n"
                        "FormChk utility (Formchk.exe) for opening \ncheckpoints.");
                    // A cancelled file dialog returns an empty string, which becomes the answer
                    // false.
                    q.Program = QFileDialog::getOpenFileName(this, "FormChk selection").toStdString();
                    return !q.Program.empty();
                },
                [](TReadByPartsQuestion& q) {
                    // The form gets references to the fields of q.Params, so the user's settings
                    // land directly in the question.
                    TPartReadParams& p = q.Params;
                    return TrajectoryPartReadForm().GetReadByPartsParams(q.Size, p.useconstraints, p.readindsteps,
                                                                         p.indstepseach, p.indstepsstart, p.readpart,
                                                                         p.partbeg, p.partlast);
                },
                [this](TCoordTextQuestion& q) {
                    const QString text = FCoordMemo->toPlainText();
                    // Splitting an empty text would give one empty line, so an empty memo is kept
                    // apart and gives no lines at all. A text "a\nb" gives two lines, and a
                    // newline at its end adds an empty third one.
                    if (!text.isEmpty())
                        for (const QString& s : text.split('\n')) q.Lines.push_back(s.toStdString());
                    q.Written = FCoordText;
                    return true;
                },
                [](TCompanionFilesQuestion& q) {
                    // q.Files is both the list offered and the answer. It is replaced only when a
                    // choice was made, so a cancelled form leaves the offered list in place, and
                    // an empty choice still counts as an answer.
                    std::optional<std::vector<std::string>> chosen = SupplemFilesForm().Choose(q.Label, q.File, q.Files);
                    if (chosen) q.Files = std::move(*chosen);
                    return chosen.has_value();
                },
                [this](auto& q) { return AskCommandWindow(this, q); },
            },
            question);
    };
}

void TMainForm::InstallResultsWindowHooks() { InstallResultsWindow(*this, *FResultsForm); }

void TMainForm::InstallReadNoteHooks() {
    Core.Doc.Results.Hooks.ShowReadNotes = ShowReadNotes;
}

// Dereferences FEditCommands, which must therefore exist before InstallHooks runs.
void TMainForm::InstallEditCommandHooks() { FEditCommands->InstallHooks(); }

void TMainForm::InstallZmatrixBuildHooks() { InstallZmatPictureHooks(this); }


// Installed on the application, so it sees the events of every object in the GUI thread. It holds
// back mouse, wheel, key and shortcut events only while BusyGuard reports work, and only those for
// widgets of this window; a separate progress window still gets its clicks.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (qv::BusyGuard::IsBusy()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::Shortcut:
        case QEvent::Wheel: {
            // An event can reach a native window object before it reaches the widget. Such an
            // object fails this cast and the event passes, to be stopped when it comes to the
            // widget itself.
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->window() == this) {
                // Escape stops the operation as the progress window's button does.
                if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                    PressShownProgressButton();
                // Returning true ends the delivery, so the widget never sees the event. It is not
                // kept for later either: a click made during the work is lost.
                return true;
            }
            break;
        }
        default: break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// The order matters here. The event loop is disconnected first, then the objects that use Core's
// document and picture are deleted, and the members, Core among them, go only after this body.
// Child widgets left to the base class would be destroyed later still, when Core no longer exists.
TMainForm::~TMainForm() {
    // No changes are taken while the windows the core shows them in go.
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance()) disconnect(loop, nullptr, this, nullptr);
    delete FPictureInput; // it watches the window's events
    // The note handlers test this pointer, so a note sent while the windows below are closing
    // finds null and not a deleted object.
    FPictureInput = nullptr;
    // The windows the form keeps may hold the core's molecule, scene and picture: they go before the core.
    for (QDialog* d : findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) delete d;
    CloseInsertionWindows();
    // The results window holds the core's document as well.
    if (FResultsDock) delete FResultsDock->ResultsWindow();
    // The window was deleted through the dock that holds it, so this second pointer to it has to
    // be reset for the handlers that test it.
    FResultsForm = nullptr;
    qApp->removeEventFilter(this);
    StopAnsweringAbout(Core.Doc.Molecule);
    Core.Doc.Results.Hooks.ShowReadNotes = nullptr;
    // Cleared only if it still names this form. If another form was constructed meanwhile, that
    // one stays registered.
    if (MainFormInstance == this) MainFormInstance = nullptr;
}

// Looks among the window's own actions first and then among the edit commands, so an own action
// hides an edit command of the same name. The result can be null and has to be tested, as
// ShowViewMode does.
QAction* TMainForm::Action(const QString& name) const {
    auto it = FActions.find(name);
    if (it == FActions.end()) return FEditCommands ? FEditCommands->Action(name) : nullptr;
    return it->second;
}

QWidget* TMainForm::AbstractPanel() const { return FConspect; }

// Creates the image splitter, the source panel and the coordinate panel in one vertical layout.
// The last two and the text under the picture start hidden, and ShowViewMode later decides which
// of them are seen.
void TMainForm::BuildViews() {
    auto* central = new QWidget(this);
    auto* lay = new QVBoxLayout(central);
    lay->setContentsMargins(0, 0, 0, 0);
    FImageSplitter = new QSplitter(Qt::Vertical, central);
    FPicture = new TPictureWidget(Core.Picture, FImageSplitter);
    FConspect = new QPlainTextEdit(FImageSplitter);
    FConspect->setObjectName("ConspectMemo");
    FConspect->setReadOnly(true);
    FConspect->setLineWrapMode(QPlainTextEdit::NoWrap);
    FConspect->setFont(FixedTextFont()); // its tables line up in columns
    FImageSplitter->addWidget(FPicture);
    FImageSplitter->addWidget(FConspect);
    FConspect->hide();
    connect(FPicture, &TPictureWidget::Resized, this, [this] {
        // The camera distance follows the picture height, so the molecule keeps its share of the picture.
        TPicture& pic = Core.Picture;
        // Must be read before ImageWidth is overwritten on the next line. Going from 800x600 to
        // 800x500 leaves this false, while going to 900x600 makes it true and asks for a new fit.
        const bool narrowedorwidened = pic.ImageWidth != FPicture->width();
        pic.ImageWidth = FPicture->width();
        pic.ImageHeight = FPicture->height();
        // Follows the new size, since the angle of view depends on the picture height. ViewAngles
        // holds the perspective angle at 0 and the isometric one at 1.
        SetAngleOfView(pic, pic.Isometry ? ViewAngles[1] : ViewAngles[0]);
        // The height keeps the molecule's share; a new width can cut a structure not moved since
        // it was fitted (a file just opened, the explorer docked after it): it is fitted again.
        TDocumentChange change;
        if (narrowedorwidened) change.View.fit = TViewRequest::fitIfAsFitted;
        // During a motion loop outside a user action the change is not noted. The size and the
        // angle are already stored by then, so the next frame uses them in either case.
        if (!Core.MotionLoopRunning || Core.InUserAction()) Core.NoteChange(change);
    });
    lay->addWidget(FImageSplitter, 1);

    // Source view.
    FSourcePanel = new QWidget(central);
    auto* sl = new QVBoxLayout(FSourcePanel);
    sl->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout();
    FSourceFileLabel = new QLabel(FSourcePanel);
    top->addWidget(FSourceFileLabel, 1);
    auto* copysource = new QPushButton("Copy", FSourcePanel);
    copysource->setObjectName("Button19");
    top->addWidget(copysource);
    connect(copysource, &QPushButton::clicked, this, [this] {
        // Copies the text of the file label, not the source shown below it. The bold italic font
        // then marks the label as copied.
        qv::GetClipboard().SetText(FSourceFileLabel->text().toStdString());
        QFont f = FSourceFileLabel->font();
        f.setBold(true);
        f.setItalic(true);
        FSourceFileLabel->setFont(f);
    });
    top->addWidget(new QLabel("Find:", FSourcePanel));
    FSearchEdit = new QLineEdit(FSourcePanel);
    FSearchEdit->setObjectName("SearchEdit");
    top->addWidget(FSearchEdit);
    // Makes a button, adds it to the row and returns it. The order of the calls below is thus the
    // order on the screen, with this as the context of each connection, so the handlers end with
    // the form.
    auto addbtn = [&](const QString& text, const QString& hint, auto fn) {
        auto* b = new QToolButton(FSourcePanel);
        b->setText(text);
        b->setToolTip(hint);
        connect(b, &QToolButton::clicked, this, fn);
        top->addWidget(b);
        return b;
    };
    addbtn("^", "Search up", [this] { SearchUpClick(); });
    addbtn("v", "Search down", [this] { SearchDownClick(); });
    addbtn("|v", "Search down from the beginning", [this] { SearchFromBeginningClick(); });
    // The empty handler only fills the parameter of addbtn. The real one is connected below,
    // because it needs the pointer to this button and the menu that is made as its child.
    QToolButton* presets = addbtn("...", "Choose predefined string", [] {});
    FSearchPresetsMenu = new QMenu(presets);
    connect(presets, &QToolButton::clicked, this, [this, presets] {
        // Runs before each popup, so the menu is dealt with at every click and not just once here.
        SaveSearchPresetsMenu();
        FSearchPresetsMenu->popup(presets->mapToGlobal(QPoint(0, 0)));
    });
    addbtn("v blue", "Scroll down until next blue line", [this] { NextBlueLineClick(); });
    addbtn("^ blue", "Scroll up until next blue line", [this] { PrevBlueLineClick(); });
    top->addWidget(FShell->CopySourceSectionButton(FSourcePanel));
    FCaretLabel = new QLabel(FSourcePanel);
    top->addWidget(FCaretLabel);
    sl->addLayout(top);
    FSourceView = new TSourceView(FSourcePanel);
    sl->addWidget(FSourceView, 1);
    FSourceView->ShowCaretIn(FCaretLabel);
    connect(FSearchEdit, &QLineEdit::returnPressed, this, [this] { SearchDownClick(); });
    lay->addWidget(FSourcePanel, 1);
    FSourcePanel->hide();

    // Coord view.
    FCoordPanel = new QWidget(central);
    auto* cl = new QVBoxLayout(FCoordPanel);
    cl->setContentsMargins(0, 0, 0, 0);
    FCoordMemo = new QPlainTextEdit(FCoordPanel);
    FCoordMemo->setObjectName("CoordMemo");
    FCoordMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    FCoordMemo->setFont(FixedTextFont());
    cl->addWidget(FCoordMemo, 1);
    auto* row = new QHBoxLayout();
    auto* copy = new QPushButton("Copy", FCoordPanel);
    copy->setToolTip("Copy text to clipboard");
    connect(copy, &QPushButton::clicked, this, [this] {
        FCoordMemo->selectAll();
        FCoordMemo->copy();
    });
    auto* paste = new QPushButton("Paste", FCoordPanel);
    paste->setObjectName("CoordPasteButton");
    paste->setToolTip("Paste text from clipboard");
    connect(paste, &QPushButton::clicked, this, [this] { PasteMolButtonClick(); });
    auto* fmt = new QPushButton("Coords format", FCoordPanel);
    FCoordFormatMenu = new QMenu(fmt);
    // An action group is exclusive by default, so checking one format unchecks the former one.
    auto* group = new QActionGroup(this);
    // The number f is at once the index into CoordFormatNames, the action's data and the argument
    // of SetCurCoordFormat, so the names must stay in the order of the format numbers. The lambda
    // takes f by value, as the loop variable is gone when the action is triggered.
    for (int f = 0; f < CoordFormatsCount; ++f) {
        QAction* a = FCoordFormatMenu->addAction(CoordFormatNames[static_cast<size_t>(f)]);
        a->setCheckable(true);
        a->setData(f);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, f] {
            SetCurCoordFormat(f);
            ShowCoordInCurFormat();
        });
    }
    fmt->setMenu(FCoordFormatMenu);
    FCoordsType = new QComboBox(FCoordPanel);
    FCoordsType->addItems({"Angstroms", "Bohrs"});
    FShowSeq = new QCheckBox("Show sequence", FCoordPanel);
    FUseBonds = new QCheckBox("Show bonding data", FCoordPanel);
    // A change of the units or of either check box returns to format 0 and writes the text again,
    // whichever format was shown before.
    auto back0 = [this] {
        SetCurCoordFormat(0);
        ShowCoordInCurFormat();
    };
    // The signals activated and clicked come from the user's own input, not from setCurrentIndex
    // or setChecked. Code can therefore set these controls without throwing the format back to 0.
    connect(FCoordsType, &QComboBox::activated, this, back0);
    connect(FShowSeq, &QCheckBox::clicked, this, back0);
    connect(FUseBonds, &QCheckBox::clicked, this, back0);
    for (QWidget* w : std::initializer_list<QWidget*>{copy, paste, fmt, FCoordsType, FShowSeq, FUseBonds}) row->addWidget(w);
    row->addWidget(new QLabel("Press Paste twice to switch to Image tab", FCoordPanel));
    row->addStretch(1);
    cl->addLayout(row);
    FBruttoLabel = new QLabel(FCoordPanel);
    auto* bruttorow = new QHBoxLayout();
    bruttorow->addWidget(FBruttoLabel, 1);
    auto* copybrutto = new QPushButton("Copy", FCoordPanel);
    copybrutto->setObjectName("Button13");
    bruttorow->addWidget(copybrutto);
    cl->addLayout(bruttorow);
    connect(copybrutto, &QPushButton::clicked, this, [this] {
        qv::GetClipboard().SetText(FBruttoLabel->text().toStdString());
        QFont f = FBruttoLabel->font();
        f.setBold(true);
        FBruttoLabel->setFont(f);
    });
    lay->addWidget(FCoordPanel, 1);
    FCoordPanel->hide();
    setCentralWidget(central);
}

void TMainForm::PrepareDrawFine() {
    // No fine picture is prepared when the option is off or while a motion loop runs. Stopping the
    // timer also drops a wait begun before that.
    if (!Options.AutoDrawFine || Core.MotionLoopRunning) {
        drawfinetimer->stop();
        return;
    }
    // Calling start on a running timer restarts it. With frames at 0 and 2000 ms the fine picture
    // comes at 5000 ms, not at 3000.
    drawfinetimer->start(); // counts 3000 ms anew after every frame
}

void TMainForm::CancelDrawFine() { drawfinetimer->stop(); }

bool TMainForm::DrawFinePending() const { return drawfinetimer->isActive(); }

// Draws one ordinary frame at the widget's present size and shows it. The wait for the fine
// picture is stopped at the start and begun again at the end, so it counts from the end of the
// drawing, however long that took.
void TMainForm::RenderAndShow() {
    TPicture& pic = Core.Picture;
    CancelDrawFine();
    const int w = FPicture->width(), h = FPicture->height();
    // The widget can have changed its size without a Resized signal handled so far, so the
    // picture's size is matched to it before drawing.
    if (pic.ImageWidth != w || pic.ImageHeight != h) {
        pic.ImageWidth = w;
        pic.ImageHeight = h;
    }
    const std::uint32_t drawstart = qv::GetTickCount();
    try {
        DrawImageScene(pic, true);
    } catch (const std::exception& e) {
        // When drawing throws, the reason goes to the status bar and no new frame is presented.
        // The fine picture was cancelled above and is not asked for again, so the same failure
        // does not return by the timer.
        FStatus->setText(QS(e.what()));
        return;
    }
    FPicture->PresentFrame(false);
    FShell->FrameDrawn(drawstart, qv::GetTickCount());
    PrepareDrawFine();
}

// Replaces the frame shown by a finely drawn one when the timer runs out. It does not start the
// timer again, so a resting picture is refined once.
void TMainForm::DrawBestPicture() {
    TPicture& pic = Core.Picture;
    // A picture without width or height, as before the first layout, has nothing to draw.
    if (pic.ImageWidth <= 0 || pic.ImageHeight <= 0) return;
    DrawFineFrame(pic);
    FPicture->PresentFrame(true);
    PrepareShown(pic);
}

void TMainForm::ShowViewMode(int mode) {
    // The mode is also the index of its button in FModeButtons, hence the range 0 to 4. Other
    // numbers leave the view as it is.
    if (mode < 0 || mode > 4) return;
    // An empty list is accepted, so a mode can be shown before the buttons exist; otherwise a
    // button is expected for every mode.
    if (!FModeButtons.empty()) FModeButtons[static_cast<size_t>(mode)]->setChecked(true);
    const bool pic = mode == vmImage || mode == vmImageAbstract;
    // The splitter holds both the picture and the text, so it has to be visible when either of
    // them is, or neither could appear.
    FImageSplitter->setVisible(pic || mode == vmAbstract);
    FPicture->setVisible(pic);
    FConspect->setVisible(mode == vmAbstract || mode == vmImageAbstract);
    if (mode == vmImageAbstract) {
        // Gives the text 130 pixels and the picture the rest: a height of 600 is split into 470
        // and 130. At a height of 100 the difference would be -30, so the picture is given 1
        // instead.
        int total = FImageSplitter->height();
        FImageSplitter->setSizes({std::max(1, total - 130), 130});
    }
    FSourcePanel->setVisible(mode == vmSource);
    FCoordPanel->setVisible(mode == vmCoord);
    if (mode == vmAbstract) FConspect->setFocus();
    // The source text and, below, the coordinate text are brought up to date on entering their
    // view.
    if (mode == vmSource) {
        FSourceView->setFocus();
        UpdateSourceMemo();
    }
    if (mode == vmCoord) {
        ShowCoordInCurFormat();
        FCoordMemo->setFocus();
    }
    // These three menus act on the picture, so they are enabled only in the two modes that show
    // it. The export item and the Z-matrix submenu below follow the same rule.
    for (QToolButton* b : FMenuButtons)
        if (b->objectName() == "EditToolButton" || b->objectName() == "ViewToolButton" || b->objectName() == "DisplayToolButton")
            b->setEnabled(pic);
    if (QAction* a = Action("ExportImageItem")) a->setEnabled(pic);
    // The submenu is found by the object name of its menu action, so renaming that action would
    // leave it enabled in every mode. Without a file menu the loop runs over an empty list.
    for (QMenu* z : FFileMenu ? FFileMenu->findChildren<QMenu*>() : QList<QMenu*>())
        if (z->menuAction()->objectName() == "BuildZmatrixItem") z->menuAction()->setEnabled(pic);
}

void TMainForm::EnableModes(const TPossibleModes& m) {
    // Does nothing until all five buttons exist. Their order must agree with the mode numbers by
    // which ShowViewMode indexes the same list.
    if (FModeButtons.size() < 5) return;
    FModeButtons[0]->setEnabled(m.Image);
    FModeButtons[1]->setEnabled(m.Abstract);
    FModeButtons[2]->setEnabled(m.Source);
    FModeButtons[3]->setEnabled(m.Coord);
    FModeButtons[4]->setEnabled(m.ImageAbstractEnabled());
}

void TMainForm::ShowResultsOf(int job) {
    // Cleared before the range check, so a job number that does not exist leaves an empty panel
    // and not the text of the former job. Valid numbers run from 0 to fjobscount - 1.
    FConspect->clear();
    if (job < 0 || job >= Core.Doc.Results.fjobscount) return;
    TJobData* j = Core.Doc.Results.Job(job);
    // Several files open: the Source view follows the file of the job shown.
    if (Core.Doc.Results.FMultipleFiles && j->FFileName) Core.FCurFile = *j->FFileName;
    QStringList lines;
    lines << QS(j->fname);
    for (int i = 0; i < j->fdescription.Count(); ++i) lines << QS(j->fdescription.Get(i));
    FConspect->setPlainText(lines.join('\n'));
    // The lines behind the job and its shown geometry.
    std::vector<int> src;
    auto addrefs = [&src](const TDoubleArray& refs) {
        // The bound is on the whole list, the job's lines and the geometry's together, because src
        // is shared by both calls.
        for (int i = 0; i < refs.Count() && src.size() < 200000; ++i) src.push_back(GetTextLine(refs, i).linenum);
    };
    addrefs(j->fSourceLines);
    if (TStepGeometry* g = j->GetMainGeometry()) addrefs(g->sourcelines);
    // A list that reached the bound is incomplete and is not passed on at all. With 150000 lines
    // for the job and 60000 for the geometry it stops at 200000 and nothing is assigned; 199999
    // lines would still be.
    if (src.size() < 200000) AssignSourceLines(src);
}

void TMainForm::SaveImage() {
    TPicture& pic = Core.Picture;
    TSavepicturedialog& d = Savepicturedialog(*this, pic, Core.Scene, Core.Doc.Molecule, Core.Doc.Results);
    // The dialog is told the widget's size before each Execute, so a window resized since the last
    // save is taken at its present size.
    d.formwidth = FPicture->width();
    d.formheight = FPicture->height();
    d.Execute();
    // The exports used the scene bitmap: the window's picture is drawn again.
    pic.ImageWidth = FPicture->width();
    pic.ImageHeight = FPicture->height();
}

void TMainForm::WatchWindowsPosition() {
    // Uses the window's own screen, then the primary one, and with neither a plain area of 1280 by
    // 1024.
    QScreen* s = screen() ? screen() : QApplication::primaryScreen();
    QRect g = s ? s->availableGeometry() : QRect(0, 0, 1280, 1024);
    int minh = 300;
    // The leading :: calls the free function; without it the name would mean this member, which
    // takes no arguments.
    TWindowRect r = ::WatchWindowsPosition(g.width(), g.height(), minh);
    // The rectangle is relative to the available area, so the area's origin is added. If a top
    // panel makes the area start at y = 40, a Top of 10 puts the window at 50.
    setGeometry(g.x() + r.Left, g.y() + r.Top, r.Width, r.Height);
}

void TMainForm::FinishCreate(const TCommandLine& cl) {
    TPicture& pic = Core.Picture;
    // Warnings about the start-up data go to the standard error stream and do not stop the start.
    // The load comes first because the lines below read Options.
    for (const auto& w : Core.LoadStartupData()) std::fprintf(stderr, "Quorvanta: %s\n", w.c_str());
    // A stored coefficient of 0 is taken as 1; other values are used as they are.
    pic.optionsvycoef = static_cast<double>(Options.VyKoef == 0 ? 1 : Options.VyKoef);
    pic.OptionsDrawPlanesForDihedrals = Options.DrawPlanesForDihedrals;
    // A window already on the screen keeps its place.
    if (!isVisible()) WatchWindowsPosition();
    DoUpdateCaption();
    UpdateShownKoordinates(pic, Core.Doc.Molecule, SurfaceCentre(Core.Scene));
    pic.ImageWidth = FPicture->width();
    pic.ImageHeight = FPicture->height();
    // Must precede SetAngleOfView, whose angle is chosen by this flag, and follow the size set
    // above.
    pic.Isometry = !Options.DefaultPerspective;
    SetAngleOfView(pic, pic.Isometry ? ViewAngles[1] : ViewAngles[0]);
    Core.SetPossibleModes(true, false, false, true);
    // The first mode and the default format are set before OpenFile, so whatever opening a file
    // changes in them is not overwritten here.
    Core.SetViewMode(vmImage);
    SetCurCoordFormat(Options.DefaultCoordFormat);
    bool opened = false;
    // A name that is not a regular file is passed over without a message, and opened stays false,
    // as it does when OpenFile fails.
    if (!cl.file.empty() && std::filesystem::is_regular_file(cl.file)) opened = Core.OpenFile(cl.file, jftUnknown, cl.jobnum, true, true);
    FStatus->setText("For help, press F1");
    // The undo history starts with the state shown: a file opened above gave it already, and a
    // second snapshot of it would be an undo step that changes nothing.
    if (Core.Doc.Molecule.CurMolState.MolLog.FCoordsCount == 0)
        Core.Doc.Molecule.AtomsChanged(true, "");
    else
        Core.Doc.Molecule.AtomsChanged_NoLog(true);
    if (opened) DoUpdateCaption();
    ShowBasicHelpAtStart(opened);
}

// Saves the list of recent files, the fragment library and the jobs archive, in that order. A
// failure in the first two is shown to the user and the closing goes on, since the event is
// accepted whatever happened.
void TMainForm::closeEvent(QCloseEvent* e) {
    FProgramStopped = true;
    std::string error;
    // The file is written only if the list changed, and the message appears only if that writing
    // failed; error is filled by SaveToFile.
    if (Core.LastOpened.Changed && !Core.LastOpened.SaveToFile(qv::Paths::UserFile(LastOpenedFilesName).string(), &error))
        qv::GetNotifier().ShowMessage(error, qv::MessageKind::Error);
    // The exception is caught here so that a failed library save does not keep the jobs archive
    // below from being saved.
    try {
        SaveFragmentsLibraryIfChanged();
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
    SaveJobsArchiveIfChanged();
    e->accept();
}

void TMainForm::resizeEvent(QResizeEvent* e) { QMainWindow::resizeEvent(e); }
