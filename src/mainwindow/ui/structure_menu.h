#pragma once
// Menu items of the structure commands (measurements, frames, vectors and planes, symmetry
// copies, selection by rule, renumbering, residues) and the services their small windows give.
#include "mainwindow/command_windows.h"

class QMenu;
class TMainForm;

// The windows the commands ask for through the core (TMainForm's Show and Ask hand them on); an
// answered question returns true.
void ShowCommandWindow(TMainForm* form, const TTextWindowNote& note);
void ShowCommandWindow(TMainForm* form, const TPrAxesNote& note);
void ShowCommandWindow(TMainForm* form, const TSelectedNumbersNote& note);
void ShowCommandWindow(TMainForm* form, const TStatisticsNote& note);
void ShowCommandWindow(TMainForm* form, const TResiduesNote& note);
void ShowCommandWindow(TMainForm* form, const TSelectionNote& note);
void ShowCommandWindow(TMainForm* form, const TParameterNote& note);
void ShowCommandWindow(TMainForm* form, const TUndoHistoryNote& note);
bool AskCommandWindow(TMainForm* form, TAngMultQuestion& question);
bool AskCommandWindow(TMainForm* form, TPlanesStyleQuestion& question);
bool AskCommandWindow(TMainForm* form, TVectorStyleQuestion& question);
bool AskCommandWindow(TMainForm* form, TRangeQuestion& question);
bool AskCommandWindow(TMainForm* form, TInputQuestion& question);
bool AskCommandWindow(TMainForm* form, TFragmentToLibraryQuestion& question);
// Edit: "Translate atomic coordinates" into coords, the vectors-and-planes menu, principal axes,
// superposition, uniting, the flexible selection items and renumbering by labels.
void BuildStructEditItems(TMainForm* form, QMenu* edit, QMenu* coords, QMenu* flexible, QMenu* reorder);
// View: the three "Show all ..." items in params and the release of vectors.
void BuildStructViewItems(TMainForm* form, QMenu* view, QMenu* params);
// Tools: data about the structure, the residue divider, the structures combiner's renumbering.
void BuildStructToolsItems(TMainForm* form, QMenu* tools);
// The basic interface help at start-up when no file was opened and the option is on.
void ShowBasicHelpAtStart(bool fileopened);
