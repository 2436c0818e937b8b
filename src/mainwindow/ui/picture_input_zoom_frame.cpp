// The magnifier and the rectangle selection on the picture.
#include "mainwindow/ui/picture_input.h"

#include "results/options.h"
#include "mainwindow/picture_gestures.h"
#include "mainwindow/scene_services.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/picture_widget.h"
#include "render/draw_frame.h"
#include "render/camera_lighting.h"
#include "render/figures.h"
#include "render/display_scheme.h"
#include "scene/scene_build.h"

#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace zoomframe {
// A move of the magnifier or of the selection rectangle: the frame drawn again with it over it.
constexpr TFrameLoop MagnifierMoves{"magnifier", {.Builds = 0, .Fits = 0, .Frames = 1}};
constexpr TFrameLoop RectangleMoves{"selection rectangle", {.Builds = 0, .Fits = 0, .Frames = 1}};
} // namespace zoomframe

// ---- Magnifier and rectangle selection

void TPictureInput::SaveImageMouseMoveEvents() {
    if (ImageMouseMoveIventsSaved) return;
    OldMouseDown = OnMouseDown;
    OldMouseUp = OnMouseUp;
    OldMouseMove = OnMouseMove;
    ImageMouseMoveIventsSaved = true;
}

void TPictureInput::RestoreImageMouseMoveEvents() {
    OnMouseDown = OldMouseDown ? OldMouseDown : &TPictureInput::WatchMousePressed;
    OnMouseUp = OldMouseUp;
    OnMouseMove = OldMouseMove;
    ImageMouseMoveIventsSaved = false;
}

void TPictureInput::ZoomButtonClick() {
    if (FFrameSelectButton && FFrameSelectButton->isChecked()) {
        FFrameSelectButton->setChecked(false);
        FFrameSelecting = false;
        RestoreImageMouseMoveEvents();
    }
    if (FZoomButton->isChecked()) {
        SaveImageMouseMoveEvents();
        OnMouseDown = &TPictureInput::CancelZoom;
        OnMouseUp = nullptr;
        OnMouseMove = &TPictureInput::ZoomMouseMove;
    } else {
        RestoreImageMouseMoveEvents();
    }
    DrawOnImage();
}

void TPictureInput::ZoomMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
    // Each move shows one frame with the magnifier over it.
    const TLoopFrame pass(Pic().Work, zoomframe::MagnifierMoves);
    DrawImageSceneWithZoom(Pic(), true, x, FPicture->height() - y - 1);
    FPicture->PresentFrame(false);
}

void TPictureInput::CancelZoom(Qt::MouseButton b, Qt::KeyboardModifiers, int, int) {
    if (b != Qt::RightButton) return;
    FZoomButton->setChecked(false);
    RestoreImageMouseMoveEvents();
    DrawOnImage();
}

void TPictureInput::FrameSelectButtonClick() {
    if (FFrameSelectButton->isChecked()) {
        if (FZoomButton->isChecked()) {
            FZoomButton->setChecked(false);
            RestoreImageMouseMoveEvents();
        }
        SaveImageMouseMoveEvents();
        OnMouseDown = &TPictureInput::FrameSelectMouseDown;
        OnMouseMove = &TPictureInput::FrameSelectMouseMove;
        OnMouseUp = &TPictureInput::FrameSelectMouseUp;
        FFrameSelecting = false;
    } else {
        RestoreImageMouseMoveEvents();
    }
}

void TPictureInput::FrameSelectMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    FFrameSelecting = true;
    BegFrameSelectX = x;
    BegFrameSelectY = y;
}

void TPictureInput::FrameSelectMouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) {
    if (!FFrameSelecting) return;
    // Each move shows one frame with the rectangle over it.
    const TLoopFrame pass(Pic().Work, zoomframe::RectangleMoves);
    DrawImageScene(Pic(), false);
    TPen pen;
    if (DrawScheme(Pic()).backcolor == 0) pen.color = 0xFFFFFF;
    const int h = Pic().ImageHeight;
    PutAnyRect(Pic(), BegFrameSelectX, h - BegFrameSelectY - 1, x, h - y - 1, &pen);
    FPicture->PresentFrame(true);
}

void TPictureInput::FrameSelectMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
    if (!FButtonsHeld.testFlag(Qt::RightButton) && FFrameSelecting) {
        MultiSelectAtomsByFrame(Mol(), Pic(), BegFrameSelectX, BegFrameSelectY, x, y, FRectSelMode);
        Mol().UpdateAtomsSelectionProps(true);
        if (WatchSelected) WatchSelected();
        FForm->Core.GenerateScene();
    }
    FFrameSelecting = false;
    FFrameSelectButton->setChecked(false);
    RestoreImageMouseMoveEvents();
    OrderDrawing();
}

void TPictureInput::RectSelOptClick(int tag) {
    if (tag < 0 || tag > 4) return;
    FRectSelMode = TRectSelMode(tag);
    for (int i = 0; i < 5; ++i)
        if (FRectSelItems[i]) FRectSelItems[i]->setChecked(i == tag);
}
