// The main window's menus and tool bar: every action with its key and handler.
#include "mainwindow/ui/input_menu.h"
#include "foundation/ui/web_pages.h"
#include "mainwindow/ui/symmetry_menu.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/menu_bar_button.h"
#include "mainwindow/ui/menu_bar_keys.h"
#include "mainwindow/ui/crystal_menu.h"
#include "mainwindow/ui/orbital_rendering.h"
#include "mainwindow/ui/graph_hooks.h"
#include "mainwindow/ui/structure_menu.h"
#include "results/options.h"
#include "mainwindow/scene_services.h"
#include "mainwindow/file_associations.h"
#include "mainwindow/save_commands.h"
#include "mainwindow/ui/animations_menu.h"
#include "mainwindow/ui/options_form.h"
#include "mainwindow/ui/shell_menus.h"
#include "mainwindow/ui/edit_menu.h"
#include "jobs/ui/jobs_archive_menu.h"
#include "jobs/ui/scripts_menu.h"
#include "mainwindow/ui/file_associations_form.h"
#include "mainwindow/ui/save_menu.h"
#include "mainwindow/ui/compute_menu.h"
#include "mainwindow/ui/developer_panel.h"
#include "mainwindow/ui/picture_input.h"
#include "mainwindow/ui/picture_widget.h"
#include "scene/ui/label_windows.h"
#include "readers/mdl_file.h"
#include "readers/pdb_file.h"
#include "render/camera_lighting.h"
#include "tools/ui/calculators_menu.h"
#include "mainwindow/ui/tools_menu.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>


// Builds the window's command surface: a bar of drop-down menus, a bar of view-mode buttons and
// the status label. BuildMenus makes each drop-down with AddMenuButton, fills it through AddAction
// or a helper from another module, and connects the commands to Core, a form or a save function.
// Actions made by AddAction are also kept in FActions under their name. FShell must exist before
// BuildMenus runs, because it fills some menus at once, while FPicture, FPictureInput and
// FDeveloperPanel are read only when a command fires.
QAction* TMainForm::AddAction(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& key) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    if (!key.isEmpty()) {
        a->setShortcut(key);
        addAction(a); // shortcuts work while the menu is closed
    }
    // A null menu gives a command reached by its key alone; it still works because the window
    // itself holds the action.
    if (menu) menu->addAction(a);
    // Names must be unique: a repeated name would replace the earlier entry here, though both
    // actions would live on.
    FActions[name] = a;
    return a;
}

// Returns an empty menu owned by its button, for the caller to fill. Buttons appear on the bar in
// the order of the calls.
QMenu* TMainForm::AddMenuButton(QToolBar* bar, const QString& caption) {
    auto* b = new TMenuBarButton(bar);
    // The caption's "&" underlines the letter that opens the menu with Alt.
    b->setText(caption);
    // The "&" is dropped from the object name, so "&File" gives "FileToolButton".
    b->setObjectName(QString(caption).remove('&') + "ToolButton");
    b->setPopupMode(QToolButton::InstantPopup);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumSize(61, 24);
    auto* m = new QMenu(b);
    b->setMenu(m);
    bar->addWidget(b);
    FMenuButtons.push_back(b);
    return m;
}

