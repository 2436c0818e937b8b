/*
 * Fills the main window's Display, Help, Compute and Tools menus and carries out smaller commands:
 * copying punch sections, extracting a table from the source text, showing the frame rate and
 * resizing the picture. The Display and punch section menus are rebuilt from current data, the
 * first whenever it opens, while the other menus get fixed items once. Handlers reach the
 * document, picture and source list through FForm at the time they run, so they work on whatever
 * is loaded then.
 */
#include "mainwindow/ui/shell_menus.h"

#include "foundation/ui/web_pages.h"
#include "charts/ui/property_tables_window.h"
#include "foundation/ui/table_grid.h"
#include "foundation/ui/small_dialogs.h"
#include "mainwindow/file_associations.h"
#include "mainwindow/mixed_schemes_menu.h"
#include "mainwindow/scene_services.h"
#include "mainwindow/source_punch_sections.h"
#include "mainwindow/ui/citation_form.h"
#include "tools/ui/style_pickers.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/picture_widget.h"
#include "mainwindow/ui/results_dock.h"
#include "results/ui/source_view.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "results/parser_list.h"
#include "scene/scheme_list_state.h"
#include "scene/scheme_files.h"
#include "scene/ui/mixed_schemes_form.h"
#include "scene/ui/schemes_list_form.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

