/*
 * Builds the cube panel's widgets and ties them to the control state in the tree's SurfCtl, which
 * is the master copy: the widgets only show it. A click or a pick in a combo writes the new value
 * into that state, calls the tree's handler and then After(), which mirrors the state back into
 * the widgets and tells the window. Typed text goes into the state at once, but a handler runs on
 * it only when Enter is pressed. The cube commands at the end add file dialogs and messages around
 * the work on grids, and those that change the grid jobs ask the results window to rebuild itself.
 */
#include "explorer/ui/cube_panel.h"
#include "explorer/ui/results_tree_window.h"
#include "foundation/ui/queued_menu.h"
#include "scene/ui/image_capture_form.h"
#include "scene/ui/surface_style_forms.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "explorer/ui/plane_position_form.h"
#include "explorer/results_tree.h"
#include "foundation/progress_windows.h"
#include "foundation/text_numbers.h"
#include "foundation/text_helpers.h"
#include "molecule/current_molecule.h"
#include "orbitals/cube_files.h"
#include "scene/cube_images.h"
#include "orbitals/grid_operations.h"
#include "orbitals/volume_grid.h"
#include "orbitals/ui/cube_operation_form.h"
#include "orbitals/ui/cube_export_form.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "render/colors_materials.h"
#include "render/draw_frame.h"
#include "render/display_scheme.h"
#include "results/result_data.h"

