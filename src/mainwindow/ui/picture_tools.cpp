// The picture's controls: the motion buttons at the right edge of the picture, the "Image tools"
// toolbar, the dragging and rectangle-selection items of the Edit menu and the camera commands
// of the View menu.
#include "mainwindow/picture_gestures.h"
#include "mainwindow/scene_services.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/picture_input.h"
#include "mainwindow/ui/picture_widget.h"
#include "platform/clipboard.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "render/camera_lighting.h"
#include "render/frame_loops.h"
#include "scene/ui/color_atoms_form.h"
#include "scene/molecule_view.h"
#include "scene/scene_build.h"

#include <QAction>
#include <QActionGroup>
#include <QGridLayout>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <sstream>

namespace picturetools_detail {
// Glyphs of the motion buttons; per dragging type for the six rotation and two depth buttons.
const char* const MotionGlyphs[MotionButtonsCount] = {"\u2193", "\u2191", "\u2190", "\u2192", "\u21BB", "\u21BA",
                                                       "\u2299", "\u2297", "\u25B2", "\u25BC", "\u25C0", "\u25B6",
                                                       "+",      "\u2212"};
const char* const MotionButtonNames[MotionButtonsCount] = {
    "rotbyxplusbutton", "rotbyxminbutton",   "rotbyyminbutton", "rotbyyplusbutton", "rotbyzplusbutton",
    "rotbyzminbutton",  "moveforwardbutton", "movebackbutton",  "moveupbutton",     "movedownbutton",
    "moveleftbutton",   "moverightbutton",   "kamzplusbutton",  "kamzminbutton"};
QMenu* MenuOfButton(TMainForm* form, const char* caption) {
    auto* b = form->findChild<QToolButton*>(QString::fromLatin1(caption) + "ToolButton");
    return b ? b->menu() : nullptr;
}
QMenu* SubMenu(QMenu* parent, const QString& title, const QString& othertitle = QString()) {
    for (QAction* a : parent->actions())
        if (a->menu() && (a->text() == title || (!othertitle.isEmpty() && a->text() == othertitle))) return a->menu();
    return parent->addMenu(title);
}
} // namespace picturetools_detail

QAction* TPictureInput::AddPictureAction(QMenu* menu, const QString& name, const QString& caption) {
    auto* a = new QAction(caption, FForm);
    a->setObjectName(name);
    FForm->addAction(a); // shortcuts work while the menu is closed
    if (menu) menu->addAction(a);
    FPictureActions[name] = a;
    return a;
}

// ---- Motion buttons

void TPictureInput::BuildMoveButtonsPanel() {
    using namespace picturetools_detail;
    FMoveButtonsPanel = new QWidget(FPicture);
    FMoveButtonsPanel->setObjectName("MoveButtonsPanel");
    FMoveButtonsPanel->setAutoFillBackground(true);
    auto* grid = new QGridLayout(FMoveButtonsPanel);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(1);
    // Pairs of opposite motions side by side.
    const TMotionButton order[MotionButtonsCount] = {rotbyxminbutton,  rotbyxplusbutton, rotbyyminbutton,
                                                     rotbyyplusbutton, rotbyzminbutton,  rotbyzplusbutton,
                                                     moveupbutton,     movedownbutton,   moveleftbutton,
                                                     moverightbutton,  moveforwardbutton, movebackbutton,
                                                     kamzplusbutton,   kamzminbutton};
    for (int i = 0; i < MotionButtonsCount; ++i) {
        const TMotionButton b = order[i];
        auto* bt = new QToolButton(FMoveButtonsPanel);
        bt->setObjectName(MotionButtonNames[b]);
        bt->setToolTip(MotionButtonHints[b]);
        bt->setText(QString::fromUtf8(MotionGlyphs[b]));
        bt->setFixedSize(24, 24);
        bt->setFocusPolicy(Qt::NoFocus);
        connect(bt, &QToolButton::pressed, this, [this, b] { ApplyLoopSwitch(Loop.ButtonClicked(b)); });
        connect(bt, &QToolButton::released, this, [this, b] { ApplyLoopSwitch(Loop.ButtonUnpressed(b)); });
        grid->addWidget(bt, i / 2, i % 2);
        FMotionButtons[b] = bt;
    }
    FMoveButtonsPanel->adjustSize();
    PlaceMoveButtonsPanel();
}

void TPictureInput::PlaceMoveButtonsPanel() {
    if (!FMoveButtonsPanel) return;
    const QSize s = FMoveButtonsPanel->sizeHint();
    FMoveButtonsPanel->setGeometry(FPicture->width() - s.width(), 0, s.width(), s.height());
    Pic().CoveredRight = s.width();
}

