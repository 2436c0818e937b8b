#pragma once
// Placing the user's overlay objects on the picture (lines, pointers, text labels) by dragging,
// and the helpers that move and restyle a placed object. Positions come in window pixels
// (y downward) and are stored in renderer coordinates (y upward).
#include <functional>
#include <string>

#include "foundation/geometry.h"
#include "platform/canvas.h"

class TPutingFigure;
struct TPicture;
struct TScene;
class TPutingLabel;

inline constexpr const char* OverlayListFullText =
    "No more auxiliary objects can be placed on the picture (1001 at most).";

enum class TPlacingKind { None, Line, Pointer, Label };

class TOverlayPlacing {
public:
    // Places objects on that picture into that scene's list.
    TOverlayPlacing(TPicture& picture, TScene& scene) : FPicture(picture), FScene(scene) {}
    const TPicture& Picture() const { return FPicture; }
    TPicture& Picture() { return FPicture; }

    // Arms the placement; the next press starts it.
    void Begin(TPlacingKind kind) {
        FKind = kind;
        FPressed = false;
    }
    void Cancel() {
        FKind = TPlacingKind::None;
        FPressed = false;
    }
    TPlacingKind Kind() const { return FKind; }
    bool Armed() const { return FKind != TPlacingKind::None; }
    bool Pressed() const { return FPressed; }
    // Press at a window position.
    void Press(int x, int y);
    // The rubber band: the press point and the cursor, both in window pixels.
    TPoint PressPoint() const { return {Firstx, ImageHeightAtPress - 1 - Firsty}; }
    // Release: makes the object and appends it (a full list refuses with a message and makes
    // nothing). A label asks its text through edittext (false or no hook: empty text); a drag of 5
    // pixels or less in width makes no label. Returns the new object or nullptr; the placement
    // is disarmed in every case.
    TPutingFigure* Release(int x, int y, const TPen& linepen, const TFont& captionfont,
                           const std::function<bool(std::string&)>& edittext);

private:
    TPicture& FPicture;
    TScene& FScene;
    TPlacingKind FKind = TPlacingKind::None;
    bool FPressed = false;
    int Firstx = 0, Firsty = 0; // renderer coordinates
    int ImageHeightAtPress = 0;
};

// Moves the selected object by a mouse move from (lastx, lasty) to (x, y) in window pixels.
void MoveSelectedObject(TPicture& pic, int lastx, int lasty, int x, int y);
// A new font for a label, keeping its centre where it was.
void SetLabelFontKeepCentre(TPicture& pic, TPutingLabel& label, const TFont& font);
