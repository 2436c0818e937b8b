#pragma once
// What the results of one window hand up to that window: the notes of a read file, the
// constructions of an applied step and the Stop of a reading.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_kind.h"
#include "results/reading_stop.h"

class TStepConstructions;

// A hint, warning or message a reader noted while it read a file (TResultData::FReadNotes).
struct TReadNote {
    bool Warning = false; // special warning `Num`, else special hint `Num`
    int Num = 0;
    std::string Text;     // the warning's own text; empty for the window's text of `Num`
    // Set for a plain message box of this kind showing Text, shown every time: no special
    // hint or warning then.
    std::optional<qv::MessageKind> Message;
    // Errors an analysis of the file found (a KCED listing's): the window asks about each in
    // turn, until the user declines to see more. No special hint or warning then.
    std::vector<std::string> Errors;
};

// The window's side of the notes of a read file (and of any special warning, e.g. a spectrum's):
// it shows each note in order when the user has not switched it off (a hint by a random draw).
using TShowReadNotesFunc = std::function<void(const std::vector<TReadNote>& notes)>;

// Shows the constructions of an applied step (none: clears what was shown).
using TShowStepConstructionsFunc = std::function<void(const TStepConstructions* constructions)>;

// The hooks of one result container (TResultData::Hooks), installed by the window that owns
// it: the main window the notes, its scene services the constructions, the opening road the
// Stop for the time it reads a big file. Each may be empty: notes are then dropped,
// constructions not shown and the reading never stops.
struct TResultDataHooks {
    // Messages to show: the hint and warning windows are the main window's, and the notes are
    // handed over after reading by whoever read (HandOverReadNotes).
    TShowReadNotesFunc ShowReadNotes;
    // The shown vectors are the scene's; applying a step (ApplyGeometry) replaces them.
    TShowStepConstructionsFunc ShowStepConstructions;
    TReadingStop ReadingStop;
};