void TPictureInput::DrawAllImagesOnButtons(int mode) {
    if (mode < 0 || mode > 2) return;
    // Rotation about X has no meaning for a fragment turning about its bond.
    for (TMotionButton b : {rotbyxminbutton, rotbyxplusbutton})
        if (FMotionButtons[b]) FMotionButtons[b]->setVisible(mode != 1);
    const char* fwd = mode == 0 ? "\u2299" : "\u25CE";
    const char* back = mode == 0 ? "\u2297" : "\u25C9";
    if (FMotionButtons[moveforwardbutton]) FMotionButtons[moveforwardbutton]->setText(QString::fromUtf8(fwd));
    if (FMotionButtons[movebackbutton]) FMotionButtons[movebackbutton]->setText(QString::fromUtf8(back));
}

// ---- Dragging mode and type

int TPictureInput::GetCurDraggingType() const {
    if (FDragTypeButtons[1] && FDragTypeButtons[1]->isChecked()) return 1;
    if (FDragTypeButtons[2] && FDragTypeButtons[2]->isChecked()) return 2;
    return 0;
}

void TPictureInput::SetCurDraggingType(int value) {
    if (value >= 0 && value <= 2) {
        for (int i = 0; i < 3; ++i) {
            if (FDragTypeButtons[i]) FDragTypeButtons[i]->setChecked(i == value);
            if (FDragTypeItems[i]) FDragTypeItems[i]->setChecked(i == value);
        }
    }
    DrawAllImagesOnButtons(0);
    Drag.DraggingTypeSet();
}

void TPictureInput::SetEditing(bool value) {
    Drag.SetEditing(value);
    SetStatus(value ? "Dragging mode" : "Selection mode");
    if (!value)
        for (QToolButton* b : FMotionButtons)
            if (b) b->setStyleSheet(QString());
}

void TPictureInput::EditModeactionExecute() {
    QAction* a = PictureAction("EditModeaction");
    const bool on = a && a->isChecked();
    if (FDragModeButton) FDragModeButton->setChecked(on);
    SetEditing(on);
    for (QToolButton* b : FDragTypeButtons)
        if (b) b->setEnabled(on);
    if (!on) DrawAllImagesOnButtons(0);
}

// ---- Camera commands

void TPictureInput::DrawFlightFrame(TLoopRun& flight) {
    {
        const TLoopFrame pass(flight);
        ShowPass(pass);
    }
    qv::GetEventPump().ProcessMessages();
}

void TPictureInput::ScaleToFit() {
    TVect v;
    if (!ScaleToFitShift(FForm->Core.Doc.Molecule, Pic(), v, ShownFramePoints(Scene(), Mol()))) return;
    TLoopRun flight(Pic().Work, TFrameLoops::CameraFlight);
    Loop.AnimateMove(Pic().Kamera, v, CenterFlightTime(v), [this, &flight] { DrawFlightFrame(flight); });
}

void TPictureInput::ScaleSceneToFit() {
    ScaleSceneToFitNow(FForm->Core.Doc.Molecule, Pic(), ShownFramePoints(Scene(), Mol()));
}

void TPictureInput::BestView() {
    if (Mol().AtomsCount <= 0) return;
    try {
        TPosition target;
        BestViewTarget(Pic(), Mol(), target, ShownFramePoints(Scene(), Mol()));
        const double time = BestViewFlightTime(Pic().Kamera, target);
        TLoopRun flight(Pic().Work, TFrameLoops::CameraFlight);
        Loop.AnimateMoveRotation(Pic().Kamera, target, Mol().MidOfAll(), time, [this, &flight] { DrawFlightFrame(flight); });
    } catch (const std::exception&) {
        // A failed flight simply ends the command.
    }
}

void TPictureInput::SetRotCenter() { SetRotationCenter(FForm->Core.Doc.Molecule, Pic()); }

void TPictureInput::CopyCameraPosition() {
    std::string text;
    for (const std::string& l : PositionToText(Pic().Kamera)) text += l + "\n";
    qv::GetClipboard().SetText(text);
    SetStatus("Camera position remembered");
}

void TPictureInput::PasteCameraPosition() {
    TPicture& pic = Pic();
    std::vector<std::string> lines;
    std::istringstream s(qv::GetClipboard().GetText());
    for (std::string l; std::getline(s, l);) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    TPosition p = pic.Kamera;
    try {
        TextToPosition(lines, p);
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return;
    }
    pic.Kamera = p;
    SetStatus("Camera position restored");
}

