#pragma once
// The Edit menu's commands on the current molecule: bonds, fragments and the clipboard, delete,
// rebond, clean-up, overlapping atoms, a dummy atom at the selection's centre, selection
// commands, undo and redo, and the value bar's "Show". Each checks its precondition first and
// refuses with a message box and no other effect; each that edits records one named undo step.
// The core given shows the status line and asks the user; its picture follows the molecule.
#include <string>

class TMainWindowCore;

// Refusal texts.
inline constexpr const char* NeedTwoAtomsText = "2 atoms must be selected";
inline constexpr const char* NeedOneAtomText = "At least one atom must be selected.";
inline constexpr const char* NoFragmentInClipboardText = "No fragment in clipboard";

// State of the main window kept by these commands.
struct TEditState {
    bool FPastingFragment = false; // a pasted fragment waits for a click on the picture
    bool FVariesAreTmp = false;    // set after a clean-up command
    bool SymMode = true;           // the value bar moves both ends of a parameter
};
extern TEditState EditState;

void AddBondActionExecute(TMainWindowCore& core);
void CopyFragmentActionExecute(TMainWindowCore& core);
// Arms the paste: EditState.FPastingFragment is set, and the window hands the next click on the
// picture to PasteFragmentClick.
void InsertFragmentActionExecute(TMainWindowCore& core);
// The click that places a pasted fragment (atomnum -1 beside the atoms; pixel position).
void PasteFragmentClick(TMainWindowCore& core, int atomnum, int vx, int vy);
// A right click cancels a pending paste; true when one was pending.
bool CancelFragmentPasting(TMainWindowCore& core);
void RememberFragmentActionExecute(TMainWindowCore& core);
void DelActionExecute(TMainWindowCore& core);
void RemoveBondsInvolvingSelectedAtoms(TMainWindowCore& core);
void ClearBondsCommand(TMainWindowCore& core);
void RebondCommand(TMainWindowCore& core);
enum class TCleanKind { Lengths, Angles, All };
void CleanCommand(TMainWindowCore& core, TCleanKind kind);
void CutOverlappingAtomsCommand(TMainWindowCore& core, double defaultdistance);
void InsertDummyAtomIntoCenter(TMainWindowCore& core);
void ExpandSelectedActionExecute(TMainWindowCore& core);
void SelectAllCommand(TMainWindowCore& core);
void DeselectAllCommand(TMainWindowCore& core);
void ExpandSelectionFullyCommand(TMainWindowCore& core);
void SelectAtomsOfType(TMainWindowCore& core, int atomtype);
void UndoActionExecute(TMainWindowCore& core);
void RedoActionExecute(TMainWindowCore& core);
void ShowVariButtonClick(TMainWindowCore& core);
