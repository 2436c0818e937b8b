#pragma once
// What an open, an edit or a command changed of the document and of what is shown of it. The
// window's core applies it once per user action: the caption and the windows that follow first,
// then the view's request, the scene built anew from the document once and the frame drawn once.
#include "foundation/view_request.h"

#include <optional>
#include <string>

struct TDocumentChange {
    bool Scene = false;     // atoms, bonds, labels, styles or shown objects changed: the scene is built anew
    bool Frame = false;     // the frame is drawn again (the scene is kept)
    bool Recount2d = false; // the frame counts the overlay objects' places anew
    bool Formula = false;   // the gross formula changed: the caption, and the windows that follow it
    bool Geometry = false;  // another geometry of the results is shown: the Coord view follows it
    bool Views = false;     // the results window's focus moved: its description and Source views follow
    bool History = false;   // the undo history moved: the Undo and Redo commands follow it
    TViewRequest View;
    // What the status line says after the change (an empty text clears it); none: it keeps its text.
    std::optional<std::string> Status;

    bool Empty() const {
        return !Scene && !Frame && !Recount2d && !Formula && !Geometry && !Views && !History && View.Empty() && !Status;
    }
    // A later change joins this one.
    void Merge(const TDocumentChange& later);
    // Whether the picture must be drawn again for it.
    bool Redraws() const { return Scene || Frame || !View.Empty(); }
};