void TPictureInput::SetIsometry(bool isometry) {
    TPicture& pic = Pic();
    if (isometry) SwitchToIsometry(FForm->Core.Doc.Molecule, pic);
    else SwitchToPerspective(FForm->Core.Doc.Molecule, pic);
    if (FIsomButton) FIsomButton->setChecked(pic.Isometry);
    if (FPerspButton) FPerspButton->setChecked(!pic.Isometry);
    if (QAction* a = PictureAction("IsomItem")) a->setChecked(pic.Isometry);
    if (QAction* a = PictureAction("PerspItem")) a->setChecked(!pic.Isometry);
    for (TMotionButton b : {moveforwardbutton, movebackbutton})
        if (FMotionButtons[b]) FMotionButtons[b]->setEnabled(!pic.Isometry);
}

void TPictureInput::ShowAxesActionExecute() {
    QAction* a = PictureAction("ShowAxesAction");
    QAction* c = PictureAction("Centeraxestomolecule1");
    const bool on = a && a->isChecked();
    if (FShowAxesButton) FShowAxesButton->setChecked(on);
    ShowHideAxes(FForm->Core.Doc.Molecule, Pic(), Scene(), on, !c || c->isChecked());
}

// ---- Toolbar and menus

void TPictureInput::BuildImageTools() {
    FImageTools = new QToolBar("Image tools", FForm);
    FImageTools->setObjectName("ImageToolsBar");
    FForm->addToolBarBreak(Qt::TopToolBarArea);
    FForm->addToolBar(Qt::TopToolBarArea, FImageTools);
    FImageTools->setAllowedAreas(Qt::TopToolBarArea); // it docks again only above the picture
    auto button = [this](const QString& name, const QString& text, const QString& hint, bool checkable) {
        auto* b = new QToolButton(FImageTools);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        b->setCheckable(checkable);
        b->setFocusPolicy(Qt::NoFocus);
        FImageTools->addWidget(b);
        return b;
    };
    connect(button("ScaleToFitButton", "Center", "Center", false), &QToolButton::clicked, this, [this] { ScaleToFit(); });
    connect(button("SetBestViewButton", "Best", "Best view", false), &QToolButton::clicked, this, [this] { BestView(); });
    connect(button("UpdateRotCenterButton", "Rot.c.", "Update the center of mouse rotation", false),
            &QToolButton::clicked, this, [this] { SetRotCenter(); });
    FShowAxesButton = button("ShowAxesButton", "Axes", "Show axes", true);
    connect(FShowAxesButton, &QToolButton::clicked, this, [this](bool on) {
        if (QAction* a = PictureAction("ShowAxesAction")) a->setChecked(on);
        ShowAxesActionExecute();
    });
    FIsomButton = button("isombutton", "Isom.", "Isometry", true);
    FPerspButton = button("perspbutton", "Persp.", "Perspective", true);
    connect(FIsomButton, &QToolButton::clicked, this, [this] { SetIsometry(true); });
    connect(FPerspButton, &QToolButton::clicked, this, [this] { SetIsometry(false); });
    FImageTools->addSeparator();
    FZoomButton = button("ZoomButton", "Lens", "Magnifier", true);
    connect(FZoomButton, &QToolButton::clicked, this, [this] { ZoomButtonClick(); });
    FFrameSelectButton = button("FrameSelectButton", "Rect.", "Select multiple atoms", true);
    connect(FFrameSelectButton, &QToolButton::clicked, this, [this] { FrameSelectButtonClick(); });
    FImageTools->addSeparator();
    FDragModeButton = button("DragModeButton", "Drag", "Drag atoms", true);
    connect(FDragModeButton, &QToolButton::clicked, this, [this](bool on) {
        if (QAction* a = PictureAction("EditModeaction")) a->setChecked(on);
        EditModeactionExecute();
    });
    const char* names[3] = {"DragAtomsButton", "DragFragmentsButton", "DragMolsButton"};
    const char* texts[3] = {"Atom", "Frag.", "Mol."};
    const char* hints[3] = {"Drag individual atoms", "Drag fragments", "Drag molecules"};
    for (int i = 0; i < 3; ++i) {
        FDragTypeButtons[i] = button(names[i], texts[i], hints[i], true);
        FDragTypeButtons[i]->setEnabled(false);
        connect(FDragTypeButtons[i], &QToolButton::clicked, this, [this, i] { SetCurDraggingType(i); });
    }
    FDragTypeButtons[0]->setChecked(true);
}

