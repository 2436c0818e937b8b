/*
 * Turns a mouse press and release into a line, pointer or text label in the scene's overlay list,
 * and moves or restyles placed objects. Press keeps the first corner in renderer coordinates, with
 * y flipped by the image height; Release flips its own point the same way and makes something only
 * if a press came after arming.
 */
#include "mainwindow/overlay_placing.h"

#include "platform/notifier.h"
#include "render/draw_frame.h"
#include "render/figures.h"
#include "scene/overlay_objects.h"
#include "scene/overlay_labels.h"
#include "scene/overlay_lines.h"
#include "scene/scene.h"

#include <algorithm>
#include <cstdlib>

void TOverlayPlacing::Press(int x, int y) {
    const TPicture& pic = FPicture;
    if (FKind == TPlacingKind::None) return;
    FPressed = true;
    ImageHeightAtPress = pic.ImageHeight;
    Firstx = x;
    Firsty = pic.ImageHeight - y - 1;
}

TPutingFigure* TOverlayPlacing::Release(int x, int y, const TPen& linepen, const TFont& captionfont,
                                        const std::function<bool(std::string&)>& edittext) {
    // Both are copied first because Cancel clears them, and each return below has to leave the
    // placement disarmed.
    const TPlacingKind kind = FKind;
    const bool pressed = FPressed;
    Cancel();
    if (kind == TPlacingKind::None || !pressed) return nullptr;
    const int ry = FPicture.ImageHeight - y - 1;
    if (FScene.ObjectsCount >= MaxOverlayObjects) {
        qv::GetNotifier().ShowMessage(OverlayListFullText, qv::MessageKind::Information);
        return nullptr;
    }
    TPutingFigure* made = nullptr;
    if (kind == TPlacingKind::Line || kind == TPlacingKind::Pointer) {
        const TPoint p1{Firstx, Firsty}, p2{x, ry};
        TPutingFigure* obj = kind == TPlacingKind::Pointer ? static_cast<TPutingFigure*>(new TPutingStaticPointer(p1, p2, linepen))
                                                           : new TPutingStaticLine(p1, p2, linepen);
        if (AddObject(FScene, obj)) {
            made = obj;
            FPicture.SelectedObject = obj;
        }
    } else {
        // The top is the larger y because y runs upward here: a drag from (10, 80) to (60, 50)
        // gives left 10, top 80, width 50 and height 30, so the font height becomes -30.
        const int left = std::min(Firstx, x), top = std::max(Firsty, ry);
        const int width = std::abs(x - Firstx), height = std::abs(ry - Firsty);
        TFont font = captionfont;
        font.SetHeight(-height);
        if (width > 5) {
            auto* label = new TStaticLabel(FPicture, "", font, TPoint{left, top});
            if (AddObject(FScene, label)) {
                made = label;
                std::string text;
                if (edittext && edittext(text)) label->SetText(FPicture, text);
            }
        }
        FPicture.SelectedObject = FScene.ObjectsCount > 0 ? FScene.Objects[FScene.ObjectsCount - 1] : nullptr;
    }
    UniteOverlays(FPicture, FScene);
    return made;
}

void MoveSelectedObject(TPicture& pic, int lastx, int lasty, int x, int y) {
    if (!pic.SelectedObject) return;
    // The y shift is lasty - y because window y grows downward: a move from 100 to 110 shifts the
    // object by -10.
    pic.SelectedObject->AddToPos(pic, x, pic.ImageHeight - y - 1, x - lastx, lasty - y);
}

void SetLabelFontKeepCentre(TPicture& pic, TPutingLabel& label, const TFont& font) {
    const int oldw = label.fwidth, oldh = label.fheight;
    label.SetFont(pic, font);
    // Half of the size change goes to each side: a width going from 40 to 60 moves x by -10, and a
    // height going from 10 to 20 raises y by 5.
    label.fpos.x += (oldw - label.fwidth) / 2;
    label.fpos.y += (label.fheight - oldh) / 2;
    if (label.IsFigureLabel()) static_cast<TFigureLabel&>(label).UpdateSource();
}
