/*
 * Drives a modeless window over the animation frames owned by the main form's core. Nearly every
 * button changes FCurShot in the shared animation and then calls ShowCurShot, which writes that
 * frame into the document's molecule and updates the label and buttons. Playback runs the same
 * method in a loop that keeps processing events, so the window can be closed or the document
 * replaced in the middle of it. FProceedingAnimation marks that time: while it is set, nobody but
 * the playback itself may free the frames. Hiding the window turns the frame left in the molecule
 * into an undo step.
 */
#include "mainwindow/ui/animation_frames_window.h"

#include "charts/ui/scan_2d_form.h"
#include "foundation/ui/web_pages.h"
#include "foundation/ui/window_helpers.h"
#include "mainwindow/animation_frames.h"
#include "mainwindow/animation_saving.h"
#include "mainwindow/file_associations.h"
#include "mainwindow/scene_services.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/picture_widget.h"
#include "mainwindow/ui/save_animation_form.h"
#include "platform/event_pump.h"
#include "render/frame_loops.h"
#include "render/scene_bitmap.h"
#include "render/draw_frame.h"
#include "render/picture_exports.h"
#include "scene/ui/style_form_helpers.h"

#include <QPointer>
#include <QCloseEvent>
#include <QHideEvent>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

namespace animshotsui {
QPushButton* Button(QLayout* l, const char* name, const QString& caption, const QString& hint) {
    auto* b = new QPushButton(caption);
    b->setObjectName(name);
    b->setToolTip(hint);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then click
    // one of them.
    b->setAutoDefault(false);
    l->addWidget(b);
    return b;
}
} // namespace animshotsui

TAnimShotsForm::TAnimShotsForm(TMainForm* parent) : QDialog(parent), FForm(*parent), FAnimation(parent->Core.AnimShots) {
    using animshotsui::Button;
    setWindowTitle("Animation frames");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint);
    setModal(false);
    auto* v = new QVBoxLayout(this);
    auto* nav = new QHBoxLayout;
    MoveLeftMaxButton = Button(nav, "MoveLeftMaxButton", "|<", "Switch to the first shot");
    MoveLeftButton = Button(nav, "MoveLeftButton", "<", "Switch to previous shot");
    ShotLabel = new QLabel;
    ShotLabel->setObjectName("ShotLabel");
    ShotLabel->setAlignment(Qt::AlignCenter);
    ShotLabel->setMinimumWidth(80);
    nav->addWidget(ShotLabel);
    MoveRightButton = Button(nav, "MoveRightButton", ">", "Switch to next shot");
    MoveRightMaxButton = Button(nav, "MoveRightMaxButton", ">|", "Switch to the last shot");
    v->addLayout(nav);
    auto* edit = new QHBoxLayout;
    RemButton = Button(edit, "RemButton", "Rem. frame",
                       "Remember the molecular structure and the \"camera\" position for current frame");
    RemPicButton = Button(edit, "RemPicButton", "Rem. pic.", "");
    RemPicButton->setVisible(false);
    AddShotButton = Button(edit, "AddShotButton", "Add", "Add a frame");
    DelShotButton = Button(edit, "DelShotButton", "Delete", "Delete current frame");
    v->addLayout(edit);
    auto* run = new QHBoxLayout;
    AnimateButton = Button(run, "AnimateButton", "Animate", "");
    SaveButton = Button(run, "SaveButton", "Save", "Save animated file");
    HelpButton = Button(run, "HelpButton", "Help", "Show help");
    SpeedButton3 = Button(run, "SpeedButton3", "Stop", "");
    SpeedButton3->setVisible(false);
    SpeedButton3->setEnabled(false);
    v->addLayout(run);

    connect(MoveLeftMaxButton, &QPushButton::clicked, this, [this] {
        FAnimation.FCurShot = 0;
        ShowCurShot();
    });
    connect(MoveLeftButton, &QPushButton::clicked, this, [this] { MoveClick(-1); });
    connect(MoveRightButton, &QPushButton::clicked, this, [this] { MoveClick(1); });
    connect(MoveRightMaxButton, &QPushButton::clicked, this, [this] {
        // The lower limit matters with no frames: a count of 0 would otherwise give index -1.
        FAnimation.FCurShot = std::max(0, FAnimation.FShotsCount - 1);
        ShowCurShot();
    });
    connect(RemButton, &QPushButton::clicked, this,
            [this] { FAnimation.UpdateCurShot(FForm.Core.Doc.Molecule, FForm.Core.Picture, FForm.Core.Scene); });
    connect(RemPicButton, &QPushButton::clicked, this, [this] {
        if (FAnimation.FShotsCount <= 0) return;
        const TPicture& pic = FForm.Core.Picture;
        // The scene is drawn at the picture's own size, and pic is a reference, so the bitmap
        // copied on the next line is the one just drawn. The frame owns its copy, which later
        // drawing does not change.
        DrawSceneOnBitmap(FForm.Core.Picture, pic.ImageWidth, pic.ImageHeight, true, false, true);
        FAnimation.Shot(FAnimation.FCurShot).FBitmap = std::make_unique<TBitmap32>(pic.SceneBitmap);
    });
    connect(AddShotButton, &QPushButton::clicked, this, [this] {
        // Adding changes the list of frames, so it is refused while another operation is running.
        if (qv::RefuseWhileBusy()) return;
        FAnimation.AddShot(FForm.Core.Doc.Molecule, FForm.Core.Picture);
        FAnimation.FCurShot = FAnimation.FShotsCount - 1;
        ShowCurShot();
    });
    connect(DelShotButton, &QPushButton::clicked, this, [this] {
        if (FAnimation.FShotsCount <= 0 || qv::RefuseWhileBusy()) return;
        FAnimation.DeleteShot(FAnimation.FCurShot);
        // Keeps the index within the shortened list. Deleting the last of five frames leaves index
        // 4 with a count of 4, which becomes 3; deleting the only frame gives min(0, -1), which is
        // raised to 0.
        FAnimation.FCurShot = std::max(0, std::min(FAnimation.FCurShot, FAnimation.FShotsCount - 1));
        ShowCurShot();
    });
    connect(AnimateButton, &QPushButton::clicked, this, [this] { AnimateButtonClick(); });
    connect(SaveButton, &QPushButton::clicked, this, [this] { SaveButtonClick(); });
    connect(HelpButton, &QPushButton::clicked, this,
            [] { OpenWebPage(HelpPageUrl("help/animation.html")); });
    UpdateButtons();
}