void TPictureInput::BuildMenuItems() {
    using namespace picturetools_detail;
    // Edit: dragging and the rectangle selection.
    if (QMenu* edit = MenuOfButton(FForm, "Edit")) {
        edit->addSeparator();
        QAction* em = AddPictureAction(edit, "EditModeaction", "Drag atoms");
        em->setCheckable(true);
        em->setShortcut(QKeySequence("Ctrl+D"));
        connect(em, &QAction::triggered, this, [this] { EditModeactionExecute(); });
        QMenu* types = edit->addMenu("Dragging type");
        const char* names[3] = {"DragAtomsItem", "DragFragmentsItem", "DragMolsItem"};
        const char* caps[3] = {"Drag individual atoms", "Drag fragments", "Drag molecules"};
        for (int i = 0; i < 3; ++i) {
            QAction* a = AddPictureAction(types, names[i], caps[i]);
            a->setCheckable(true);
            a->setChecked(i == 0);
            a->setShortcut(QKeySequence(QString("Ctrl+%1").arg(i + 1)));
            a->setShortcutContext(Qt::WidgetShortcut); // the picture's own keys handle Ctrl+1..3
            connect(a, &QAction::triggered, this, [this, i] { SetCurDraggingType(i); });
            FDragTypeItems[i] = a;
        }
        QMenu* rect = SubMenu(SubMenu(edit, "Flexible selection options", "Flexible selection"),
                              "Selection with rectangle options");
        for (int i = 0; i < 5; ++i) {
            QAction* a = rect->addAction(RectSelModeCaptions[i]);
            a->setCheckable(true);
            a->setChecked(i == rsmAddSel);
            connect(a, &QAction::triggered, this, [this, i] { RectSelOptClick(i); });
            FRectSelItems[i] = a;
        }
    }
    // View: toolbars and the camera.
    if (QMenu* view = MenuOfButton(FForm, "View")) {
        QMenu* toolbars = SubMenu(view, "Toolbars");
        QAction* scroll = AddPictureAction(toolbars, "Scrollbuttonstoolaction", "Scroll buttons");
        scroll->setCheckable(true);
        scroll->setChecked(true);
        connect(scroll, &QAction::toggled, this, [this](bool on) { FMoveButtonsPanel->setVisible(on); });
        QAction* tools = toolbars->addAction("Image tools");
        tools->setCheckable(true);
        tools->setChecked(true);
        connect(tools, &QAction::toggled, this, [this](bool on) { FImageTools->setVisible(on); });
        view->addSeparator();
        QAction* isom = AddPictureAction(view, "IsomItem", "Isometry");
        isom->setCheckable(true);
        QAction* persp = AddPictureAction(view, "PerspItem", "Perspective");
        persp->setCheckable(true);
        persp->setChecked(true);
        connect(isom, &QAction::triggered, this, [this] { SetIsometry(true); });
        connect(persp, &QAction::triggered, this, [this] { SetIsometry(false); });
        connect(AddPictureAction(view, "setrotcenteraction",
                                 "Update rotation center (by whole molecule or selected atoms)"),
                &QAction::triggered, this, [this] { SetRotCenter(); });
        connect(AddPictureAction(view, "movekameratoedgeaction", "Best view (by whole molecule or selected atoms)"),
                &QAction::triggered, this, [this] { BestView(); });
        connect(AddPictureAction(view, "scaletofitaction", "Center (by whole molecule or selected atoms)"),
                &QAction::triggered, this, [this] { ScaleToFit(); });
        QAction* kampos = view->addAction("Specify the \"Camera\" position");
        kampos->setObjectName("SpecifytheCamerapositionandorientation1");
        connect(kampos, &QAction::triggered, this, [this] { KamPosForm(*FForm, FForm->Core.Picture, FForm->Core.Doc.Molecule).Proceed(); });
        connect(AddPictureAction(view, "RemKamAction", "Copy the \"Camera\" position to Clipboard"),
                &QAction::triggered, this, [this] { CopyCameraPosition(); });
        connect(AddPictureAction(view, "RestKamAction", "Paste the \"Camera\" position from Clipboard"),
                &QAction::triggered, this, [this] { PasteCameraPosition(); });
        QAction* axes = AddPictureAction(view, "ShowAxesAction", "Show axes");
        axes->setCheckable(true);
        connect(axes, &QAction::triggered, this, [this] { ShowAxesActionExecute(); });
        QAction* centre = AddPictureAction(view, "Centeraxestomolecule1", "Center axes to molecule");
        centre->setCheckable(true);
        centre->setChecked(true);
        connect(centre, &QAction::triggered, this, [this] {
            QAction* a = PictureAction("ShowAxesAction");
            ShowHideAxes(FForm->Core.Doc.Molecule, Pic(), Scene(), a && a->isChecked(), PictureAction("Centeraxestomolecule1")->isChecked());
        });
    }
    if (FPerspButton) FPerspButton->setChecked(!Pic().Isometry);
    if (FIsomButton) FIsomButton->setChecked(Pic().Isometry);
}
