#pragma once
// The Edit menu's commands on the current molecule: bonds, fragments and the clipboard, delete,
// rebond, clean-up, overlapping atoms, a dummy atom at the selection's centre, selection
// commands, undo and redo, and the value bar's "Show". Each checks its precondition first and
// refuses with a message box and no other effect; each that edits records one named undo step.
#include <functional>
#include <string>

struct TFragmentData;
struct TPicture;
struct TScene;

// What the commands need from the main window; empty members are skipped.
struct TEditCommandHooks {
    std::function<void()> GenerateScene;          // rebuild the scene's figures
    std::function<void(bool)> OrderDrawing;       // redraw soon (true: recount the overlay)
    std::function<void(bool)> DrawOnImage;        // redraw at once
    std::function<void(const std::string&)> SetStatus;
    // An input box captioned "Quorvanta": false on Cancel, text in and out.
    std::function<bool(const std::string& prompt, std::string& text)> InputQuery;
    // The "Add fragment to database" dialog: true when the fragment was stored.
    std::function<bool(const TFragmentData&)> AddFragmentToLibrary;
    // Installs (or, with an empty one, removes) the handler of the next left click on the picture:
    // the atom under the click (-1 beside the atoms) and the pixel position.
    std::function<void(std::function<void(int, int, int)>)> SetPictureClick;
};
extern TEditCommandHooks EditHooks;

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

void AddBondActionExecute();
void CopyFragmentActionExecute();
void InsertFragmentActionExecute(TPicture& pic);
// The click that places a pasted fragment (atomnum -1 beside the atoms; pixel position).
void PasteFragmentClick(TPicture& pic, int atomnum, int vx, int vy);
// A right click cancels a pending paste; true when one was pending.
bool CancelFragmentPasting();
void RememberFragmentActionExecute();
void DelActionExecute(TPicture& pic, TScene& scene);
void RemoveBondsInvolvingSelectedAtoms();
void ClearBondsCommand();
void RebondCommand();
enum class TCleanKind { Lengths, Angles, All };
void CleanCommand(TPicture& pic, TCleanKind kind);
void CutOverlappingAtomsCommand(double defaultdistance);
void InsertDummyAtomIntoCenter();
void ExpandSelectedActionExecute();
void SelectAllCommand();
void DeselectAllCommand();
void ExpandSelectionFullyCommand();
void SelectAtomsOfType(int atomtype);
void UndoActionExecute();
void RedoActionExecute();
void ShowVariButtonClick();