void TAnimShotsForm::Proceed() {
    FAnimation.FCurShot = 0;
    ShowCurShot();
    show();
    raise();
}

void TAnimShotsForm::UpdateButtons() {
    // The state depends on the current index and the count alone, so this has to be called again
    // after either of them changes.
    const TAnimButtonsState s = AnimButtonsState(FAnimation.FCurShot, FAnimation.FShotsCount);
    RemButton->setEnabled(s.RemFrame);
    RemPicButton->setEnabled(s.RemPic);
    DelShotButton->setEnabled(s.Delete);
    AnimateButton->setEnabled(s.Animate);
    SaveButton->setEnabled(s.Save);
    AddShotButton->setEnabled(s.Add);
    HelpButton->setEnabled(s.Help);
    MoveLeftMaxButton->setEnabled(s.First);
    MoveLeftButton->setEnabled(s.Prev);
    MoveRightButton->setEnabled(s.Next);
    MoveRightMaxButton->setEnabled(s.Last);
}

void TAnimShotsForm::ShowCurShot() {
    ShotLabel->setText(QString::fromStdString(AnimShotLabel(FAnimation.FCurShot, FAnimation.FShotsCount)));
    // Playback has disabled the buttons, and refreshing them for each frame would enable them
    // again in the middle of the loop.
    if (!FProceedingAnimation) UpdateButtons();
    // With no frames the label and buttons are already up to date, and the molecule is left as it
    // is.
    if (FAnimation.FShotsCount <= 0) return;
    FAnimation.UpdateCurMolByShot(FForm.Core.Doc.Molecule, FForm.Core.Picture, FForm.Core.Scene);
    // Remembers which history the frame was written into. The hide handler compares this number
    // with the count at that time to tell whether the document is still the same one.
    FFramesShownInto = FForm.Core.Doc.Molecule.CurMolState.MolLog.Starts();
    // A remembered picture lies over the frame of its shot once that is shown, until the next frame.
    if (FAnimation.Shot(FAnimation.FCurShot).FBitmap)
        QTimer::singleShot(0, this, [this, shot = FAnimation.FCurShot] { ShowShotPicture(shot); });
}

void TAnimShotsForm::ShowShotPicture(int shot) {
    // This runs from a zero timer, after control has returned to the event loop, so the frame may
    // have changed or been deleted since. A call queued for frame 3 does nothing if frame 4 is
    // current by then.
    if (shot != FAnimation.FCurShot || shot < 0 || shot >= FAnimation.FShotsCount) return;
    if (const TBitmap32* pic = FAnimation.Shot(shot).FBitmap.get()) FForm.Picture()->DrawOverFrame(Bitmap32ToImage(*pic));
}

void TAnimShotsForm::MoveClick(int tag) {
    FAnimation.FCurShot = AnimStepShot(FAnimation.FCurShot, tag, FAnimation.FShotsCount);
    ShowCurShot();
}

