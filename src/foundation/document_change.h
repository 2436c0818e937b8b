#pragma once
// What an open, an edit or a command changed that the picture cannot tell by itself: the view's
// request, the caption, the status line and the windows that follow the document. The window's
// core applies it once per user action, then shows the document: the scene and the frame follow
// what they are built from (scene/scene_stamp.h, render/frame_stamp.h), no command asks for them.
#include "foundation/view_request.h"

#include <optional>
#include <string>

struct TDocumentChange {
    bool Formula = false;   // the gross formula changed: the caption, and the windows that follow it
    bool Geometry = false;  // another geometry of the results is shown: the Coord view follows it
    bool Views = false;     // the results window's focus moved: its description and Source views follow
    bool History = false;   // the undo history moved: the Undo and Redo commands follow it
    TViewRequest View;
    // What the status line says after the change (an empty text clears it); none: it keeps its text.
    std::optional<std::string> Status;

    bool Empty() const { return !Formula && !Geometry && !Views && !History && View.Empty() && !Status; }
    // A later change joins this one.
    void Merge(const TDocumentChange& later);
};