namespace cubepanel {
QString QS(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Enter in an edit runs the handler.
class TEnterFilter : public QObject {
public:
    // The parent is the edit being watched, so Qt deletes the filter together with it and no
    // pointer needs to be kept.
    TEnterFilter(QObject* parent, std::function<void()> onenter) : QObject(parent), FOnEnter(std::move(onenter)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            // Key_Return is the main key and Key_Enter the one on the keypad. Returning true
            // consumes the press, so neither the edit nor a window around it reacts to the same
            // Enter; other events go on unchanged.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                FOnEnter();
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> FOnEnter;
};

// The toggles are connected to clicked, which setChecked does not emit, so mirroring a state never
// runs its handler again.
void MirrorToggle(QToolButton* b, const TCheckState& s) {
    b->setEnabled(s.Enabled);
    b->setChecked(s.Checked);
}

} // namespace cubepanel

void MirrorComboItems(QComboBox* box, const TComboState& s) {
    QStringList items;
    for (const auto& i : s.Items) items << cubepanel::QS(i);
    // A different count settles the question at once, and the loop stops at the first differing
    // text. The refill is skipped when nothing changed because clear() drops the current item;
    // after a refill the caller has to set the index again.
    bool same = box->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i) same = box->itemText(i) == items[i];
    if (!same) {
        box->clear();
        box->addItems(items);
    }
    box->setEnabled(s.Enabled);
}

TCubePanel::TCubePanel(Tresultdataform& owner, TResultDataTree& tree, QWidget* parent)
    : QWidget(parent), FWindow(owner), FTree(tree) {
    using cubepanel::QS;
    // The lambdas below keep references to fields of this struct beyond the constructor, so the
    // tree must outlive the panel and SurfCtl must stay at its address.
    TSurfPanelControls& c = FTree.SurfCtl;
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(2, 2, 2, 2);
    top->setSpacing(2);
    auto button = [this](QLayout* l, const char* caption, bool toggle, const char* name) {
        auto* b = new QToolButton(this);
        b->setText(caption);
        b->setCheckable(toggle);
        b->setObjectName(name);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        l->addWidget(b);
        return b;
    };
    // Connects a checkable button to its state and a tree handler. The state takes the new
    // position before the handler runs, so the handler works with what the user just chose; if it
    // puts Checked back, After() makes the button follow.
    auto toggle = [this](QToolButton* b, TCheckState& state, void (TResultDataTree::*handler)()) {
        connect(b, &QToolButton::clicked, this, [this, &state, handler](bool down) {
            state.Checked = down;
            (FTree.*handler)();
            After();
        });
    };
    // textEdited fires for the user's typing but not for setText, so the state follows each
    // keystroke while Mirror() can write to the edit without coming back here.
    auto edit = [this](QLayout* l, TLineEditState& state, const char* name) {
        auto* e = new QLineEdit(QS(state.Text), this);
        e->setObjectName(name);
        l->addWidget(e);
        connect(e, &QLineEdit::textEdited, this, [&state](const QString& t) { state.Text = t.toStdString(); });
        return e;
    };

    auto* row1 = new QHBoxLayout;
    top->addLayout(row1);
    row1->addWidget(new QLabel("Contour value:", this));
    surfvaledit = edit(row1, c.surfvaledit, "surfvaledit");
    // The handler takes no text: the state already holds what was typed when Enter arrives.
    surfvaledit->installEventFilter(new cubepanel::TEnterFilter(surfvaledit, [this] {
        FTree.surfvaleditKeyDown();
        After();
    }));
    QToolButton* plus = button(row1, "+", false, "SpeedButton6");
    plus->setToolTip("Increase the contour value");
    connect(plus, &QToolButton::clicked, this, [this] {
        FTree.SpeedButton6Click();
        After();
    });
    QToolButton* minus = button(row1, "-", false, "SpeedButton7");
    minus->setToolTip("Decrease the contour value");
    connect(minus, &QToolButton::clicked, this, [this] {
        FTree.SpeedButton7Click();
        After();
    });

    auto* shows = new QGridLayout;
    top->addLayout(shows);
    auto* r = new QHBoxLayout;
    ShowSurfaceButton = button(r, "Show isosurface", true, "ShowSurfaceButton");
    DoubleSignedButton = button(r, "Both-signed", true, "DoubleSignedButton");
    shows->addLayout(r, 0, 0);
    toggle(ShowSurfaceButton, c.ShowSurfaceButton, &TResultDataTree::ShowSurfaceButtonClick);
    toggle(DoubleSignedButton, c.DoubleSignedButton, &TResultDataTree::DoubleSignedButtonClick);
    r = new QHBoxLayout;
    ShowBearButton = button(r, "Show mapped spheres", true, "ShowBearButton");
    BearScaleLabel = new QLabel("Scale:", this);
    r->addWidget(BearScaleLabel);
    BearScaleCombo = new QComboBox(this);
    BearScaleCombo->setObjectName("BearScaleCombo");
    BearScaleCombo->setToolTip("Size of the spheres");
    r->addWidget(BearScaleCombo);
    shows->addLayout(r, 1, 0);
    toggle(ShowBearButton, c.ShowBearButton, &TResultDataTree::ShowBearButtonClick);
    // activated comes only from the user's choice, not from setCurrentIndex, so Mirror() may set
    // the index without starting the handler. The index goes into the state first, as with the
    // toggles.
    connect(BearScaleCombo, &QComboBox::activated, this, [this](int i) {
        FTree.SurfCtl.BearScaleCombo.ItemIndex = i;
        FTree.BearScaleComboClick();
        After();
    });
    r = new QHBoxLayout;
    ShowPlaneButton = button(r, "Show mapped plane", true, "ShowPlaneButton");
    QToolButton* planepos = button(r, "Plane position...", false, "SpeedButton2");
    shows->addLayout(r, 2, 0);
    toggle(ShowPlaneButton, c.ShowPlaneButton, &TResultDataTree::ShowPlaneButtonClick);
    // The position form gets After() as a callback, so it can have the panel and the window
    // refreshed without knowing either of them.
    connect(planepos, &QToolButton::clicked, this, [this] { GetPosNormForm().EditPosition(FTree, window(), [this] { After(); }); });

    auto* range = new QHBoxLayout;
    top->addLayout(range);
    range->addWidget(new QLabel("Values range:", this));
    MinValEdit = edit(range, c.MinValEdit, "MinValEdit");
    MinValEdit->installEventFilter(new cubepanel::TEnterFilter(MinValEdit, [this] {
        FTree.MinValEditKeyDown();
        After();
    }));
    range->addWidget(new QLabel("-", this));
    MaxValEdit = edit(range, c.MaxValEdit, "MaxValEdit");
    colorrangeimage = new QLabel(this);
    colorrangeimage->setObjectName("colorrangeimage");
    colorrangeimage->setFixedHeight(12);
    colorrangeimage->setMinimumWidth(60);
    top->addWidget(colorrangeimage);

    auto* other = new QHBoxLayout;
    top->addLayout(other);
    OtherCubsLabel = new QLabel("Map other:", this);
    other->addWidget(OtherCubsLabel);
    OtherCubsCombo = new QComboBox(this);
    OtherCubsCombo->setObjectName("OtherCubsCombo");
    OtherCubsCombo->setToolTip("Number of other cube to color current isosurface");
    other->addWidget(OtherCubsCombo, 1);
    connect(OtherCubsCombo, &QComboBox::activated, this, [this](int i) {
        FTree.SurfCtl.OtherCubsCombo.ItemIndex = i;
        FTree.OtherCubsComboChange();
        After();
    });
    DrawMapButton = button(other, "Draw", true, "DrawMapButton");
    DrawMapButton->setToolTip("Show color map on the image");
    toggle(DrawMapButton, c.DrawMapButton, &TResultDataTree::DrawMapButtonClick);

    auto* row4 = new QHBoxLayout;
    top->addLayout(row4);
    HideAtomsButton = button(row4, "Hide atoms", true, "HideAtomsButton");
    toggle(HideAtomsButton, c.HideAtomsButton, &TResultDataTree::HideAtomsButtonClick);
    LoadAtomsButton = button(row4, "Load atoms from file", false, "LoadAtomsButton");
    connect(LoadAtomsButton, &QToolButton::clicked, this, [this] {
        if (qv::RefuseWhileBusy()) return;
        // The dialog starts from the data file's own name with the extension swapped, for example
        // water.cub suggests water.xyz. Without data or a file name there is nothing to derive,
        // and the dialog opens with no suggestion.
        std::string def = FTree.Data() ? FTree.Data()->fFileName : std::string();
        if (!def.empty()) def = ReplaceExt(def, "xyz");
        const QString name = QFileDialog::getOpenFileName(this, "Load atoms", QS(def), "XYZ files (*.xyz);;All files (*)");
        if (name.isEmpty()) return;
        FTree.LoadAtomsForCube(name.toStdString());
        After();
    });

    auto* row5 = new QHBoxLayout;
    top->addLayout(row5);
    QToolButton* style = button(row5, "Style...", false, "SpeedButton3");
    style->setToolTip("Isosurface style");
    connect(style, &QToolButton::clicked, this, [this] {
        isostyleform(*this, FTree.Picture, FTree.Scene, FTree.Molecule).EditStyle();
        After();
    });
    KeepButton = button(row5, "Keep this surface", false, "SpeedButton1");
    KeepButton->setToolTip("This option allows multiple isosurfaces to be rendered");
    connect(KeepButton, &QToolButton::clicked, this, [this] {
        FTree.SpeedButton1Click();
        After();
    });
    ClearAllButton = button(row5, "Clear all", false, "SpeedButton4");
    connect(ClearAllButton, &QToolButton::clicked, this, [this] {
        FTree.SpeedButton4Click();
        After();
    });

    auto* row6 = new QHBoxLayout;
    top->addLayout(row6);
    OpsButton = button(row6, "Multiple cubes operations...", false, "OpsButton");
    connect(OpsButton, &QToolButton::clicked, this, [this] {
        // popup() returns at once while the menu is still open, so the menu has to live on the
        // heap; WA_DeleteOnClose frees it when it closes, and each click builds a new one.
        auto* m = new QMenu(this);
        m->setAttribute(Qt::WA_DeleteOnClose);
        m->addAction("Add cube(s)", this, [this] { Addcubes1Click(); })->setObjectName("Addcubes1");
        m->addAction("Perform operation on two cubes (subtract, etc)", this,
                     [this] { Performoperationontwocubessubstractetc1Click(); })
            ->setObjectName("Performoperationontwocubessubstractetc1");
        m->addAction("Save all cubes to files", this, [this] { Saveallcubes1Click(); })->setObjectName("Saveallcubes1");
        m->addAction("Save images of all cubes", this, [this] { Saveimagesofallcubes1Click(); })
            ->setObjectName("Saveimagesofallcubes1");
        QueueMenuCommands(m);
        // Opens the menu 5 pixels to the right of the button and level with its top: for a button
        // 120 wide the local point is (125, 0), which is then turned into screen coordinates.
        m->popup(OpsButton->mapToGlobal(QPoint(OpsButton->width() + 5, 0)));
    });
    CubeOperationsButton = button(row6, "Cube operations", false, "CubeOperationsButton");
    connect(CubeOperationsButton, &QToolButton::clicked, this, [this] {
        auto* m = new QMenu(this);
        m->setAttribute(Qt::WA_DeleteOnClose);
        m->addAction("Save current cube to file", this, [this] { Savecurrentcubetofile1Click(); })
            ->setObjectName("Savecurrentcubetofile1");
        m->addAction("Export current cube as column", this, [this] { Exportcurrentcubeascolumn1Click(); })
            ->setObjectName("Exportcurrentcubeascolumn1");
        m->addAction("Import cube as column", this, [this] { Importcubeascolumn1Click(); })
            ->setObjectName("Importcubeascolumn1");
        QueueMenuCommands(m);
        m->popup(CubeOperationsButton->mapToGlobal(QPoint(CubeOperationsButton->width() + 5, 0)));
    });
    QToolButton* help = button(row6, "Help", false, "SpeedButton5");
    connect(help, &QToolButton::clicked, this, [this] { FTree.OpenWindow(THelpPageRequest{"help/cubes.html"}); });
    top->addStretch(1);
    // Has to come last, because Mirror() uses the edits, buttons, combos and labels without null
    // checks. A new mirrored widget must be created above this call.
    Mirror();
}

// The common end of the control handlers. The panel is brought up to date before the window is
// told, so AfterControl sees widgets that agree with the state; the callback is optional.
void TCubePanel::After() {
    Mirror();
    if (AfterControl) AfterControl();
}

// Copies the state into the widgets, never the other way round. It may be called at any time after
// construction, since none of the setters used here emits a signal the panel listens to.
void TCubePanel::Mirror() {
    using namespace cubepanel;
    const TSurfPanelControls& c = FTree.SurfCtl;
    // setText moves the cursor to the end, so an edit is written only when its text really
    // differs. While the user types, the state already equals the text and the cursor stays where
    // it is.
    if (surfvaledit->text() != QS(c.surfvaledit.Text)) surfvaledit->setText(QS(c.surfvaledit.Text));
    if (MinValEdit->text() != QS(c.MinValEdit.Text)) MinValEdit->setText(QS(c.MinValEdit.Text));
    if (MaxValEdit->text() != QS(c.MaxValEdit.Text)) MaxValEdit->setText(QS(c.MaxValEdit.Text));
    MirrorToggle(ShowSurfaceButton, c.ShowSurfaceButton);
    MirrorToggle(ShowBearButton, c.ShowBearButton);
    MirrorToggle(ShowPlaneButton, c.ShowPlaneButton);
    MirrorToggle(DoubleSignedButton, c.DoubleSignedButton);
    MirrorToggle(HideAtomsButton, c.HideAtomsButton);
    MirrorToggle(DrawMapButton, c.DrawMapButton);
    LoadAtomsButton->setEnabled(c.LoadAtomsButton.Enabled);
    MirrorComboItems(BearScaleCombo, c.BearScaleCombo);
    // The index is set after the items, because a refill has just reset it.
    BearScaleCombo->setCurrentIndex(c.BearScaleCombo.ItemIndex);
    BearScaleLabel->setEnabled(c.BearScaleCombo.Enabled);
    MirrorComboItems(OtherCubsCombo, c.OtherCubsCombo);
    // This combo is matched by its text rather than by ItemIndex, so the choice survives a change
    // in the order of the items. When the text is not among them findText gives -1 and the combo
    // shows no current item.
    OtherCubsCombo->setCurrentIndex(OtherCubsCombo->findText(QS(c.OtherCubsText)));
    OtherCubsLabel->setEnabled(c.OtherCubsCombo.Enabled);
    DrawColorRange();
}

void TCubePanel::DrawColorRange() {
    // Widths below 2 are raised to 2, since the loop divides by w - 1 and a one-pixel label would
    // give a division by zero.
    const int w = std::max(2, colorrangeimage->width()), h = std::max(2, colorrangeimage->height());
    // The range has to be defined before colours are asked from it. When there is none the
    // function leaves here and the label keeps the picture it had.
    if (!DefineColorsRangeBySurfaces(FTree.Picture, DrawScheme(FTree.Picture).isostyle.mapsurfaces)) return;
    QPixmap pm(w, h);
    QPainter p(&pm);
    for (int i = 0; i < w; ++i) {
        // Spreads the range over the columns so that both ends are reached: with w = 61, column 0
        // asks for 0, column 30 for 0.5 and column 60 for 1.
        const fColor c = ColorFromPreDefinedRange(FTree.Picture, double(i) / (w - 1));
        // Each component is held within 0..1 before the pen is made, so a value such as 1.02 is
        // drawn as 1.
        p.setPen(QColor::fromRgbF(float(std::clamp(c.red, 0.0, 1.0)), float(std::clamp(c.green, 0.0, 1.0)),
                                  float(std::clamp(c.blue, 0.0, 1.0))));
        p.drawLine(i, 0, i, h - 1);
    }
    // The painter is closed before the label takes the pixmap, so the drawing is complete and the
    // pixmap no longer in use.
    p.end();
    colorrangeimage->setPixmap(pm);
}

std::string TCubePanel::AskCubeFileName() {
    const QString chosen = QFileDialog::getSaveFileName(this, "Save cube", QString(), "Cube files (*.cub*);;All files (*)");
    if (chosen.isEmpty()) return {};
    const std::string name = AddExt(chosen.toStdString(), "cub");
    // The save dialog can ask about overwriting only for the name it was given. After the
    // extension is added the name may be another one: benzene becomes benzene.cub, which may exist
    // although benzene does not. A refusal returns the same empty name as a cancelled dialog, so
    // callers test one thing.
    if (std::filesystem::exists(name) && !qv::GetNotifier().AskYesNo("File exists. Overwrite?", false)) return {};
    return name;
}

void TCubePanel::Addcubes1Click() {
    if (qv::RefuseWhileBusy() || !FTree.Data()) return;
    const QStringList names =
        QFileDialog::getOpenFileNames(this, "Add cube(s)", QString(), "Cube files (*.cub*);;All files (*)");
    if (names.isEmpty()) return;
    // The files are added to the data one after another and the window is rebuilt once after the
    // last, not once per file.
    for (const QString& n : names) AddCubesFromFile(*FTree.Data(), n.toStdString());
    FWindow.UpdateWithData(0);
}

void TCubePanel::Performoperationontwocubessubstractetc1Click() {
    if (qv::RefuseWhileBusy() || !FTree.Data()) return;
    int n1 = -1, n2 = -1;
    TCubeOperation op;
    // The form fills in both job numbers and the operation; false means there is nothing to do. A
    // text returned by AddCubeOperationJob is the reason for a refusal, which is shown, and the
    // window is then not rebuilt.
    if (!ChooseOpForm().GetOperation(*FTree.Data(), n1, n2, op)) return;
    const std::string refusal = AddCubeOperationJob(*FTree.Data(), n1, n2, op);
    if (!refusal.empty()) {
        qv::GetNotifier().ShowMessage(refusal, qv::MessageKind::Error);
        return;
    }
    FWindow.UpdateWithData(0);
}

void TCubePanel::Saveallcubes1Click() {
    if (!FTree.Data()) return;
    const std::string name = AskCubeFileName();
    if (name.empty()) return;
    try {
        // The result names the grids that could not go into the common file because their points
        // differ from the first grid's. That is a warning and not a failure; a failure arrives as
        // an exception and is shown below.
        const std::vector<std::string> left = SaveAllCubesToFile(*FTree.Data(), name);
        if (!left.empty()) {
            std::string text = "These grids differ from the first one in their points and were left out:";
            for (const auto& l : left) text += "\n" + l;
            qv::GetNotifier().ShowMessage(text, qv::MessageKind::Warning);
        }
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
}

void TCubePanel::Savecurrentcubetofile1Click() {
    // The node is looked up before the file dialog, so with no surface node selected the user is
    // not asked for a name that could not be used.
    TSurfNodeData* n = FTree.SelectedSurfNode();
    if (!n) return;
    const std::string name = AskCubeFileName();
    if (name.empty()) return;
    try {
        n->SaveToFile(name);
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
}

void TCubePanel::Saveimagesofallcubes1Click() {
    if (!FTree.Data()) return;
    // The picture's present size is what the dialog starts from; it writes the user's size and
    // options back into these variables, and the calls below use them.
    int w = FTree.Picture.ImageWidth, h = FTree.Picture.ImageHeight;
    bool jpg = true, antial = false, met = false, crop = false;
    if (!ImCapForm(*this, FTree.Picture).GetImageSaveParameters(w, h, false, w, h, met, jpg, antial, crop)) return;
    const QString chosen = QFileDialog::getSaveFileName(this, "Save images of all cubes", QString(),
                                                        jpg ? "Image files (*.jpg)" : "Image files (*.bmp)");
    if (chosen.isEmpty()) return;
    const std::string name = CutFileExt(chosen.toStdString());
    if (std::filesystem::exists(name) && !qv::GetNotifier().AskYesNo("File exists. Overwrite?", false)) return;
    // The contour value is read from the edit's state before the progress window appears, so text
    // that is no number ends the command with a message and leaves no progress window to close.
    double value = 0;
    try {
        value = StrToFloat(FTree.SurfCtl.surfvaledit.Text);
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return;
    }
    TProgressShowForm& progress = ProgressShowForm();
    progress.Prepare(1);
    try {
        // Progress is handed over as a fraction, matching Prepare(1): 3 of 12 cubes gives 0.25,
        // and max(1, count) avoids dividing by zero when the count is 0. OutProc's answer is
        // passed back to the saving loop.
        SaveAllCubesToImages(FTree.Picture, FTree.Scene, FTree.Molecule, *FTree.Data(), name, value, FTree.SurfCtl.DoubleSignedButton.Checked, true, w, h, jpg,
                             antial, [&](int done, int count) { return progress.OutProc(double(done) / std::max(1, count)); });
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
    // Stands after the catch so that the progress window is closed on success and on failure
    // alike.
    progress.Finish();
}

void TCubePanel::Exportcurrentcubeascolumn1Click() {
    TSurfNodeData* n = FTree.SelectedSurfNode();
    // A selected node may have no grid, so both cases fall together into one null test before the
    // counts, origin and steps are read from it.
    const TSurfGeometry* g = n ? n->Grid() : nullptr;
    if (!g) return;
    CubeExportForm().ExportCube(g->fcountx, g->fcounty, g->fcountz, g->fxbeg, g->fybeg, g->fzbeg, g->fxstep, g->fystep,
                                g->fzstep, FTree.ExportCubeColumn());
}

void TCubePanel::Importcubeascolumn1Click() {
    if (!FTree.SelectedSurfNode()) return;
    std::vector<double> values;
    if (!CubeExportForm().ImportCube(values)) return;
    // The window is rebuilt only when the tree accepted the column; the panel is refreshed in
    // either case.
    if (FTree.ImportCubeColumn(values)) FWindow.UpdateWithData(0);
    After();
}