void TAnimShotsForm::AnimateButtonClick() {
    if (FAnimation.FShotsCount <= 0) return;
    // Has to be set before the first event is processed below. It keeps ShowCurShot from enabling
    // the buttons, and closeEvent and DocumentGone from clearing the frames that this loop is
    // walking.
    FProceedingAnimation = true;
    for (QPushButton* b : {MoveLeftMaxButton, MoveLeftButton, MoveRightButton, MoveRightMaxButton, RemButton,
                           RemPicButton, AddShotButton, DelShotButton, AnimateButton, SaveButton, HelpButton})
        b->setEnabled(false);
    const int t = AnimPlaybackFrameMs(FAnimation.FShotsCount);
    // Lives until the method returns, so the final step back to frame 0 also falls within this
    // run.
    TLoopRun playback(FForm.Core.Picture.Work, TFrameLoops::Playback);
    for (int k = 0; k < FAnimation.FShotsCount; ++k) {
        FAnimation.FCurShot = k;
        QElapsedTimer timer;
        timer.start();
        {
            // Each frame played is a pass of its own: one scene build, one frame.
            const TLoopFrame pass(playback);
            ShowCurShot();
            FForm.Core.ShowPass(pass);
        }
        // The timer started before the drawing, so t covers drawing and waiting together: if t is
        // 40 and drawing took 30 ms, about 10 ms are left to wait. Processing events here is what
        // lets a close request arrive during playback.
        while (timer.elapsed() < t) {
            QThread::msleep(10);
            qv::GetEventPump().ProcessMessages();
        }
        if (!isVisible()) break; // closed while playing
    }
    if (!isVisible()) {
        FProceedingAnimation = false;
        // The close or hide that ended the playback left the frames alone because the flag was
        // set, so they are freed here.
        FAnimation.Clear();
        return;
    }
    // A cycled animation ends on its first frame, while any other stays on the last one played.
    // The flag is still set at this point, so the buttons wait for the update below.
    if (FAnimation.FCycled && FAnimation.FShotsCount > 0) {
        FAnimation.FCurShot = 0;
        ShowCurShot();
    }
    FProceedingAnimation = false;
    UpdateButtons();
}

void TAnimShotsForm::SaveButtonClick() {
    {
        // The dialog is this window's while it shows: it stands above this window, which stays on top.
        TSaveAnimationForm& save = SaveAnimationForm(FForm);
        const TOpenedFrom over(&save, this);
        save.SaveAnimation(FAnimation);
    }
    // Goes through closeEvent, so the frames are dropped after the save dialog is done with them.
    close();
}

void TAnimShotsForm::DocumentGone() {
    // Hiding does not go through closeEvent, so a busy program cannot refuse it. The hide handler
    // still runs.
    hide();
    if (!FProceedingAnimation) FAnimation.Clear();
}

void TAnimShotsForm::closeEvent(QCloseEvent* e) {
    // Frames are freed when the window closes (not while a playback or a save still walks them).
    if (!FProceedingAnimation && qv::RefuseWhileBusy()) {
        // The busy question is not asked during playback, so the window can close then and the
        // loop notices that it is no longer visible.
        e->ignore();
        return;
    }
    if (!FProceedingAnimation) FAnimation.Clear();
    QDialog::closeEvent(e);
}

void TAnimShotsForm::hideEvent(QHideEvent* e) {
    TMolecule& mol = FForm.Core.Doc.Molecule;
    // A document opened meanwhile has a history of its own; a frame that left the structure as the
    // history holds it is no step.
    const TCoordLog& log = mol.CurMolState.MolLog;
    // A spontaneous hide comes from the window system, for example on minimizing, and does not end
    // the work with the frames. If the frame went into a history with count 3 and a new document
    // has made it 4, nothing is recorded.
    if (!e->spontaneous() && FFramesShownInto && *FFramesShownInto == log.Starts() && !log.CurHoldsStructureOf(mol))
        mol.RecordStep("Animation frame");
    // Cleared so that a second hide with no frame shown in between records nothing.
    if (!e->spontaneous()) FFramesShownInto.reset();
    QDialog::hideEvent(e);
}

TAnimShotsForm& AnimShotsForm(TMainForm& form) { return styleforms::FormOf<TAnimShotsForm>(form); }

// Searching the direct children is enough, because the constructor makes the main form the parent
// of this window. Unlike a getter that creates, this lookup has no side effect.
TAnimShotsForm* AnimShotsFormIfMade(TMainForm& form) { return form.findChild<TAnimShotsForm*>(QString(), Qt::FindDirectChildrenOnly); }