// Runs once, as it creates the bars and appends to FModeButtons and FMenuButtons. The menus are
// made from left to right, and some later sections add to menus made earlier, so the local menu
// pointers stay in use down to the Help section.
void TMainForm::BuildMenus() {
    auto* bar = new QToolBar("MenuBar", this);
    bar->setObjectName("MenuBar");
    bar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, bar);

    // File
    FFileMenu = AddMenuButton(bar, "&File");
    connect(AddAction(FFileMenu, "OpenFileAction", "Open", QKeySequence("Ctrl+O")), &QAction::triggered, this,
            [this] { OpenFileActionExecute(); });
    connect(AddAction(FFileMenu, "OpenMultipleFiles", "Open multiple files"), &QAction::triggered, this,
            [this] { OpenMultipleFiles(); });
    // Left empty here; RebuildReopenMenu fills it.
    FReopenMenu = FFileMenu->addMenu("Reopen");
    connect(AddAction(nullptr, "ReOpenAction", "Re-open", QKeySequence("Ctrl+R")), &QAction::triggered, this,
            [this] { Core.ReOpenLastOpenedFile(0, false); });
    // Tied to the File menu's opening, so the Reopen submenu already has current entries and
    // indices when the user reaches it.
    connect(FFileMenu, &QMenu::aboutToShow, this, [this] { RebuildReopenMenu(); });
    connect(AddAction(FFileMenu, "Clear1", "Clear"), &QAction::triggered, this, [this] { Core.ClearCommand(); });
    FFileMenu->addSeparator();
    QMenu* saveas = FFileMenu->addMenu("Save as");
    connect(AddAction(saveas, "SaveStructAction", "Save structure (as XYZ or XMOL file)", QKeySequence("Ctrl+S")),
            &QAction::triggered, this, [this] { SaveStructure(); });
    connect(AddAction(saveas, "Savemultiplestructures1", "Save .xyz file with multiple structures from multi-job output"),
            &QAction::triggered, this, [this] { SaveMultipleStructuresXYZCommand(Core.Doc.Molecule, this, Core.Doc.Results); });
    connect(AddAction(saveas, "SaveMFJ", "Save .mfj file (MOBCAL input)"), &QAction::triggered, this,
            [this] { SaveMFJForm().ProceedSavingMFJ(Core.Doc.Molecule, Core.Doc.Results); });
    connect(AddAction(saveas, "Savesdffile1", "Save .sdf file"), &QAction::triggered, this, [this] { SaveSdfCommand(Core.Doc.Molecule, this, Core.Doc.Results, Core.ShownJob()); });
    // Only the writer differs between this and the molfile commands; the name, the overwrite
    // question and error messages come from SaveCurMolWith.
    connect(AddAction(saveas, "Savepdbfile1", "Save .pdb file"), &QAction::triggered, this,
            [this] { SaveCurMolWith("pdb", SaveToPDBFile); });
    connect(AddAction(saveas, "SaveTinkerfiletnk1", "Save Tinker file (.tnk)"), &QAction::triggered, this,
            [this] { SaveTinkerCommand(Core.Doc.Molecule, this, Core.Doc.Results); });
    QMenu* mdl = saveas->addMenu("Save MDL Mol file");
    // The molfiles carry the molecule's charge where it is known.
    connect(AddAction(mdl, "MDLv20001", "MDL v.2000"), &QAction::triggered, this, [this] {
        // SaveCurMolWith passes its writer just a molecule and a file name, so the charge travels
        // inside the lambda. It is taken when the command is triggered, before the file dialog,
        // and so belongs to the job shown at that moment.
        SaveCurMolWith("mol", [charge = KnownCharge(Core.Doc, Core.ShownJob())](const TMolData& m, const std::string& f) {
            SaveToMDLFile(m, f, charge);
        });
    });
    connect(AddAction(mdl, "MDLv30001", "MDL v.3000"), &QAction::triggered, this, [this] {
        SaveCurMolWith("mol", [charge = KnownCharge(Core.Doc, Core.ShownJob())](const TMolData& m, const std::string& f) {
            SaveToMDL3000File(m, f, charge);
        });
    });
    connect(AddAction(saveas, "Savemoleculeasstlfile1", "Save molecule as .stl file"), &QAction::triggered, this,
            [this] { SaveStlCommand(Core.Doc.Molecule, this, Core.Doc.Results, Core.Picture); });
    connect(AddAction(saveas, "SaveQvd", "Save all data from Data Explorer to a single file"), &QAction::triggered,
            this, [this] { SaveQvd(); });
    QMenu* multi = FFileMenu->addMenu("Save multiple files");
    connect(AddAction(multi, "Savemultiplexyzfiles1", "Save multiple .xyz files"), &QAction::triggered, this,
            [this] { SaveMultipleXYZFilesCommand(Core.Doc.Molecule, this, Core.Doc.Results); });
    connect(AddAction(multi, "Savemultiplemfjfiles1", "Save multiple .mfj files"), &QAction::triggered, this,
            [this] { SaveMFJForm().ProceedSavingMultipleMFJs(Core.Doc.Molecule, Core.Doc.Results); });
    connect(AddAction(multi, "Savemultipleimages1", "Save multiple images"), &QAction::triggered, this, [this] {
        SaveMultipleImagesCommand(*this, Core.Picture, Core.Scene, Core.Doc.Molecule, Core.Doc.Results, FPicture->size());
    });
    connect(AddAction(FFileMenu, "ExportImageItem", "Save image"), &QAction::triggered, this, [this] { SaveImage(); });
    BuildZmatrixMenu(this, FFileMenu);
    FFileMenu->addSeparator();
    // Goes through close(), so leaving by the menu passes closeEvent just as closing the window
    // does.
    connect(AddAction(FFileMenu, "Exit1", "Exit"), &QAction::triggered, this, [this] { close(); });

    // Edit
    FEditMenu = AddMenuButton(bar, "&Edit");
    // Must be created before the View and Tools sections, which call it to add their own items.
    FEditCommands = new TEditCommandsUi(this);
    FEditCommands->BuildEditMenu(FEditMenu);
    BuildPointGroupMenu(this, FEditMenu);

    // View
    QMenu* view = AddMenuButton(bar, "&View");
    QMenu* toolbars = view->addMenu("Toolbars");
    FEditCommands->BuildViewItems(view, toolbars);
    connect(AddAction(view, "bestpictureaction", "Draw anti-aliased picture", QKeySequence("Ctrl+Q")),
            &QAction::triggered, this, [this] { DrawBestPicture(); });
    // Takes the frame from the picture widget as it is, whereas "Copy image" below goes through
    // CopyImageCommand with the picture's size.
    connect(AddAction(view, "CopyImage", "Copy current image in this window without anti-aliasing (bugs-free)"),
            &QAction::triggered, this, [this] { QApplication::clipboard()->setImage(FPicture->Frame()); });
    connect(AddAction(view, "imcapaction", "Copy image", QKeySequence("Ctrl+I")), &QAction::triggered, this,
            [this] { CopyImageCommand(*this, Core.Picture, FPicture->size()); });
    connect(view->addAction("Alter the size of the image on Quorvanta window"), &QAction::triggered, this,
            [this] { FShell->AlterImageSize(); });
    QMenu* params = view->addMenu("Show structural parameters (of whole molecule or selected atoms)");
    connect(params->addAction("Clear"), &QAction::triggered, this, [this] {
        Core.Doc.Molecule.InstantVaries.Clear();
    });
    // Added straight to the menu, so it has an object name but no entry in FActions.
    QAction* paramsstyle = params->addAction("Style...");
    paramsstyle->setObjectName("Style1");
    connect(paramsstyle, &QAction::triggered, this, [this] { VariesStyleForm(*this, Core.Picture, Core.Scene, Core.Doc.Molecule).Edit(); });
    BuildStructViewItems(this, view, params);
    // Kept in a variable because the benchmark command below triggers this same action.
    QAction* fps = AddAction(view, "showfpsaction", "Show FPS", QKeySequence("Ctrl+Alt+F"));
    connect(fps, &QAction::triggered, this, [this] { FShell->ShowFpsToggle(); });
    // No menu and no caption: the key is the only way to this command.
    QAction* panelvis = AddAction(nullptr, "panelvisaction", "", QKeySequence("Shift+Ctrl+V"));
    connect(panelvis, &QAction::triggered, this, [this] { FDeveloperPanel->ToggleVisible(); });
    // Frame-rate benchmark: spins the molecule about Z with the statistics on, until the
    // "Rotate around the Z axis backward" button or the Home key is released.
    QAction* countfps = AddAction(nullptr, "countfpsaction", "", QKeySequence("Ctrl+Alt+R"));
    connect(countfps, &QAction::triggered, this, [this, fps] {
        // The input object may not be there yet, in which case the benchmark does nothing.
        if (!FPictureInput) return;
        // Marks the rotate button as held without a mouse press; this is set before EnableMoving
        // so that the movement has a direction when it starts.
        FPictureInput->Loop.Held[rotbyzminbutton] = true;
        fps->trigger();
        FPictureInput->EnableMoving();
    });

    // Display
    QMenu* display = AddMenuButton(bar, "&Display");
    FShell->BuildDisplayMenu(display);

    // Tools
    QMenu* tools = AddMenuButton(bar, "&Tools");
    // Core and its picture keep their own copies of some options, so they are copied again after
    // the form. An option that is copied in this way needs its line here, or a change would not
    // reach the copy. SetCurCoordFormat also moves the tick in the format menu, and a format
    // picked there earlier gives way to the default.
    connect(AddAction(tools, "Preferences1", "Preferences"), &QAction::triggered, this, [this] {
        OptionsForm()->EditOptions();
        SetCurCoordFormat(Options.DefaultCoordFormat);
        Core.Picture.optionsvycoef = static_cast<double>(Options.VyKoef);
        Core.Picture.OptionsDrawPlanesForDihedrals = Options.DrawPlanesForDihedrals;
    });
    FShell->BuildToolsItems(tools);
    connect(AddAction(tools, "BindQuorvantaextensions", "Associate Quorvanta with files"), &QAction::triggered, this,
            [] { RegForm()->Proceed(); });
    BuildCalculatorsMenu(this, Core.Doc.Molecule, Core.Picture, Core.Scene, tools);
    FEditCommands->BuildToolsItems(tools);
    BuildStructToolsItems(this, tools);
    BuildAnimationMenu(*this, tools);
    BuildJobsArchiveMenu(this, Core.Doc.Molecule, tools);
    BuildStructuresCombinerMenu(this, tools);
    BuildInputToolsItems(this, tools);
    BuildOrbitalsMenu(*this, tools);
    BuildGraphToolsMenu(this, tools);
    BuildToolsCommandsItems(this, tools);
    BuildBatchScriptsMenu(this, tools);
    BuildCrystalCellMenu(this, tools);
    InstallCrystToolsWindows(*this);

    // Compute
    QMenu* compute = AddMenuButton(bar, "&Compute");
    BuildComputeMenu(this, compute);

    // Help
    QMenu* help = AddMenuButton(bar, "&Help");
    // Adds an item that opens one help page. The lambda stores the page pointer and not the text,
    // so pass string literals or text that outlives the menu. The address is put together only
    // when the item is chosen.
    auto helplink = [this](QMenu* m, const QString& caption, const char* page) {
        connect(m->addAction(caption), &QAction::triggered, this,
                [page] { OpenWebPage(HelpPageUrl(page)); });
    };
    QMenu* helpfile = help->addMenu("Help file");
    helplink(helpfile, "Help contents", "help.html");
    helplink(helpfile, "Quorvanta basic information", "help/qvbasicinfo.html");
    helplink(help, "What's new in the latest versions", "news.html");
    helplink(help, "Quorvanta gallery", "gallery.html");
    helplink(help, "Quorvanta hints", "hints.html");
    // These Help items are added after the sections above have filled their menus, which puts them
    // below those commands. A command that should stand above Help has to be added before this
    // point.
    FFileMenu->addSeparator();
    helplink(FFileMenu, "Help", "help/filemenu.html");
    FEditMenu->addSeparator();
    helplink(FEditMenu, "Help", "help/editmenu.html");
    view->addSeparator();
    helplink(view, "Help", "help/viewmenu.html");
    tools->addSeparator();
    helplink(tools, "Help", "help/toolsmenu.html");
    compute->addSeparator();
    helplink(compute, "Help", "help/computationalmodule.html");
    FShell->BuildHelpMenu(help, compute);
    // The menus open from the keyboard too; F10 opens the first.
    auto* keys = new TMenuBarKeys(FMenuButtons, this);
    connect(AddAction(nullptr, "MenuBarKeyAction", "", QKeySequence(Qt::Key_F10)), &QAction::triggered, this,
            [keys] { keys->OpenFirst(); });

    // View-mode bar.
    auto* modes = new QToolBar("ModeToolBar", this);
    modes->setObjectName("ModeToolBar");
    modes->setMovable(false);
    addToolBar(Qt::TopToolBarArea, modes);
    // The three arrays run in parallel, and the position is the mode number given to
    // Core.SetViewMode: position 2 is "Source". Changing the order of one array alone would give a
    // button the wrong hint or action name, and changing all three would break the match with the
    // mode numbers.
    const char* caps[] = {"Image", "Abstract", "Source", "Coord", "Image/Abs."};
    const char* hints[] = {"Image of the molecule (Alt+1)", "Brief abstract from source file (Alt+2)",
                           "Source file (Alt+3)", "Cartesian coordinates (Alt+4)", "Image with the abstract (Alt+5)"};
    const char* names[] = {"ImageModeAction", "AbstractModeAction", "SourceModeAction", "CoordModeAction",
                           "ImAbsModeAction"};
    for (int m = 0; m < 5; ++m) {
        auto* b = new QToolButton(modes);
        b->setText(caps[m]);
        b->setToolTip(hints[m]);
        b->setCheckable(true);
        // Qt keeps one button checked among auto-exclusive buttons with the same parent, so
        // choosing a mode releases the previous one.
        b->setAutoExclusive(true);
        modes->addWidget(b);
        // The index in FModeButtons equals the mode, which ModeButton relies on; it accepts 0 to 4
        // and does not check the range.
        FModeButtons.push_back(b);
        // Uses clicked, which setChecked does not emit, so checking a button from code does not
        // call SetViewMode again.
        connect(b, &QToolButton::clicked, this, [this, m] { Core.SetViewMode(m); });
        // The key number is one above the mode, so mode 2 gets Alt+3. The action is separate from
        // the button, and both lead to the same SetViewMode call.
        QAction* a = AddAction(nullptr, names[m], caps[m], QKeySequence(QString("Alt+%1").arg(m + 1)));
        connect(a, &QAction::triggered, this, [this, m] { Core.SetViewMode(m); });
    }
    // Only marks the button at start-up; no view change is requested here.
    FModeButtons[0]->setChecked(true);
    // The stretch of 1 lets the status text take the spare width of the status bar.
    statusBar()->addWidget(FStatus = new QLabel(this), 1);
}