namespace shellcmds {

// The length is passed explicitly, so the text is not cut at a zero byte; the bytes are read as
// UTF-8.
QString QS(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

} // namespace shellcmds

// The form is also the QObject parent, so this object is deleted with it and its connections go
// too.
TShellCommandsUi::TShellCommandsUi(TMainForm* form) : QObject(form), FForm(form) {}

void TShellCommandsUi::BuildDisplayMenu(QMenu* display) {
    // Rebuilding at each opening keeps names and ticks in step with SchemesData. clear also
    // deletes the old actions the menu owns, and their connections with them.
    connect(display, &QMenu::aboutToShow, this, [this, display] {
        FPopupMenuActivated = 3;
        display->clear();
        for (int i = 0; i < SchemesData.SchemesCount; ++i) {
            QAction* a = display->addAction(shellcmds::QS(SchemesData.schemes[static_cast<size_t>(i)]->name));
            a->setCheckable(true);
            // In mixed mode no single scheme is ticked; the "Mixed" item carries the tick instead.
            a->setChecked(i == SchemesData.mainscheme && !SchemesData.MixedSchemesMode);
            connect(a, &QAction::triggered, this, [this, i] {
                // ApplyCurScheme is not told which scheme to use, so curscheme must be set before
                // the call.
                SchemesData.curscheme = i;
                ApplyCurScheme(FForm->Core.Picture, FForm->Core.Scene, FForm->Core.Doc.Molecule);
            });
        }
        display->addSeparator();
        QAction* mixed = display->addAction("Mixed");
        mixed->setObjectName("MixedSchemes");
        mixed->setCheckable(true);
        mixed->setChecked(SchemesData.MixedSchemesMode);
        connect(mixed, &QAction::triggered, this, [this] { MixedSchemesClick(); });
        display->addSeparator();
        QAction* custom = display->addAction("Customize schemes or set the default scheme");
        custom->setObjectName("Schemes1");
        connect(custom, &QAction::triggered, FForm, [this] { frmschemes(*FForm, FForm->Core.Picture, FForm->Core.Scene, FForm->Core.Doc.Molecule).Proceed(); });
    });
}

// Splits the atoms into unselected and selected groups and opens the window for giving them
// schemes. With nothing selected the user is told so; with no schemes at all it returns silently.
void TShellCommandsUi::MixedSchemesClick() {
    std::vector<int> nonsel, sel;
    MixedSchemeGroups(FForm->Core.Doc.Molecule, nonsel, sel);
    if (sel.empty()) {
        qv::GetNotifier().ShowMessage("At least one atom must be selected.", qv::MessageKind::Information);
        return;
    }
    if (SchemesData.SchemesCount <= 0) return;
    MixedSchemesForm(*FForm, FForm->Core.Picture, FForm->Core.Scene, FForm->Core.Doc.Molecule).Proceed(nonsel, sel, nullptr, false);
}

// Adds its items without clearing the menu, so a second call would add them twice.
void TShellCommandsUi::BuildHelpMenu(QMenu* help, QMenu* compute) {
    auto opening = [this](QMenu* m) {
        connect(m, &QMenu::aboutToShow, this, [this, m] {
            // Help and Compute share the value 5, while Display sets 3 and Tools 4. aboutToShow
            // comes before the menu is on screen, so the close below is queued to run once it has
            // opened.
            FPopupMenuActivated = 5;
            // While atoms are being extracted from a cell, these menus stay closed.
            if (FForm->Core.Doc.Molecule.ExtractModeData.ExtractionMode) QMetaObject::invokeMethod(m, &QMenu::close, Qt::QueuedConnection);
        });
    };
    opening(help);
    opening(compute);
    help->addSeparator();
    QAction* about = help->addAction("About program");
    about->setObjectName("Aboutus1");
    connect(about, &QAction::triggered, this, [] { helpform().DoShowWindow(); });
    QAction* cite = help->addAction("Citation");
    cite->setObjectName("Citation1");
    connect(cite, &QAction::triggered, this, [] { CitationForm()->exec(); });
}

void TShellCommandsUi::BuildToolsItems(QMenu* tools) {
    connect(tools, &QMenu::aboutToShow, this, [this, tools] {
        // The close is queued here for the same reason as in BuildHelpMenu.
        FPopupMenuActivated = 4;
        // While atoms are being extracted from a cell, the Tools menu stays closed.
        if (FForm->Core.Doc.Molecule.ExtractModeData.ExtractionMode) QMetaObject::invokeMethod(tools, &QMenu::close, Qt::QueuedConnection);
    });
    QAction* explorer = tools->addAction("Data Explorer");
    explorer->setObjectName("ShowDataExplorerAction");
    connect(explorer, &QAction::triggered, this, [this] {
        TResultsDock* dock = FForm->ResultsDock();
        // With no results window to show, the command is reported as unhandled instead.
        if (!dock->ResultsWindow()) {
            qv::ReportUnhandledCommand("Data Explorer");
            return;
        }
        dock->ShowResults(FForm->Core.CurrentJob);
    });
}

// Must run before CopySourceSectionButtonClick, which uses FPunchMenu without testing it. The menu
// is a child of the button and is deleted with it.
QToolButton* TShellCommandsUi::CopySourceSectionButton(QWidget* parent) {
    FCopySectionButton = new QToolButton(parent);
    FCopySectionButton->setObjectName("CopySourceSectionButton");
    FCopySectionButton->setText("Copy section into Clipboard");
    FCopySectionButton->setToolTip("Copy a $VEC, $HESS or $GRAD section of a GAMESS punch file");
    FPunchMenu = new QMenu(FCopySectionButton);
    FPunchMenu->setObjectName("PunchExtractMenu");
    connect(FCopySectionButton, &QToolButton::clicked, this, [this] { CopySourceSectionButtonClick(true); });
    return FCopySectionButton;
}

// Refills the menu from the source now loaded; with popup false it is filled but not shown. It is
// cleared before the list is tested, so without a source no old sections remain.
void TShellCommandsUi::CopySourceSectionButtonClick(bool popup) {
    FPunchMenu->clear();
    const TParserList* list = FForm->Core.FTempSourceList.get();
    if (!list) return;
    for (const TPunchSection& s : FindPunchSections(*list)) {
        QAction* a = FPunchMenu->addAction(shellcmds::QS(s.Caption()));
        // The section is copied into the handler because the loop variable is gone by the time an
        // item is chosen. The list is fetched again, since it may have been released meanwhile.
        connect(a, &QAction::triggered, this, [this, s] {
            if (const TParserList* l = FForm->Core.FTempSourceList.get())
                QApplication::clipboard()->setText(shellcmds::QS(PunchSectionText(*l, s)));
        });
    }
    // Opens 5 pixels to the right of the button, level with its top: a button 100 wide puts the
    // menu at x 105. An empty menu is not opened.
    if (popup && FCopySectionButton && !FPunchMenu->isEmpty())
        FPunchMenu->popup(FCopySectionButton->mapToGlobal(QPoint(FCopySectionButton->width() + 5, 0)));
}

// Returns the number of rows shown, or 0 when there is no source or no table around the caret.
int TShellCommandsUi::ExtractTableByPosMenuClick() {
    TSourceView* view = FForm->SourceMemo();
    // Kept across UpdateSourceMemo and put back, so that a refresh cannot lose the line the table
    // is looked for around.
    TTextPos caret = view->Caret();
    FForm->UpdateSourceMemo();
    view->SetCaret(caret);
    const TParserList* list = FForm->Core.FTempSourceList.get();
    if (!list) return 0;
    auto rows = ExtractTableAroundLine(*list, caret.line);
    if (rows.empty()) return 0;
    ExtractTableShowForm().DoShowExtractedTable(rows);
    return static_cast<int>(rows.size());
}

void TShellCommandsUi::ShowFpsToggle() {
    Fps.Toggle();
    // Removes the last frame rate text, which would otherwise stay after counting is turned off.
    FForm->StatusLabel()->clear();
}

void TShellCommandsUi::FrameDrawn(std::uint32_t drawstart, std::uint32_t drawend) {
    if (!Fps.fpscounting) return;
    if (Fps.FrameDrawn(drawstart, drawend)) FForm->setWindowTitle(shellcmds::QS(Fps.alltimetext));
    FForm->StatusLabel()->setText(shellcmds::QS(Fps.StatusText()));
}

void TShellCommandsUi::SetMainMenuEnabled(bool enabled) {
    // The bar is found by its object name; if there is none by that name, nothing happens.
    if (auto* bar = FForm->findChild<QToolBar*>("MenuBar"))
        for (QToolButton* b : bar->findChildren<QToolButton*>()) b->setEnabled(enabled);
}

void TShellCommandsUi::AlterImageSize() {
    QWidget* pic = FForm->Picture();
    int w = pic->width(), h = pic->height();
    try {
        // w and h go in as the picture's present size and come back as the wanted one; false
        // leaves the window alone.
        if (!FormSizeEditForm().EditSize(w, h)) return;
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return;
    }
    // The window, not the picture, is resized, by the same difference. A picture 800 wide in a
    // window 1000 wide, wanted at 1024, gives 1024 + 1000 - 800 = 1224. This counts on the layout
    // giving the whole change to the picture.
    FForm->resize(w + FForm->width() - pic->width(), h + FForm->height() - pic->height());
}
